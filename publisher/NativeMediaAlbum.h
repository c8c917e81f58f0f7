#pragma once
// Copies a finished feed picture or video into the device's photo gallery. A video needs the
// storage permission: without it the call asks for it and copies nothing (the answer comes
// later; the call does not retry). Static, over the running World. Main thread only.

#include <filesystem>

namespace game::NativeMediaAlbum {

// Whether a copy was made.
bool SavePhotoToAlbum(const std::filesystem::path& in_imagePath);
bool SaveVideoToAlbum(const std::filesystem::path& in_videoPath);

} // namespace game::NativeMediaAlbum
