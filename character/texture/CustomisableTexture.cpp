/*
 * Carries one image through loading, painting, resizing, uploading and saving. Loading prefers the
 * saved PNG, then the packaged source or a blank; decoded images meet in ReplaceWithTexture, which
 * swaps the pixels of a texture already owned so that its holders keep the same object. When
 * m_unloadDontDestroy is set the texture is borrowed from the resource cache: pixel changes go
 * through EnsureOwnTexture first, and release unloads it instead of destroying it. Block writes
 * change the CPU pixels only, and ApplyModifications uploads them once MarkTextureModified has
 * been called.
 */
#include "character/texture/CustomisableTexture.h"

#include "character/texture/detail/Resample.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Jpeg.h"
#include "engine/render/Texture.h"
#include "framework/data/RuntimeFileUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>

namespace game {

namespace {

engine::Resources* GetResources() {
    // Without a current World there are no resources; callers take the null as a failed load or an
    // unknown size.
    engine::World* world = engine::World::Current();
    return world != nullptr ? &world->GetResources() : nullptr;
}

// "Dir/Name.ext" -> ("Dir/Name", ".ext").
std::pair<std::string, std::string> SplitResourcePath(const std::string& in_path) {
    const std::filesystem::path path(in_path);
    const std::filesystem::path parent = path.parent_path();
    // Only the last extension is cut, so "Dir/a.b.png" gives "Dir/a.b". generic_string keeps
    // forward slashes on every platform, and a path without a folder is just its stem.
    std::string resource = parent.empty() ? path.stem().string() : (parent / path.stem()).generic_string();
    return {resource, path.extension().string()};
}

// Width and height from a PNG header, or none for other data.
std::optional<glm::ivec2> PngSize(std::span<const uint8_t> in_bytes) {
    static constexpr uint8_t k_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach to the end of the height field: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height.
    if (in_bytes.size() < 24 || !std::equal(std::begin(k_signature), std::end(k_signature), in_bytes.begin())) {
        return std::nullopt;
    }
    auto read32 = [&](std::size_t in_at) {
        // PNG stores integers with the high byte first: the bytes 0, 0, 4, 0 give 4 * 256 = 1024.
        // The casts to uint32_t keep the shift by 24 out of the sign bit of an int.
        return static_cast<int>((uint32_t(in_bytes[in_at]) << 24) | (uint32_t(in_bytes[in_at + 1]) << 16) |
                                (uint32_t(in_bytes[in_at + 2]) << 8) | uint32_t(in_bytes[in_at + 3]));
    };
    return glm::ivec2(read32(16), read32(20));
}

// A new RGBA texture holding the decoded PNG or JPEG; null when the bytes do not decode. CPU
// only (the GPU side is made at the first upload), so any thread.
std::shared_ptr<engine::Texture> DecodeToTexture(std::span<const uint8_t> in_bytes) {
    std::optional<engine::PngImage> image = engine::IsJpeg(in_bytes) ? engine::DecodeJpeg(in_bytes) : engine::DecodePng(in_bytes);
    if (!image) return nullptr;
    // The 1 x 1 texture is only a holder; AdoptPixels gives it the size and pixels of the decoded
    // image.
    auto texture = std::make_shared<engine::Texture>(1, 1);
    if (!texture->AdoptPixels(image->m_width, image->m_height, std::move(image->m_pixels))) return nullptr;
    return texture;
}

} // namespace

// ---- Construction -----------------------------------------------------------------------------

CustomisableTexture::CustomisableTexture(std::string in_name, int in_w, int in_h, std::string in_persistencePath,
                                         std::optional<Colour32> in_initialColour, bool in_loadNow)
    : m_name(std::move(in_name)), m_persistencePath(std::move(in_persistencePath)), m_width(in_w), m_height(in_h),
      m_initialColour(in_initialColour) {
    m_instantiation = InstantiationType::BLANK;
    // A deferred texture is made blank only if its saved image does not load: no fill to overwrite.
    if (!in_loadNow && !m_persistencePath.empty()) return;
    // The blank comes first, so a missing or undecodable saved image leaves a usable texture
    // behind.
    CreateTexture(m_initialColour);
    if (!m_persistencePath.empty()) TryLoadPersistentTexture();
}

CustomisableTexture::CustomisableTexture(std::string in_name, std::string in_sourcePath, std::string in_persistencePath,
                                         AccessType in_access, bool in_loadNow)
    : m_name(std::move(in_name)), m_access(in_access), m_sourcePath(std::move(in_sourcePath)),
      m_persistencePath(std::move(in_persistencePath)) {
    if (in_loadNow) TryLoadTexture();
}

CustomisableTexture::~CustomisableTexture() {
    if (m_texture != nullptr) DestroyTexture();
}

int CustomisableTexture::GetPixelWidth() const { return m_texture != nullptr ? m_texture->GetWidth() : 0; }
int CustomisableTexture::GetPixelHeight() const { return m_texture != nullptr ? m_texture->GetHeight() : 0; }

void CustomisableTexture::CreateTexture(std::optional<Colour32> in_colour) {
    // A recorded size of zero or less still gives a texture of at least one pixel each way, while
    // m_width and m_height keep the value they were given.
    m_texture = std::make_shared<engine::Texture>(std::max(m_width, 1), std::max(m_height, 1));
    m_texture->SetName(m_name);
    m_unloadDontDestroy = false;
    // No upload here: a texture that is never shown (a working layer) never takes GPU memory;
    // the first draw or ApplyModifications sends it.
    if (in_colour) m_texture->Fill(*in_colour);
}

void CustomisableTexture::CreateOrApplyTexture(const engine::Texture& in_texture) {
    // A borrowed asset is never resized or written here: a fresh texture takes its place. A
    // texture already owned is reused, so whoever shares it sees the new pixels.
    if (m_texture == nullptr || m_unloadDontDestroy) {
        m_texture = std::make_shared<engine::Texture>(in_texture.GetWidth(), in_texture.GetHeight());
        m_unloadDontDestroy = false;
    } else if (m_texture->GetWidth() != in_texture.GetWidth() || m_texture->GetHeight() != in_texture.GetHeight()) {
        m_texture->Resize(in_texture.GetWidth(), in_texture.GetHeight());
    }
    m_texture->SetPixels32(in_texture.GetPixels32());
    m_texture->Apply();
}

bool CustomisableTexture::EnsureOwnTexture(const char* in_where) {
    if (m_texture == nullptr) {
        engine::Log::Error(in_where, "texture '{}' has been destroyed; nothing changed", m_name);
        return false;
    }
    // An owned texture passes without a readability test, so callers that need the CPU pixels
    // check for them separately.
    if (!m_unloadDontDestroy) return true;
    if (!m_texture->IsReadable()) return false;
    // This extra reference keeps the asset alive while CreateOrApplyTexture points m_texture at
    // the copy; without it the source could be freed before its pixels and name are read.
    const std::shared_ptr<engine::Texture> asset = m_texture;
    CreateOrApplyTexture(*asset);
    m_texture->SetName(asset->GetName());
    return true;
}

void CustomisableTexture::ReleaseTexture() {
    if (m_texture == nullptr) return;
    if (m_unloadDontDestroy) {
        // The packaged asset itself: drop our hold and the resource cache's.
        if (engine::Resources* resources = GetResources()) {
            resources->Unload<engine::Texture>(SplitResourcePath(m_sourcePath).first);
        }
        m_unloadDontDestroy = false;
    } else {
        // An own texture is destroyed explicitly, since dropping our pointer alone would leave it
        // alive as long as a material or sprite still shares it.
        m_texture->Destroy();
    }
    m_texture.reset();
}

void CustomisableTexture::DestroyTexture() { ReleaseTexture(); }

// ---- Loading and saving -----------------------------------------------------------------------

bool CustomisableTexture::TryLoadTexture() {
    if (TryLoadPersistentTexture()) return true;
    if (m_sourcePath.empty()) {
        CreateTexture(m_initialColour);
        m_instantiation = InstantiationType::BLANK;
        // False means that no image was loaded, not that the texture is unusable: the blank is
        // ready to paint on.
        return false;
    }
    return TryLoadSourceTexture();
}

// Goes past the saved PNG straight to the packaged image. The saved file stays on disk, so the
// next TryLoadTexture finds it again.
bool CustomisableTexture::ReloadSourceTexture() { return !m_sourcePath.empty() && TryLoadSourceTexture(); }

bool CustomisableTexture::DoesPersistentTextureExist() const {
    return !m_persistencePath.empty() && RuntimeFileUtils::DoesFileExist(m_persistencePath, RuntimeFileUtils::Location::PERSISTENT);
}

std::optional<glm::ivec2> CustomisableTexture::LaidOutSize() const {
    if (m_sourcePath.empty()) {
        if (m_width > 0 && m_height > 0) return glm::ivec2(m_width, m_height);
        return std::nullopt;
    }
    engine::Resources* resources = GetResources();
    if (resources == nullptr) return std::nullopt;
    const auto [resource, extension] = SplitResourcePath(m_sourcePath);
    if (extension == ".bytes") {
        const std::shared_ptr<engine::BytesAsset> asset = resources->Load<engine::BytesAsset>(resource);
        // Only the header is read, so asking for the size costs no decode. A JPEG held in a .bytes
        // asset gives no size, and a saved image is then taken over at its own size.
        return asset != nullptr ? PngSize(asset->m_bytes) : std::nullopt;
    }
    if (extension == ".png") {
        const std::shared_ptr<engine::Texture> asset = resources->Load<engine::Texture>(resource);
        if (asset != nullptr) return glm::ivec2(asset->GetWidth(), asset->GetHeight());
    }
    return std::nullopt;
}

bool CustomisableTexture::ReplaceWithDecoded(std::span<const uint8_t> in_bytes, bool in_displayOnly, const char* in_where) {
    std::shared_ptr<engine::Texture> decoded = DecodeToTexture(in_bytes);
    return decoded != nullptr && ReplaceWithTexture(std::move(decoded), in_displayOnly, in_where);
}

bool CustomisableTexture::ReplaceWithTexture(std::shared_ptr<engine::Texture> in_decoded, bool in_displayOnly, const char* in_where) {
    if (m_texture != nullptr && !m_unloadDontDestroy) {
        if (!m_texture->IsReadable()) {
            engine::Log::Error(in_where, "texture '{}' is display-only; its pixels cannot be replaced", m_name);
            return false;
        }
        // Materials and sprites may show this texture already: it stays, with the new pixels.
        if (!m_texture->Resize(in_decoded->GetWidth(), in_decoded->GetHeight())) return false;
        m_texture->LoadRawData(in_decoded->GetRawData());
    } else {
        // None of our own yet (or the packaged asset in use, which is left alone).
        ReleaseTexture();
        m_texture = std::move(in_decoded);
        m_texture->SetName(m_name);
    }
    m_texture->Apply(in_displayOnly);
    // The recorded size now follows the decoded image, even where it differs from the layout;
    // ApplyPersistentImage relies on this when it resamples afterwards.
    m_width = m_texture->GetWidth();
    m_height = m_texture->GetHeight();
    m_unloadDontDestroy = false;
    return true;
}

std::optional<std::vector<uint8_t>> CustomisableTexture::ReadPersistentBytes() const {
    if (!DoesPersistentTextureExist()) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = RuntimeFileUtils::ReadFromBinaryFile(m_persistencePath, RuntimeFileUtils::Location::PERSISTENT);
    if (!bytes) {
        engine::Log::Warning("CustomisableTexture::TryLoadPersistentTexture", "cannot read '{}'; texture '{}' loads its source",
                             m_persistencePath, m_name);
    }
    return bytes;
}

bool CustomisableTexture::TryLoadPersistentTexture() {
    const std::optional<std::vector<uint8_t>> bytes = ReadPersistentBytes();
    if (!bytes) return false;
    return ApplyPersistentImage(*bytes, DecodeToTexture(*bytes));
}

int CustomisableTexture::TryLoadPersistentTextures(std::span<CustomisableTexture* const> in_textures) {
    struct Job {
        CustomisableTexture* m_texture;
        std::vector<uint8_t> m_bytes;
        // Declared after m_bytes and so destroyed before it. A future from std::async waits for
        // its task when destroyed, so the worker never outlives the bytes it reads, even if an
        // exception ends the function early.
        std::future<std::shared_ptr<engine::Texture>> m_decoded;
    };
    std::vector<Job> jobs;
    jobs.reserve(in_textures.size());
    for (CustomisableTexture* texture : in_textures) {
        if (texture == nullptr) continue;
        // Textures without a readable saved file get no job and simply do not count as loaded.
        if (std::optional<std::vector<uint8_t>> bytes = texture->ReadPersistentBytes()) jobs.push_back({texture, std::move(*bytes), {}});
    }
    // Decoding dominates (about 20 ms a 1024 x 1024 page), then filling the texture's CPU copy;
    // both run on the workers, and the bytes stay put while they do.
    for (Job& job : jobs) {
        const std::span<const uint8_t> bytes = job.m_bytes;
        // The async policy forces a separate thread; the default policy could put the decoding off
        // until get() and run it on the calling thread. The lambda copies the span, not the bytes.
        job.m_decoded = std::async(std::launch::async, [bytes] { return DecodeToTexture(bytes); });
    }
    int loaded = 0;
    for (Job& job : jobs) {
        // get() waits for that job's image, so the results are applied here one after another in
        // the order given, whichever decode ends first.
        if (job.m_texture->ApplyPersistentImage(job.m_bytes, job.m_decoded.get())) ++loaded;
    }
    for (CustomisableTexture* texture : in_textures) {
        // Only deferred blanks still have no texture and no source path. A texture that existed
        // before the call keeps its pixels when its saved image fails.
        if (texture != nullptr && texture->m_texture == nullptr && texture->m_sourcePath.empty()) texture->CreateTexture(texture->m_initialColour);
    }
    return loaded;
}

bool CustomisableTexture::ApplyPersistentImage(std::span<const uint8_t> in_bytes, std::shared_ptr<engine::Texture> in_decoded) {
    constexpr RuntimeFileUtils::Location k_location = RuntimeFileUtils::Location::PERSISTENT;
    constexpr const char* k_where = "CustomisableTexture::TryLoadPersistentTexture";
    // This is tested before the replacement because a failure there sets the file aside. A good
    // file must not be moved merely because the texture can no longer take new pixels.
    if (m_texture != nullptr && !m_unloadDontDestroy && !m_texture->IsReadable()) {
        engine::Log::Error(k_where, "texture '{}' is display-only; '{}' not loaded", m_name, m_persistencePath);
        return false;
    }
    // A saved image of another size than the one laid out (saved at another resource level or
    // page scale) is the player's work all the same: it is fitted to the layout, so that the
    // regions land where they were painted. It stays readable until it has been fitted.
    const std::optional<glm::ivec2> expected = LaidOutSize();
    const std::optional<glm::ivec2> actual = PngSize(in_bytes);
    // With either size unknown the image is accepted as it is.
    const bool sizeDiffers = expected && actual && *expected != *actual;
    const bool displayOnly = m_access == AccessType::DISPLAY_ONLY;
    if (in_decoded == nullptr || !ReplaceWithTexture(std::move(in_decoded), displayOnly && !sizeDiffers, k_where)) {
        engine::Log::Warning(k_where, "'{}' cannot be decoded; kept aside, texture '{}' unchanged", m_persistencePath, m_name);
        RuntimeFileUtils::KeepFileAside(m_persistencePath, k_location);
        return false;
    }
    if (sizeDiffers) {
        engine::Log::Info(k_where, "'{}' is {}x{} but texture '{}' is laid out {}x{}; resampled to fit", m_persistencePath,
                          actual->x, actual->y, m_name, expected->x, expected->y);
        // For a page laid out 1024 x 1024 and saved at 2048 x 2048, the replacement has just
        // recorded 2048 x 2048, which matches the pixels the resampler reads. It then shrinks both
        // to 1024 x 1024, and a display-only texture gives up its CPU pixels last.
        ResampleTextureWithSize(expected->x, expected->y);
        if (displayOnly) m_texture->Apply(true);
    }
    m_instantiation = InstantiationType::PERSISTENCE;
    return true;
}

bool CustomisableTexture::TryLoadSourceTexture() {
    engine::Resources* resources = GetResources();
    if (resources == nullptr) return false;
    const auto [resource, extension] = SplitResourcePath(m_sourcePath);
    if (extension == ".bytes") {
        const std::shared_ptr<engine::BytesAsset> asset = resources->Load<engine::BytesAsset>(resource);
        if (asset == nullptr) return false;
        const bool decoded = ReplaceWithDecoded(asset->m_bytes, m_access == AccessType::DISPLAY_ONLY,
                                                "CustomisableTexture::TryLoadSourceTexture");
        // The encoded bytes are dropped from the cache whether or not they decoded, as the texture
        // holds its own pixels by now.
        resources->Unload<engine::BytesAsset>(resource);
        if (!decoded) {
            engine::Log::Warning("CustomisableTexture::TryLoadSourceTexture", "'{}' cannot be decoded; texture '{}' unchanged",
                                 m_sourcePath, m_name);
            return false;
        }
    } else if (extension == ".png") {
        const std::shared_ptr<engine::Texture> asset = resources->Load<engine::Texture>(resource);
        if (asset == nullptr) {
            engine::Log::Error("CustomisableTexture::TryLoadSourceTexture", "packaged texture '{}' is missing", m_sourcePath);
            return false;
        }
        // Packaged textures keep no CPU copy; every access but display reads the pixels.
        if (m_access != AccessType::DISPLAY_ONLY && !asset->EnsureReadable()) return false;
        // Below READ_WRITE the cached asset is shown in place, without a second copy in memory. A
        // later pixel change still makes a private copy through EnsureOwnTexture.
        if (m_access < AccessType::READ_WRITE) {
            // On a reload the cache may answer with the asset already held. Releasing it then
            // would unload the very texture about to be used.
            if (!m_unloadDontDestroy || m_texture != asset) ReleaseTexture();
            m_texture = asset;
            m_unloadDontDestroy = true;
        } else {
            // A writable texture gets its own copy, after which the cached asset is no longer
            // needed. The name is read before the unload.
            CreateOrApplyTexture(*asset);
            m_texture->SetName(asset->GetName());
            resources->Unload<engine::Texture>(resource);
        }
        m_width = m_texture->GetWidth();
        m_height = m_texture->GetHeight();
    } else {
        engine::Log::Warning("CustomisableTexture::TryLoadSourceTexture", "'{}' is neither .bytes nor .png; not loaded",
                             m_sourcePath);
        return false;
    }
    m_instantiation = InstantiationType::SOURCE;
    return true;
}

bool CustomisableTexture::SavePersistentTexture() {
    // Display-only textures are refused before anything is encoded, so a halved page cannot
    // overwrite the full-size saved image.
    if (m_access == AccessType::DISPLAY_ONLY) return false;
    if (m_persistencePath.empty()) {
        engine::Log::Error("CustomisableTexture::SavePersistentTexture", "texture '{}' has no usable persistence path", m_name);
        return false;
    }
    if (m_texture == nullptr || !m_texture->IsReadable()) {
        engine::Log::Error("CustomisableTexture::SavePersistentTexture", "texture '{}' has no readable pixels; not saved", m_name);
        return false;
    }
    // Region work arrays are not flushed here, so colours not yet pushed into the texture are
    // missing from the file. Callers push first, as ColourGradientBank does.
    const std::vector<uint8_t> png = m_texture->EncodeToPNG(k_persistentPngLevel);
    if (png.empty() || !RuntimeFileUtils::SaveToFile(png, m_persistencePath, RuntimeFileUtils::Location::PERSISTENT)) {
        return false;
    }
    // The origin changes only once the file has been written; a failed save leaves it as it was.
    m_instantiation = InstantiationType::PERSISTENCE;
    return true;
}

// ---- Regions ----------------------------------------------------------------------------------

TextureRegion* CustomisableTexture::CreateRegion(int in_x, int in_y, int in_w, int in_h, const std::string& in_name,
                                                 bool in_rotated) {
    if (TextureRegion* existing = GetRegion(in_name)) return existing;
    // Each region is held by its own pointer, so its address stays valid when the vector grows. It
    // is told at creation whether the texture is READ_WRITE at that moment.
    m_regions.push_back(std::make_unique<TextureRegion>(in_name, this, in_x, in_y, in_w, in_h,
                                                        m_access == AccessType::READ_WRITE, in_rotated));
    return m_regions.back().get();
}

TextureRegion* CustomisableTexture::GetRegion(const std::string& in_name) const {
    for (const std::unique_ptr<TextureRegion>& region : m_regions) {
        if (region->name == in_name) return region.get();
    }
    return nullptr;
}

std::vector<std::string> CustomisableTexture::GetRegionNames() const {
    std::vector<std::string> names;
    names.reserve(m_regions.size());
    for (const std::unique_ptr<TextureRegion>& region : m_regions) names.push_back(region->name);
    return names;
}

void CustomisableTexture::FlushAllRegionWorkArrays() {
    for (const std::unique_ptr<TextureRegion>& region : m_regions) region->PushWorkArray(true);
}

bool CustomisableTexture::ApplyModifications() {
    if (!m_modified) return false;
    // The flag is cleared even when the upload turns out to be impossible, so a destroyed or
    // unreadable texture is not tried again until it is next marked.
    m_modified = false;
    if (m_texture == nullptr || !m_texture->IsReadable()) return false;
    m_texture->Apply();
    return true;
}

// ---- Size changes and freezing ------------------------------------------------------------------

void CustomisableTexture::ResampleTextureWithSize(int in_w, int in_h, std::span<const Colour32> in_original) {
    if (in_w < 1 || in_h < 1) {
        engine::Log::Error("CustomisableTexture::ResampleTextureWithSize", "size {}x{} for '{}' is empty; size kept", in_w,
                           in_h, m_name);
        return;
    }
    // Declared outside the branch because in_original may become a view of it and is read until
    // the resampling is done.
    std::vector<Colour32> own;
    if (in_original.empty()) {
        own = GetPixels32();
        in_original = own;
    }
    // The filter walks the source by its recorded size, so the pixel count must match it. A page
    // recorded as 1024 x 1024 but halved to 512 x 512 offers 262144 pixels instead of 1048576 and
    // is refused.
    if (in_original.size() != static_cast<std::size_t>(std::max(m_width, 0)) * std::max(m_height, 0)) {
        engine::Log::Error("CustomisableTexture::ResampleTextureWithSize",
                           "'{}' is recorded {}x{} but {} source pixels were given; not resampled", m_name, m_width,
                           m_height, in_original.size());
        return;
    }
    // The private copy is made only after the checks, so a refused call leaves a borrowed asset in
    // place.
    if (!EnsureOwnTexture("CustomisableTexture::ResampleTextureWithSize")) return;
    std::vector<Colour32> resampled = detail::ResampleBox(in_original, m_width, m_height, in_w, in_h);
    if (!m_texture->Resize(in_w, in_h)) return;
    m_texture->SetPixels32(resampled);
    m_texture->Apply();
    m_width = in_w;
    m_height = in_h;
}

void CustomisableTexture::ResampleTextureWithScale(float in_scaleX, float in_scaleY, std::span<const Colour32> in_original) {
    // Sizes round down: a width of 1023 at scale 0.5 gives 511. A scale small enough to give 0 is
    // refused by ResampleTextureWithSize, which keeps the size.
    ResampleTextureWithSize(static_cast<int>(std::floor(static_cast<float>(m_width) * in_scaleX)),
                            static_cast<int>(std::floor(static_cast<float>(m_height) * in_scaleY)), in_original);
}

bool CustomisableTexture::ConvertToHalfSizeReadOnly() {
    if (m_texture == nullptr) return false;
    // Works from the actual pixel size, not the recorded one. Odd sizes round down, so 5 pixels
    // become 2.
    const int width = m_texture->GetWidth();
    const int height = m_texture->GetHeight();
    const std::vector<Colour32> pixels = GetPixels32();
    if (pixels.empty() || width < 2 || height < 2) {
        engine::Log::Error("CustomisableTexture::ConvertToHalfSizeReadOnly", "'{}' ({}x{}) cannot be halved", m_name,
                           width, height);
        return false;
    }
    if (!EnsureOwnTexture("CustomisableTexture::ConvertToHalfSizeReadOnly")) return false;
    const std::vector<Colour32> half = detail::HalveMean(pixels, width, height);
    m_texture->Resize(width / 2, height / 2);
    m_texture->SetPixels32(half);
    m_texture->Apply();
    // m_width and m_height stay as they were: a page 1024 wide now has 512 pixels, w() still
    // answers 1024, and the scale of 0.5 links the two.
    m_scale = 0.5f;
    m_access = AccessType::DISPLAY_ONLY;
    return true;
}

bool CustomisableTexture::ConvertToDisplayOnly() {
    if (m_texture == nullptr || m_access == AccessType::DISPLAY_ONLY) return false;
    // Pending region colours must go in while the pixels are still writable; after Apply(true)
    // WriteBlock would drop them.
    FlushAllRegionWorkArrays();
    if (m_texture->IsReadable()) m_texture->Apply(true);
    m_access = AccessType::DISPLAY_ONLY;
    // The upload above already carried every change, so nothing is left for ApplyModifications.
    m_modified = false;
    return true;
}

bool CustomisableTexture::CreatePreviewTexture(float in_scale) {
    // The preview replaces this texture's own pixels; no second texture is kept. The recorded size
    // and m_scale do not change.
    if (m_texture == nullptr || in_scale <= 0.0f) return false;
    const int width = m_texture->GetWidth();
    const int height = m_texture->GetHeight();
    const int outW = static_cast<int>(static_cast<float>(width) * in_scale);
    const int outH = static_cast<int>(static_cast<float>(height) * in_scale);
    const std::vector<Colour32> pixels = GetPixels32();
    if (pixels.empty() || outW < 1 || outH < 1 || !EnsureOwnTexture("CustomisableTexture::CreatePreviewTexture")) {
        return false;
    }
    std::vector<Colour32> preview(static_cast<std::size_t>(outW) * outH);
    const float step = 1.0f / in_scale;
    for (int r = 0; r < outH; ++r) {
        // Takes the nearest source pixel at or below the position, without blending. At scale 0.25
        // a 1024 image gives 256 rows with step 4, so row 255 reads source row 1020. The min keeps
        // float rounding from stepping past the last row.
        const int sr = std::min(static_cast<int>(step * static_cast<float>(r)), height - 1);
        for (int c = 0; c < outW; ++c) {
            const int sc = std::min(static_cast<int>(step * static_cast<float>(c)), width - 1);
            preview[static_cast<std::size_t>(r) * outW + c] = pixels[static_cast<std::size_t>(sr) * width + sc];
        }
    }
    m_texture->Resize(outW, outH);
    m_texture->SetPixels32(preview);
    m_texture->Apply();
    return true;
}

Colour32 CustomisableTexture::Color32Lerp(Colour32 in_c1, Colour32 in_c2, float in_t) {
    // The weight runs from 0 to 256, not 255, so that a t of 1 gives exactly the second colour
    // after the shift. At t 0.5 it is 128, and mixing 10 with 20 gives 3840 >> 8 = 15. The largest
    // sum, 256 * 255, still fits a byte once shifted.
    const int a = std::clamp(static_cast<int>(std::floor(in_t * 256.0f)), 0, 256);
    auto mix = [a](uint8_t in_p, uint8_t in_q) { return static_cast<uint8_t>((a * in_q + (256 - a) * in_p) >> 8); };
    return {mix(in_c1.r, in_c2.r), mix(in_c1.g, in_c2.g), mix(in_c1.b, in_c2.b), mix(in_c1.a, in_c2.a)};
}

// ---- Pixel blocks -------------------------------------------------------------------------------

bool CustomisableTexture::ReadBlock(int in_x, int in_y, int in_w, int in_h, std::vector<Colour>& out_block) const {
    if (m_texture == nullptr || !m_texture->IsReadable()) {
        // The caller's vector may hold an earlier block; clearing it keeps old colours from
        // passing for a fresh read.
        out_block.clear();
        return false;
    }
    return m_texture->GetPixels(in_x, in_y, in_w, in_h, out_block);
}

std::vector<Colour32> CustomisableTexture::GetPixels32() const {
    if (m_texture == nullptr || !m_texture->IsReadable()) return {};
    return m_texture->GetPixels32();
}

bool CustomisableTexture::WriteBlock(int in_x, int in_y, int in_w, int in_h, std::span<const Colour> in_block) {
    // Readability decides here, not m_access. The first write to a borrowed asset copies it, so
    // the cached one keeps its pixels.
    if (m_texture == nullptr || !m_texture->IsReadable() || !EnsureOwnTexture("CustomisableTexture::WriteBlock")) {
        engine::Log::Error("CustomisableTexture::WriteBlock", "texture '{}' is not writable; block dropped", m_name);
        return false;
    }
    // Neither uploads nor sets m_modified: the caller has to call MarkTextureModified for the
    // change to reach the screen through ApplyModifications.
    return m_texture->SetPixels(in_x, in_y, in_w, in_h, in_block);
}

bool CustomisableTexture::WriteBlock32(int in_x, int in_y, int in_w, int in_h, std::span<const Colour32> in_block) {
    // Follows the same rules as WriteBlock, for pixels that are already 8-bit and need no
    // conversion from float.
    if (m_texture == nullptr || !m_texture->IsReadable() || !EnsureOwnTexture("CustomisableTexture::WriteBlock32")) {
        engine::Log::Error("CustomisableTexture::WriteBlock32", "texture '{}' is not writable; block dropped", m_name);
        return false;
    }
    return m_texture->SetPixels32(in_x, in_y, in_w, in_h, in_block);
}

} // namespace game
