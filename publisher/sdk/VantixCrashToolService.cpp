/*
 * Hands breadcrumb calls to the plug-in facade, which holds the list, so this service has no
 * state.
 */
#include "publisher/sdk/VantixCrashToolService.h"

#include "publisher/sdk/QMPlugins.h"

namespace game {

void VantixCrashToolService::AddBreadCrumb(std::string_view in_crumb) { QMPlugins::Of(m_world).AddBreadCrumb(in_crumb); }
void VantixCrashToolService::ClearAllBreradCrumbs() { QMPlugins::Of(m_world).ClearAllBreadCrumbs(); }

} // namespace game
