/*
 * Indexes the data tree by path without extension and turns its files into text, byte and JSON
 * assets. Rescan fills m_index, and Find and List answer from it alone. Resources::Load in the
 * header asks Find for a file, hands it to the matching ResourceType loader and records a null
 * result in m_failed, so a failing loader need only log and return null.
 */
#include "engine/io/Resources.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <algorithm>

namespace engine {

std::shared_ptr<TextAsset> ResourceType<TextAsset>::Load(const std::filesystem::path& in_file, Resources&) {
    std::optional<std::string> text = Files::ReadText(in_file);
    if (!text) {
        Log::Error("Resources::Load", "cannot read '{}'", in_file.string());
        return nullptr;
    }
    return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
}

std::shared_ptr<BytesAsset> ResourceType<BytesAsset>::Load(const std::filesystem::path& in_file, Resources&) {
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(in_file);
    if (!bytes) {
        Log::Error("Resources::Load", "cannot read '{}'", in_file.string());
        return nullptr;
    }
    return std::make_shared<BytesAsset>(BytesAsset{std::move(*bytes)});
}

std::shared_ptr<JsonAsset> ResourceType<JsonAsset>::Load(const std::filesystem::path& in_file, Resources&) {
    std::optional<std::string> text = Files::ReadText(in_file);
    if (!text) {
        Log::Error("Resources::Load", "cannot read '{}'", in_file.string());
        return nullptr;
    }
    auto asset = std::make_shared<JsonAsset>();
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // turns into null.
    asset->m_json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (asset->m_json.is_discarded()) {
        Log::Error("Resources::Load", "'{}' is not valid JSON; resource treated as missing", in_file.string());
        return nullptr;
    }
    return asset;
}

Resources::Resources(std::filesystem::path in_root) : m_root(std::move(in_root)) { Rescan(); }

void Resources::Rescan() {
    m_index.clear();
    m_cache.clear();
    // Forgetting failures too lets a resource that was missing before be looked up again.
    m_failed.clear();
    std::error_code error;
    if (!std::filesystem::is_directory(m_root, error)) {
        Log::Error("Resources::Rescan", "data tree '{}' not found; no packaged resources can load", m_root.string());
        return;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(m_root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::filesystem::path relative = std::filesystem::relative(it->path(), m_root, error);
        std::string extension = relative.extension().string();
        relative.replace_extension();
        m_index[relative.generic_string()].push_back(std::move(extension));
    }
}

std::filesystem::path Resources::Find(std::string_view in_path, std::span<const std::string_view> in_extensions) const {
    auto found = m_index.find(std::string(in_path));
    if (found == m_index.end()) return {};
    // The caller's order decides, not the order on disk: with .txt and .json both present, a
    // TextAsset gets the .json file.
    for (std::string_view wanted : in_extensions) {
        for (const std::string& present : found->second) {
            if (present == wanted) {
                std::filesystem::path file = m_root / std::string(in_path);
                // Appending, unlike replace_extension, keeps a dot in the name: a.b plus .json
                // gives a.b.json.
                file += present;
                return file;
            }
        }
    }
    return {};
}

std::vector<std::string> Resources::List(std::string_view in_folder) const {
    std::string prefix(in_folder);
    // The slash stops folder UI from matching UIOld/x; an empty folder stays empty and matches
    // every path.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> paths;
    for (const auto& [path, extensions] : m_index) {
        if (path.starts_with(prefix)) paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace engine
