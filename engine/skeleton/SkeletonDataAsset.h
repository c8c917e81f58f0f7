#pragma once
// A packaged skeleton: its data ("Skeletons/Tester/Tester" finds Tester.json) and the atlas of
// the same path (Tester.atlas, with its page images beside it), bound together at load.
// Loaded and cached through Resources; shared by every skeleton component that shows it.
// Template fields name it by resource path. Main thread.

#include "engine/serial/Fields.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class Resources;
class SkeletonAtlas;
class SkeletonData;

struct SkeletonDataAsset {
    std::shared_ptr<SkeletonData> m_data;
    std::shared_ptr<SkeletonAtlas> m_atlas;
};

template <class T> struct ResourceType;
template <> struct ResourceType<SkeletonDataAsset> {
    static constexpr std::array<std::string_view, 1> k_extensions{".json"};
    static std::shared_ptr<SkeletonDataAsset> Load(const std::filesystem::path& in_file, Resources& in_resources);
};

// The asset at a resource path from the current World's resources; null (logged) when missing.
std::shared_ptr<SkeletonDataAsset> LoadSkeletonDataAsset(std::string_view in_path);

template <> struct Codec<std::shared_ptr<SkeletonDataAsset>> {
    static bool Read(const Json& in_json, std::shared_ptr<SkeletonDataAsset>& out_value, ReadContext& io_ctx);
    static void Write(const std::shared_ptr<SkeletonDataAsset>&, Json& out_json) { detail::SetNull(out_json); }
};

} // namespace engine
