/*
 * Forwards each share request to the plug-ins of the same World; image and video calls return the
 * plug-ins' answer, the link call returns nothing.
 */
#include "publisher/sdk/VantixShareService.h"

#include "publisher/sdk/QMPlugins.h"

namespace game {

bool VantixShareService::ShareImage(const std::filesystem::path& in_pathToImage) { return QMPlugins::Of(m_world).ShareImage(in_pathToImage); }
bool VantixShareService::ShareVideo(const std::filesystem::path& in_pathToVideo) { return QMPlugins::Of(m_world).ShareVideo(in_pathToVideo); }
void VantixShareService::ShareLink(std::string_view in_link) { QMPlugins::Of(m_world).ShareLink(in_link); }

} // namespace game
