#pragma once
// The device's photo gallery, share sheet and storage permission, answered locally: a gallery
// copy goes to the pictures root, a share to "outbox/" under the cache root, each under the
// file's own name (a number added when the name is taken). A desktop has no storage
// permission to ask for: without a permission in the World's StoragePermissionSlot it counts
// as granted (tests put a fake there). Main thread only.

#include <filesystem>
#include <memory>

namespace engine {
class World;
}

namespace platform {

class IStoragePermission {
public:
    virtual ~IStoragePermission() = default;
    virtual bool HasExternalStoragePermission() = 0;
    // Asks the player; the answer comes later (a later Has... call sees it).
    virtual void TryRequestExternalStoragePermission() = 0;
};

// A World context entry; empty: granted.
struct StoragePermissionSlot {
    std::unique_ptr<IStoragePermission> m_permission;
};

namespace DeviceMedia {

bool HasExternalStoragePermission(engine::World& io_world);
void TryRequestExternalStoragePermission(engine::World& io_world);
// The copy's path, or empty (and a log line) when the file cannot be read or the folder
// cannot be written; play goes on either way.
std::filesystem::path SaveToGallery(engine::World& io_world, const std::filesystem::path& in_file);
std::filesystem::path Share(engine::World& io_world, const std::filesystem::path& in_file);

} // namespace DeviceMedia
} // namespace platform
