/*
 * Copies a picture out of the game into the gallery or the outbox under a free name, and passes
 * permission questions to an optional slot in the World's context. Both exports take one path:
 * read the whole file, pick a name, write the bytes. An empty path returned means the export
 * failed and a warning was logged.
 */
#include "platform/DeviceMedia.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"

#include <string>

namespace platform::DeviceMedia {

namespace {

// in_folder/<name>, or <stem>-2<ext>, -3 ... when taken.
std::filesystem::path FreeName(const std::filesystem::path& in_folder, const std::filesystem::path& in_file) {
    std::filesystem::path target = in_folder / in_file.filename();
    std::error_code error;
    // With a.png and a-2.png taken, the loop ends on a-3.png. Given an error_code, exists()
    // returns false on a failed query instead of throwing, so that name counts as free.
    for (int number = 2; std::filesystem::exists(target, error); ++number) {
        target = in_folder / (in_file.stem().string() + "-" + std::to_string(number) + in_file.extension().string());
    }
    return target;
}

std::filesystem::path CopyInto(const std::filesystem::path& in_folder, const std::filesystem::path& in_file, const char* in_where) {
    const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(in_file);
    if (!bytes) {
        engine::Log::Warning(in_where, "cannot read '{}'; nothing copied", in_file.string());
        return {};
    }
    const std::filesystem::path target = FreeName(in_folder, in_file);
    if (!engine::Files::WriteAtomic(target, *bytes)) {
        engine::Log::Warning(in_where, "cannot write '{}'; the picture stays only in the game", target.string());
        return {};
    }
    return target;
}

} // namespace

bool HasExternalStoragePermission(engine::World& io_world) {
    const StoragePermissionSlot* slot = io_world.GetContext().Find<StoragePermissionSlot>();
    // A missing slot or an empty one counts as permission granted, so a World that installs
    // neither can still export.
    return slot == nullptr || slot->m_permission == nullptr || slot->m_permission->HasExternalStoragePermission();
}

void TryRequestExternalStoragePermission(engine::World& io_world) {
    const StoragePermissionSlot* slot = io_world.GetContext().Find<StoragePermissionSlot>();
    if (slot != nullptr && slot->m_permission != nullptr) slot->m_permission->TryRequestExternalStoragePermission();
}

std::filesystem::path SaveToGallery(engine::World& io_world, const std::filesystem::path& in_file) {
    return CopyInto(io_world.GetRoots().m_pictures, in_file, "DeviceMedia::SaveToGallery");
}

std::filesystem::path Share(engine::World& io_world, const std::filesystem::path& in_file) {
    return CopyInto(io_world.GetRoots().m_cache / "outbox", in_file, "DeviceMedia::Share");
}

} // namespace platform::DeviceMedia
