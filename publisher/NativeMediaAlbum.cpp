/*
 * Hands a finished picture or video to the platform's gallery call and takes a non-empty result as
 * success; only the video path checks the storage permission first.
 */
#include "publisher/NativeMediaAlbum.h"

#include "engine/core/World.h"
#include "platform/DeviceMedia.h"

namespace game::NativeMediaAlbum {

bool SavePhotoToAlbum(const std::filesystem::path& in_imagePath) {
    engine::World* world = engine::World::Current();
    return world != nullptr && !platform::DeviceMedia::SaveToGallery(*world, in_imagePath).empty();
}

bool SaveVideoToAlbum(const std::filesystem::path& in_videoPath) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return false;
    if (!platform::DeviceMedia::HasExternalStoragePermission(*world)) platform::DeviceMedia::TryRequestExternalStoragePermission(*world);
    // Read again after the request: the copy goes on only if the permission is already granted at
    // this point.
    if (!platform::DeviceMedia::HasExternalStoragePermission(*world)) return false;
    return !platform::DeviceMedia::SaveToGallery(*world, in_videoPath).empty();
}

} // namespace game::NativeMediaAlbum
