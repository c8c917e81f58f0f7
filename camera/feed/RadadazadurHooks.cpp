/*
 * Passes the feed's requests to callbacks installed from outside, so the feed code can call them
 * without checking whether any are there. Questions, gallery copies and sharing use
 * RadadazadurHooks and return a bool; event logging goes to ActivityPublisherHooks and returns
 * nothing. The hooks are looked up again on each call.
 */
#include "camera/feed/RadadazadurHooks.h"

#include "engine/core/World.h"
#include "progress/activity/ActivityPublisherHooks.h"

namespace game {

namespace {

// The checks run left to right, so an empty callback is never invoked. False can mean no hooks, no
// callback or a callback that answered false; callers cannot tell these apart.
template <class F, class... Args> bool Ask(F RadadazadurHooks::*in_member, Args&&... in_args) {
    const RadadazadurHooks* hooks = RadadazadurHooks::Find();
    return hooks != nullptr && (hooks->*in_member) && (hooks->*in_member)(std::forward<Args>(in_args)...);
}

} // namespace

const RadadazadurHooks* RadadazadurHooks::Find() { return engine::World::FindCurrent<RadadazadurHooks>(); }

bool RadadazadurHooks::IsUserOverAgeLimit() { return Ask(&RadadazadurHooks::m_isUserOverAgeLimit); }
bool RadadazadurHooks::SavePhotoToAlbum(const std::filesystem::path& in_path) { return Ask(&RadadazadurHooks::m_savePhotoToAlbum, in_path); }
bool RadadazadurHooks::SaveVideoToAlbum(const std::filesystem::path& in_path) { return Ask(&RadadazadurHooks::m_saveVideoToAlbum, in_path); }
bool RadadazadurHooks::ShareImage(const std::filesystem::path& in_path) { return Ask(&RadadazadurHooks::m_shareImage, in_path); }
bool RadadazadurHooks::ShareVideo(const std::filesystem::path& in_path) { return Ask(&RadadazadurHooks::m_shareVideo, in_path); }

void RadadazadurHooks::ShowImmediateAd() {
    const RadadazadurHooks* hooks = Find();
    if (hooks != nullptr && hooks->m_showImmediateAd) hooks->m_showImmediateAd();
}

// A missing publisher or callback drops the event silently, and the timed events below behave the
// same way.
void RadadazadurHooks::LogEvent(std::string_view in_name, std::string_view in_key, std::string_view in_value) {
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_logEventPair) hooks->m_logEventPair(in_name, in_key, in_value);
}

void RadadazadurHooks::StartTimedEvent(std::string_view in_name) {
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_startTimedEvent) hooks->m_startTimedEvent(in_name);
}

void RadadazadurHooks::EndTimedEvent(std::string_view in_name) {
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_endTimedEvent) hooks->m_endTimedEvent(in_name);
}

} // namespace game
