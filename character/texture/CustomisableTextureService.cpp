#include "character/texture/CustomisableTextureService.h"

#include "engine/core/Log.h"
#include "framework/data/AssetBundleService.h"

#include <charconv>
#include <cmath>
#include <map>

namespace game {

namespace {

std::string_view Trim(std::string_view in_text) {
    const std::size_t first = in_text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = in_text.find_last_not_of(" \t\r");
    return in_text.substr(first, last - first + 1);
}

bool ParseInt(const std::string& in_text, int& out_value) {
    const char* end = in_text.data() + in_text.size();
    const auto [ptr, error] = std::from_chars(in_text.data(), end, out_value);
    return error == std::errc() && ptr == end;
}

} // namespace

std::string CustomisableTextureService::TextureInfo::GetReferencesAsString() const {
    std::string joined;
    for (const std::string& owner : Owner) joined += (joined.empty() ? "" : ", ") + owner;
    return joined;
}

std::string CustomisableTextureService::NextOwnerLabel(std::string_view in_className) {
    static std::map<std::string, int, std::less<>> s_serials;
    auto found = s_serials.find(in_className);
    if (found == s_serials.end()) found = s_serials.emplace(std::string(in_className), 0).first;
    return found->first + std::to_string(found->second++);
}

// ---- Cache and owners ---------------------------------------------------------------------------

CustomisableTextureService::TextureInfo* CustomisableTextureService::Find(const std::string& in_cacheId) {
    for (auto& [id, info] : m_textures) {
        if (id == in_cacheId) return &info;
    }
    return nullptr;
}

const CustomisableTextureService::TextureInfo* CustomisableTextureService::Find(const std::string& in_cacheId) const {
    return const_cast<CustomisableTextureService*>(this)->Find(in_cacheId);
}

CustomisableTexture* CustomisableTextureService::TryGetTexture(const std::string& in_uniqueId) const {
    const TextureInfo* info = Find(in_uniqueId);
    return info != nullptr ? info->Tex.get() : nullptr;
}

const std::set<std::string>* CustomisableTextureService::GetOwners(const std::string& in_cacheId) const {
    const TextureInfo* info = Find(in_cacheId);
    return info != nullptr ? &info->Owner : nullptr;
}

bool CustomisableTextureService::AddTextureReference(const CustomisableTexture* in_texture, const std::string& in_owner) {
    TextureInfo* info = in_texture != nullptr ? Find(in_texture->GetName()) : nullptr;
    return info != nullptr && info->Tex.get() == in_texture && info->AddOwner(in_owner);
}

bool CustomisableTextureService::AddFirstTextureReference(std::unique_ptr<CustomisableTexture> in_texture,
                                                          const std::string& in_owner) {
    if (in_texture == nullptr || Find(in_texture->GetName()) != nullptr) return false;
    const std::string id = in_texture->GetName();
    m_textures.emplace_back(id, TextureInfo(std::move(in_texture)));
    m_textures.back().second.AddOwner(in_owner);
    return true;
}

bool CustomisableTextureService::RemoveTextureReference(const CustomisableTexture* in_texture, const std::string& in_owner) {
    TextureInfo* info = in_texture != nullptr ? Find(in_texture->GetName()) : nullptr;
    if (info == nullptr || info->Tex.get() != in_texture) return false;
    const bool removed = info->RemoveOwner(in_owner);
    UnloadUnusedTextures();
    return removed;
}

int CustomisableTextureService::RemoveAllTextureReferencesForOwner(const std::string& in_owner) {
    const int visited = static_cast<int>(m_textures.size());
    for (auto& [id, info] : m_textures) info.RemoveOwner(in_owner);
    UnloadUnusedTextures();
    return visited;
}

void CustomisableTextureService::UnloadUnusedTextures() {
    std::erase_if(m_textures, [](std::pair<std::string, TextureInfo>& in_entry) {
        if (in_entry.second.GetReferenceCount() > 0) return false;
        in_entry.second.Tex->DestroyTexture();
        return true;
    });
}

void CustomisableTextureService::ServiceLateUpdate() {
    for (auto& [id, info] : m_textures) info.Tex->ApplyModifications();
}

// ---- Create or load -----------------------------------------------------------------------------

CustomisableTexture* CustomisableTextureService::Adopt(std::unique_ptr<CustomisableTexture> in_texture,
                                                       const std::string& in_owner) {
    CustomisableTexture* texture = in_texture.get();
    AddFirstTextureReference(std::move(in_texture), in_owner);
    return texture;
}

CustomisableTexture* CustomisableTextureService::CreateOrLoadCustomisableTexture(const std::string& in_owner,
                                                                                 const std::string& in_cacheId, int in_w,
                                                                                 int in_h,
                                                                                 std::optional<Colour32> in_colour) {
    if (CustomisableTexture* found = TryGetTexture(in_cacheId)) {
        AddTextureReference(found, in_owner);
        return found;
    }
    return Adopt(std::make_unique<CustomisableTexture>(in_cacheId, in_w, in_h, "", in_colour), in_owner);
}

CustomisableTexture* CustomisableTextureService::CreateOrLoadCustomisableTexture(const std::string& in_owner, int in_w,
                                                                                 int in_h, const std::string& in_cacheId,
                                                                                 const std::string& in_persistencePath,
                                                                                 std::optional<Colour32> in_colour) {
    if (CustomisableTexture* found = TryGetTexture(in_cacheId)) {
        AddTextureReference(found, in_owner);
        return found;
    }
    return Adopt(std::make_unique<CustomisableTexture>(in_cacheId, in_w, in_h, in_persistencePath, in_colour), in_owner);
}

CustomisableTexture* CustomisableTextureService::CreateOrLoadCustomisableTexture(
    const std::string& in_owner, const std::string& in_cacheId, const std::string& in_sourcePath,
    const std::string& in_persistencePath, CustomisableTexture::AccessType in_access) {
    if (CustomisableTexture* found = TryGetTexture(in_cacheId)) {
        AddTextureReference(found, in_owner);
        return found;
    }
    return Adopt(std::make_unique<CustomisableTexture>(in_cacheId, in_sourcePath, in_persistencePath, in_access),
                 in_owner);
}

// ---- Rig atlas ----------------------------------------------------------------------------------

bool CustomisableTextureService::AtlasTextReader::ReadLine(std::string_view& out_line) {
    if (m_position >= m_text.size()) return false;
    const std::size_t end = m_text.find('\n', m_position);
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    out_line = m_text.substr(m_position, stop - m_position);
    if (!out_line.empty() && out_line.back() == '\r') out_line.remove_suffix(1);
    m_position = stop + 1;
    return true;
}

bool CustomisableTextureService::AtlasTextReader::Fail(std::string in_message) {
    if (m_error.empty()) m_error = std::move(in_message);
    return false;
}

int CustomisableTextureService::ReadTuple(AtlasTextReader& io_reader, std::array<std::string, 4>& out_tuple) {
    std::string_view line;
    if (!io_reader.ReadLine(line)) return io_reader.Fail("Unexpected end of the atlas text"), 0;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return io_reader.Fail("Invalid line: " + std::string(line)), 0;
    std::string_view rest = line.substr(colon + 1);
    int count = 0;
    for (; count < 3; ++count) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) break;
        out_tuple[count] = std::string(Trim(rest.substr(0, comma)));
        rest = rest.substr(comma + 1);
    }
    out_tuple[count] = std::string(Trim(rest));
    return count + 1;
}

