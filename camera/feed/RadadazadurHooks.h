#pragma once
// What the photo feed needs of the publisher services: the age gate, the device gallery, the
// share service and the immediate ad. A World context entry the lobby fills at start-up (the
// camera does not call the publisher); every member may be empty: an empty age gate answers
// "not over the limit", an empty gallery or share answers "not taken", an empty ad shows none.
// Analytics and the ad-aware scene change go through the activity hooks. Main thread only.

#include <filesystem>
#include <functional>

namespace game {

struct RadadazadurHooks {
    std::function<bool()> m_isUserOverAgeLimit;
    std::function<bool(const std::filesystem::path&)> m_savePhotoToAlbum;
    std::function<bool(const std::filesystem::path&)> m_saveVideoToAlbum;
    std::function<bool(const std::filesystem::path&)> m_shareImage;
    std::function<bool(const std::filesystem::path&)> m_shareVideo;
    std::function<void()> m_showImmediateAd;  // an immediate ad of the generic source

    static const RadadazadurHooks* Find();
    static bool IsUserOverAgeLimit();
    static bool SavePhotoToAlbum(const std::filesystem::path& in_path);
    static bool SaveVideoToAlbum(const std::filesystem::path& in_path);
    static bool ShareImage(const std::filesystem::path& in_path);
    static bool ShareVideo(const std::filesystem::path& in_path);
    static void ShowImmediateAd();
    // The activity hooks' analytics, skipped when there are none.
    static void LogEvent(std::string_view in_name, std::string_view in_key, std::string_view in_value);
    static void StartTimedEvent(std::string_view in_name);
    static void EndTimedEvent(std::string_view in_name);
};

} // namespace game
