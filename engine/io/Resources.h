#pragma once
// Packaged resources, loaded by relative path without extension from the data tree
// ("Prefabs/UI/UICurtain", "Metadata/Locks"). The tree is indexed once, so asking for a
// missing resource never touches the disk. Loaded resources are cached until unloaded.
// Owned by the World. Main thread only.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources;

// How one kind of resource is found and read. Specialise for each loadable type:
//   static constexpr std::array<std::string_view, N> k_extensions;   // tried in order
//   static std::shared_ptr<T> Load(const std::filesystem::path& in_file, Resources& in_resources);
template <class T> struct ResourceType;

struct TextAsset {
    std::string m_text;
};
template <> struct ResourceType<TextAsset> {
    static constexpr std::array<std::string_view, 5> k_extensions{".json", ".txt", ".atlas", ".bytes", ""};
    static std::shared_ptr<TextAsset> Load(const std::filesystem::path& in_file, Resources& in_resources);
};

struct BytesAsset {
    std::vector<uint8_t> m_bytes;
};
template <> struct ResourceType<BytesAsset> {
    static constexpr std::array<std::string_view, 3> k_extensions{".bytes", ".bin", ""};
    static std::shared_ptr<BytesAsset> Load(const std::filesystem::path& in_file, Resources& in_resources);
};

// A parsed JSON resource (banks, templates, scenes). Keys keep their file order.
struct JsonAsset {
    nlohmann::ordered_json m_json;
};
template <> struct ResourceType<JsonAsset> {
    static constexpr std::array<std::string_view, 1> k_extensions{".json"};
    static std::shared_ptr<JsonAsset> Load(const std::filesystem::path& in_file, Resources& in_resources);
};

class Resources {
public:
    explicit Resources(std::filesystem::path in_root);

    const std::filesystem::path& GetRoot() const { return m_root; }
    // The file for a resource path with the first of the extensions that exists, or empty.
    std::filesystem::path Find(std::string_view in_path, std::span<const std::string_view> in_extensions) const;
    template <class T> bool Exists(std::string_view in_path) const {
        return !Find(in_path, ResourceType<T>::k_extensions).empty();
    }
    // Every resource path (without extension) directly or indirectly below a folder.
    std::vector<std::string> List(std::string_view in_folder) const;

    // The resource, cached; null when it is missing or cannot be read (logged once).
    template <class T> std::shared_ptr<T> Load(std::string_view in_path);
    // Drops a cached resource (holders keep their copy alive).
    template <class T> void Unload(std::string_view in_path) { m_cache.erase({typeid(T), std::string(in_path)}); }
    void UnloadAll() { m_cache.clear(); }
    // Re-reads the index (and drops the cache) after files in the data tree changed.
    void Rescan();

private:
    using Key = std::pair<std::type_index, std::string>;
    struct KeyHash {
        std::size_t operator()(const Key& in_key) const {
            return in_key.first.hash_code() ^ std::hash<std::string>()(in_key.second);
        }
    };

    std::filesystem::path m_root;
    // Resource path without extension -> the extensions present.
    std::unordered_map<std::string, std::vector<std::string>> m_index;
    std::unordered_map<Key, std::shared_ptr<void>, KeyHash> m_cache;
    std::unordered_map<Key, bool, KeyHash> m_failed;
};

template <class T> std::shared_ptr<T> Resources::Load(std::string_view in_path) {
    Key key{typeid(T), std::string(in_path)};
    if (auto found = m_cache.find(key); found != m_cache.end()) return std::static_pointer_cast<T>(found->second);
    if (m_failed.contains(key)) return nullptr;
    const std::filesystem::path file = Find(in_path, ResourceType<T>::k_extensions);
    std::shared_ptr<T> loaded = file.empty() ? nullptr : ResourceType<T>::Load(file, *this);
    if (loaded == nullptr) {
        m_failed.emplace(std::move(key), true);
        return nullptr;
    }
    m_cache.emplace(std::move(key), loaded);
    return loaded;
}

} // namespace engine