std::optional<std::string> CustomisableTextureService::ReadValue(AtlasTextReader& io_reader) {
    std::string_view line;
    if (!io_reader.ReadLine(line)) return io_reader.Fail("Unexpected end of the atlas text"), std::nullopt;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return io_reader.Fail("Invalid line: " + std::string(line)), std::nullopt;
    return std::string(Trim(line.substr(colon + 1)));
}

std::vector<CustomisableTexture*> CustomisableTextureService::CreateOrLoadRigAtlasBasedCustomisableTextures(
    const std::string& in_owner, const std::string& in_path, bool in_loadTexture, float in_scale,
    const std::string& in_prefix, const std::optional<std::string>& in_persistentDirectory,
    CustomisableTexture::AccessType in_access, const RegionNamer& in_regionNamer) {
    return CreateCustomisableTexturesFromRigAtlas(in_owner, in_path, in_loadTexture, in_scale, in_prefix,
                                                  in_persistentDirectory, in_access, in_regionNamer);
}

std::vector<CustomisableTexture*> CustomisableTextureService::CreateCustomisableTexturesFromRigAtlas(
    const std::string& in_owner, const std::string& in_path, bool in_loadTexture, float in_scale,
    const std::string& in_prefix, const std::optional<std::string>& in_persistentDirectory,
    CustomisableTexture::AccessType in_access, const RegionNamer& in_regionNamer) {
    constexpr const char* k_where = "CustomisableTextureService::CreateCustomisableTexturesFromRigAtlas";
    const std::shared_ptr<engine::TextAsset> atlas = AssetBundleService::LoadResource<engine::TextAsset>(in_path, ".txt");
    if (atlas == nullptr) {
        engine::Log::Error(k_where, "atlas text '{}' is missing; no pages made for '{}'", in_path, in_owner);
        return {};
    }
    const std::size_t slash = in_path.rfind('/');
    const std::string imageDirectory = slash == std::string::npos ? std::string() : in_path.substr(0, slash) + "/";
    const auto scaled = [in_scale](int in_value) {
        return in_scale == 1.0f ? in_value : static_cast<int>(std::floor(in_scale * static_cast<float>(in_value)));
    };

    std::vector<CustomisableTexture*> pages;
    std::vector<CustomisableTexture*> labelled;  // pages that took in_owner in this call
    CustomisableTexture* page = nullptr;
    bool expectPage = true;
    bool pageIsNew = false;
    AtlasTextReader reader(atlas->m_text);
    std::array<std::string, 4> tuple;
    std::string_view line;
    while (reader.GetError().empty() && reader.ReadLine(line)) {
        if (Trim(line).empty()) {
            page = nullptr;
            expectPage = true;
            continue;
        }
        if (expectPage) {
            const std::string fileName(line);
            int width = 0, height = 0;
            if (ReadTuple(reader, tuple) == 2) {
                if (!ParseInt(tuple[0], width) || !ParseInt(tuple[1], height)) {
                    reader.Fail("Invalid page size in '" + fileName + "'");
                    break;
                }
                ReadTuple(reader, tuple);  // format
            }
            ReadTuple(reader, tuple);  // filter
            ReadValue(reader);         // repeat
            if (!reader.GetError().empty()) break;
            const std::size_t dot = fileName.rfind('.');
            const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
            const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
            std::string persistencePath;
            if (in_persistentDirectory) {
                persistencePath = *in_persistentDirectory + (in_persistentDirectory->empty() ? "" : "/") + stem + extension;
            }
            const std::string cacheId = in_prefix + stem;
            if (CustomisableTexture* cached = TryGetTexture(cacheId)) {
                if (AddTextureReference(cached, in_owner)) labelled.push_back(cached);
                page = cached;
                pageIsNew = false;
            } else {
                if (in_loadTexture) {
                    page = Adopt(std::make_unique<CustomisableTexture>(cacheId, imageDirectory + stem + extension,
                                                                       persistencePath, in_access),
                                 in_owner);
                    if (in_scale != 1.0f) page->ResampleTextureWithScale(in_scale, in_scale);
                } else {
                    page = Adopt(std::make_unique<CustomisableTexture>(cacheId, scaled(width), scaled(height),
                                                                       persistencePath, Colour32{0, 0, 0, 0}),
                                 in_owner);
                }
                labelled.push_back(page);
                pageIsNew = true;
            }
            pages.push_back(page);
            expectPage = false;
            continue;
        }
        // A region block.
        const std::string name(line);
        const std::optional<std::string> rotate = ReadValue(reader);
        int x = 0, y = 0, w = 0, h = 0;
        const bool xy = ReadTuple(reader, tuple) >= 2 && ParseInt(tuple[0], x) && ParseInt(tuple[1], y);
        const bool size = ReadTuple(reader, tuple) >= 2 && ParseInt(tuple[0], w) && ParseInt(tuple[1], h);
        if (ReadTuple(reader, tuple) == 4 && ReadTuple(reader, tuple) == 4) ReadTuple(reader, tuple);  // split, pad, orig
        ReadTuple(reader, tuple);  // offset
        ReadValue(reader);         // index
        if (!reader.GetError().empty()) break;
        if (!rotate || (*rotate != "true" && *rotate != "false") || !xy || !size) {
            reader.Fail("Invalid region '" + name + "'");
            break;
        }
        if (pageIsNew) {
            page->CreateRegion(scaled(x), scaled(y), scaled(w), scaled(h), in_regionNamer ? in_regionNamer(name) : name,
                               *rotate == "true");
        }
    }
    if (!reader.GetError().empty()) {
        engine::Log::Error(k_where, "atlas '{}': {}; no pages kept for '{}'", in_path, reader.GetError(), in_owner);
        for (CustomisableTexture* made : labelled) RemoveTextureReference(made, in_owner);
        return {};
    }
    return pages;
}

} // namespace game
