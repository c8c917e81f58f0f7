/*
 * Keeps an image as bytes in memory and mirrors it to an OpenGL ES texture. Writes change the CPU
 * copy and mark rows and columns as dirty; Apply requests the upload, which happens at once when a
 * GL context is current and otherwise in the next GetGLTexture that has one. An upload sends only
 * the dirty part when the size is unchanged, and may then free the CPU copy. After that, pixel
 * access is refused until EnsureReadable decodes the source file again or new content is given.
 * Destroy is final: a destroyed texture accepts no new pixels.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Jpeg.h"
#include "engine/render/Png.h"

#include <GLES3/gl3.h>
#include <SDL_video.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace engine {
namespace {

constexpr int k_maxSide = 16384;

// GL calls need a current context on the calling thread; without one, uploads wait and deletions
// are skipped.
bool HasGLContext() { return SDL_GL_GetCurrentContext() != nullptr; }

bool ValidSize(int in_width, int in_height) {
    return in_width >= 1 && in_height >= 1 && in_width <= k_maxSide && in_height <= k_maxSide;
}

} // namespace

Texture::Texture(int in_width, int in_height, TextureFormat in_format) : m_format(in_format) {
    if (!ValidSize(in_width, in_height)) {
        Log::Error("Texture::Texture", "size {}x{} is outside 1..{}; made 1x1 instead", in_width, in_height, k_maxSide);
        // A 1x1 fallback keeps the rule that both sides are at least 1, which the clamping in
        // GetPixel32 relies on.
        in_width = in_height = 1;
    }
    Resize(in_width, in_height, in_format);
}

Texture::~Texture() {
    if (m_glTexture != 0 && HasGLContext()) glDeleteTextures(1, &m_glTexture);
}

void Texture::SetFilterMode(FilterMode in_filter) {
    m_filter = in_filter;
    // Only noted here, so it works without a GL context; Upload or GetGLTexture passes it on to
    // GL.
    m_samplingDirty = true;
}

void Texture::SetWrapMode(WrapMode in_wrap) {
    m_wrap = in_wrap;
    m_samplingDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Blocks

bool Texture::CheckReadable(const char* in_where) const {
    if (m_readable) return true;
    if (!m_destroyed && !m_sourceFile.empty()) {
        // A programmer error: the caller reads a packaged texture without asking for its pixels.
        Log::Error(in_where, "texture '{}' from '{}' keeps no CPU copy (EnsureReadable was not asked); nothing read or written",
                   m_name, m_sourceFile.string());
        // Stops builds with asserts enabled; with NDEBUG the caller just gets false.
        assert(false && "read of a packaged texture without EnsureReadable");
        return false;
    }
    Log::Error(in_where, "texture '{}' is {}; its pixels cannot be read or written", m_name,
               m_destroyed ? "destroyed" : "no longer readable");
    return false;
}

bool Texture::EnsureReadable() {
    if (m_readable) return true;
    // There is no file to decode again, so CheckReadable logs the reason and returns false.
    if (m_destroyed || m_sourceFile.empty()) return CheckReadable("Texture::EnsureReadable");
    if (m_freeAfterUpload) {  // not uploaded yet: the pixels are still here
        // The pending upload still takes place, but it no longer frees the pixels.
        m_freeAfterUpload = false;
        m_readable = true;
        return true;
    }
    const std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(m_sourceFile);
    // The pixels come from the file, so edits made before the CPU copy was freed are not restored.
    // LoadImage also requests a new upload.
    if (!bytes || !LoadImage(*bytes)) {
        Log::Error("Texture::EnsureReadable", "cannot decode '{}' again; texture '{}' stays unreadable",
                   m_sourceFile.string(), m_name);
        return false;
    }
    return true;
}

bool Texture::CheckBlock(const char* in_where, int in_w, int in_h) const {
    if (!CheckReadable(in_where)) return false;
    // Negative sizes must stop here, because the readers cast them to std::size_t to size their
    // output. Zero is allowed and gives an empty block.
    if (in_w >= 0 && in_h >= 0) return true;
    Log::Error(in_where, "negative block size {}x{} on texture '{}'", in_w, in_h, m_name);
    return false;
}

bool Texture::Clip(const char* in_where, int in_x, int in_y, int in_w, int in_h, int& out_x0, int& out_y0,
                   int& out_x1, int& out_y1) const {
    // The result is a half-open range, x0 to x1 and y0 to y1. On a texture 10 wide, a block at x
    // -2 with width 5 becomes 0 to 3, with a warning. False means that no pixel is left, either
    // because the block is empty or because it lies wholly outside.
    out_x0 = std::max(in_x, 0);
    out_y0 = std::max(in_y, 0);
    out_x1 = std::min(in_x + in_w, m_width);
    out_y1 = std::min(in_y + in_h, m_height);
    if (out_x0 != in_x || out_y0 != in_y || out_x1 != in_x + in_w || out_y1 != in_y + in_h) {
        Log::Warning(in_where, "block ({}, {}) {}x{} leaves the {}x{} texture '{}'; clipped", in_x, in_y, in_w, in_h,
                     m_width, m_height, m_name);
    }
    return out_x0 < out_x1 && out_y0 < out_y1;
}

// Calls in_read(blockIndex, pixelBytes) for every pixel of the block inside the texture.
template <class Read>
bool Texture::ReadBlock(const char* in_where, int in_x, int in_y, int in_w, int in_h, Read in_read) const {
    int x0, y0, x1, y1;
    // A block with nothing inside the texture still counts as read; the caller's buffer keeps the
    // values it was filled with.
    if (!Clip(in_where, in_x, in_y, in_w, in_h, x0, y0, x1, y1)) return true;
    const int channels = GetChannels();
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x0) * channels;
        // The index counts in the caller's unclipped block, so clipped pixels are skipped rather
        // than shifted. With x -2 and width 5, the first pixel read in a row is column 0 and lands
        // at offset 2 of that row.
        std::size_t index = static_cast<std::size_t>(y - in_y) * in_w + (x0 - in_x);
        for (int x = x0; x < x1; ++x, row += channels, ++index) in_read(index, row);
    }
    return true;
}

// Calls in_write(blockIndex, pixelBytes) for every pixel of the block inside the texture.
template <class Write>
bool Texture::WriteBlock(const char* in_where, int in_x, int in_y, int in_w, int in_h, std::size_t in_count,
                         Write in_write) {
    if (!CheckReadable(in_where)) return false;
    // The signs are tested first, since a negative side cast to std::size_t would turn into a huge
    // count.
    if (in_w < 0 || in_h < 0 || in_count != static_cast<std::size_t>(in_w) * static_cast<std::size_t>(in_h)) {
        Log::Error(in_where, "block {}x{} on texture '{}' given {} pixels; nothing written", in_w, in_h, m_name,
                   in_count);
        return false;
    }
    int x0, y0, x1, y1;
    // An empty block succeeds with nothing to do, while a block wholly outside the texture fails.
    if (!Clip(in_where, in_x, in_y, in_w, in_h, x0, y0, x1, y1)) return in_w == 0 || in_h == 0;
    const int channels = GetChannels();
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x0) * channels;
        std::size_t index = static_cast<std::size_t>(y - in_y) * in_w + (x0 - in_x);
        for (int x = x0; x < x1; ++x, row += channels, ++index) in_write(index, row);
    }
    // MarkRows takes an inclusive last row but an exclusive last column, hence the -1 on y1 alone.
    MarkRows(y0, y1 - 1, x0, x1);
    return true;
}

bool Texture::GetPixels32(int in_x, int in_y, int in_w, int in_h, std::vector<Color32>& out_pixels) const {
    out_pixels.clear();
    if (!CheckBlock("Texture::GetPixels32", in_w, in_h)) return false;
    // Pixels of the block that lie outside the texture keep this default value.
    out_pixels.assign(static_cast<std::size_t>(in_w) * in_h, Color32{});
    const bool alpha = m_format == TextureFormat::RGBA8;
    return ReadBlock("Texture::GetPixels32", in_x, in_y, in_w, in_h, [&](std::size_t in_index, const uint8_t* in_p) {
        out_pixels[in_index] = {in_p[0], in_p[1], in_p[2], alpha ? in_p[3] : uint8_t(255)};
    });
}

bool Texture::GetPixels(int in_x, int in_y, int in_w, int in_h, std::vector<glm::vec4>& out_pixels) const {
    out_pixels.clear();
    if (!CheckBlock("Texture::GetPixels", in_w, in_h)) return false;
    out_pixels.assign(static_cast<std::size_t>(in_w) * in_h, glm::vec4(0.0f));
    const bool alpha = m_format == TextureFormat::RGBA8;
    constexpr float k_scale = 1.0f / 255.0f;
    return ReadBlock("Texture::GetPixels", in_x, in_y, in_w, in_h, [&](std::size_t in_index, const uint8_t* in_p) {
        out_pixels[in_index] = glm::vec4(in_p[0] * k_scale, in_p[1] * k_scale, in_p[2] * k_scale,
                                         alpha ? in_p[3] * k_scale : 1.0f);
    });
}

std::vector<Color32> Texture::GetPixels32() const {
    std::vector<Color32> pixels;
    // When the texture is not readable the vector stays empty, so callers should check its size
    // before indexing.
    GetPixels32(0, 0, m_width, m_height, pixels);
    return pixels;
}

Color32 Texture::GetPixel32(int in_x, int in_y) const {
    if (!CheckReadable("Texture::GetPixel32")) return {};
    // Coordinates outside the texture read the nearest edge pixel.
    in_x = std::clamp(in_x, 0, m_width - 1);
    in_y = std::clamp(in_y, 0, m_height - 1);
    const uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(in_y) * m_width + in_x) * GetChannels();
    return {p[0], p[1], p[2], m_format == TextureFormat::RGBA8 ? p[3] : uint8_t(255)};
}

glm::vec4 Texture::GetPixelNormalised(float in_u, float in_v) const {
    // floor rather than a plain cast, which rounds towards zero: -0.5 must become column -1, not
    // 0. At a width of 8, u = 0.25 gives column 2 and u = 1 gives 8, one past the last column.
    return GetPixel(static_cast<int>(std::floor(in_u * m_width)), static_cast<int>(std::floor(in_v * m_height)));
}

bool Texture::SetPixels32(int in_x, int in_y, int in_w, int in_h, std::span<const Color32> in_pixels) {
    const bool alpha = m_format == TextureFormat::RGBA8;
    return WriteBlock("Texture::SetPixels32", in_x, in_y, in_w, in_h, in_pixels.size(),
                      [&](std::size_t in_index, uint8_t* out_p) {
                          const Color32 c = in_pixels[in_index];
                          out_p[0] = c.r;
                          out_p[1] = c.g;
                          out_p[2] = c.b;
                          // A format without alpha has no fourth byte; writing it would overwrite
                          // the red of the next pixel.
                          if (alpha) out_p[3] = c.a;
                      });
}

bool Texture::SetPixels(int in_x, int in_y, int in_w, int in_h, std::span<const glm::vec4> in_pixels) {
    const bool alpha = m_format == TextureFormat::RGBA8;
    return WriteBlock("Texture::SetPixels", in_x, in_y, in_w, in_h, in_pixels.size(),
                      [&](std::size_t in_index, uint8_t* out_p) {
                          const glm::vec4& c = in_pixels[in_index];
                          out_p[0] = ToByte(c.r);
                          out_p[1] = ToByte(c.g);
                          out_p[2] = ToByte(c.b);
                          if (alpha) out_p[3] = ToByte(c.a);
                      });
}

bool Texture::Fill(Color32 in_colour) {
    if (!CheckReadable("Texture::Fill")) return false;
    const uint8_t bytes[4] = {in_colour.r, in_colour.g, in_colour.b, in_colour.a};
    const int channels = GetChannels();
    // Copies only as many bytes as the format has channels, so alpha is dropped for RGB.
    for (std::size_t i = 0; i < m_pixels.size(); i += channels) std::memcpy(&m_pixels[i], bytes, channels);
    MarkAllRows();
    return true;
}

bool Texture::LoadRawData(std::span<const uint8_t> in_bytes) {
    if (!CheckReadable("Texture::LoadRawData")) return false;
    // The bytes must match the current size and format exactly, tightly packed; nothing is
    // converted or partly written.
    if (in_bytes.size() != m_pixels.size()) {
        Log::Error("Texture::LoadRawData", "texture '{}' holds {} bytes, given {}; nothing written", m_name,
                   m_pixels.size(), in_bytes.size());
        return false;
    }
    std::copy(in_bytes.begin(), in_bytes.end(), m_pixels.begin());
    MarkAllRows();
    return true;
}

bool Texture::AdoptPixels(int in_width, int in_height, std::vector<uint8_t>&& in_pixels) {
    // Unlike the writers, this accepts a texture whose CPU copy was freed and makes it readable
    // again. Only a destroyed one is refused.
    if (m_destroyed) return CheckReadable("Texture::AdoptPixels");
    const std::size_t expected = ValidSize(in_width, in_height)
                                     ? static_cast<std::size_t>(in_width) * in_height * GetChannels()
                                     : 0;
    // Zero marks an invalid size and is tested on its own, because an empty vector would otherwise
    // match it. The checks come before any member changes, so a failure leaves the texture as it
    // was.
    if (expected == 0 || in_pixels.size() != expected) {
        Log::Error("Texture::AdoptPixels", "{} bytes do not make a {}x{} texture '{}'; texture kept", in_pixels.size(),
                   in_width, in_height, m_name);
        return false;
    }
    m_width = in_width;
    m_height = in_height;
    m_pixels = std::move(in_pixels);
    // The flags need one entry per row before MarkAllRows, which fills the existing entries and
    // does not resize. An upload that freed the pixels left this vector empty.
    m_dirtyRows.assign(static_cast<std::size_t>(in_height), 0);
    m_readable = true;
    m_freeAfterUpload = false;
    MarkAllRows();
    return true;
}

bool Texture::Resize(int in_width, int in_height) { return Resize(in_width, in_height, m_format); }

bool Texture::Resize(int in_width, int in_height, TextureFormat in_format) {
    if (m_destroyed) return CheckReadable("Texture::Resize");
    if (!ValidSize(in_width, in_height)) {
        Log::Error("Texture::Resize", "size {}x{} for texture '{}' is outside 1..{}; size kept", in_width, in_height,
                   m_name, k_maxSide);
        return false;
    }
    m_width = in_width;
    m_height = in_height;
    m_format = in_format;
    // The old picture is not kept or scaled; every byte becomes zero.
    m_pixels.assign(static_cast<std::size_t>(in_width) * in_height * GetChannels(), 0);
    m_dirtyRows.assign(static_cast<std::size_t>(in_height), 0);
    m_readable = true;
    m_freeAfterUpload = false;
    MarkAllRows();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Uploads

void Texture::MarkRows(int in_first, int in_last, int in_x0, int in_x1) {
    // No pending rows means the stored column range is stale, so it starts afresh instead of
    // growing. One range serves all rows: after marking columns 2 to 5 in row 1 and 20 to 30 in
    // row 9, both rows upload columns 2 to 30.
    m_dirtyX0 = m_pendingRows == 0 ? in_x0 : std::min(m_dirtyX0, in_x0);
    m_dirtyX1 = m_pendingRows == 0 ? in_x1 : std::max(m_dirtyX1, in_x1);
    for (int row = in_first; row <= in_last; ++row) {
        // Counts a row only when it turns dirty, so overlapping writes do not inflate
        // m_pendingRows.
        if (m_dirtyRows[row] == 0) {
            m_dirtyRows[row] = 1;
            ++m_pendingRows;
        }
    }
}

void Texture::MarkAllRows() {
    std::fill(m_dirtyRows.begin(), m_dirtyRows.end(), uint8_t(1));
    m_pendingRows = m_height;
    m_dirtyX0 = 0;
    m_dirtyX1 = m_width;
}

void Texture::Apply(bool in_makeNoLongerReadable) {
    // A texture waiting to be freed is no longer readable but still holds its pixels, so a
    // repeated Apply is accepted.
    if (!m_readable && !m_freeAfterUpload) {
        Log::Error("Texture::Apply", "texture '{}' is {}; nothing to upload", m_name,
                   m_destroyed ? "destroyed" : "no longer readable");
        return;
    }
    m_applyPending = true;
    if (in_makeNoLongerReadable) {
        // Access is refused from now on, though the bytes stay until Upload has sent them.
        m_readable = false;
        m_freeAfterUpload = true;
    }
    if (HasGLContext()) Upload();
}

unsigned Texture::GetGLTexture() {
    if (m_destroyed || !HasGLContext()) return 0;
    // The first use uploads even without Apply. Later edits stay invisible to GL until Apply sets
    // the pending flag. This call may change the GL_TEXTURE_2D binding of the active unit.
    if ((m_glTexture == 0 || m_applyPending) && !m_pixels.empty()) Upload();
    if (m_samplingDirty && m_glTexture != 0) ApplySampling();
    return m_glTexture;
}

void Texture::Upload() {
    const GLenum format = m_format == TextureFormat::RGBA8 ? GL_RGBA : GL_RGB;
    // Rows are tightly packed. An RGB row 5 pixels wide takes 15 bytes, and the default alignment
    // of 4 would make GL step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (m_glTexture == 0) {
        glGenTextures(1, &m_glTexture);
        m_samplingDirty = true;
    }
    glBindTexture(GL_TEXTURE_2D, m_glTexture);
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * GetChannels();
    // A size other than the one last uploaded needs new storage, so the whole image is sent
    // whatever is marked dirty.
    if (m_glWidth != m_width || m_glHeight != m_height) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), m_width, m_height, 0, format, GL_UNSIGNED_BYTE,
                     m_pixels.data());
        m_glWidth = m_width;
        m_glHeight = m_height;
        m_uploadedRows += m_height;
    } else {
        // One call for each run of changed rows, over the columns that changed.
        const int x0 = std::clamp(m_dirtyX0, 0, m_width);
        const int width = std::clamp(m_dirtyX1, x0, m_width) - x0;
        // Only width pixels of each row are sent, but rows in memory lie m_width pixels apart;
        // this gives GL the right step.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, m_width);
        for (int row = 0; row < m_height && width > 0;) {
            if (m_dirtyRows[row] == 0) {
                ++row;
                continue;
            }
            int end = row;
            while (end < m_height && m_dirtyRows[end] != 0) ++end;
            // Dirty rows 3, 4, 5 and 9 take two calls, one of three rows and one of a single row.
            glTexSubImage2D(GL_TEXTURE_2D, 0, x0, row, width, end - row, format, GL_UNSIGNED_BYTE,
                            m_pixels.data() + rowBytes * row + static_cast<std::size_t>(x0) * GetChannels());
            m_uploadedRows += end - row;
            row = end;
        }
        // This is context-wide state; left set, it would make later uploads of other images step
        // by the wrong row length.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    std::fill(m_dirtyRows.begin(), m_dirtyRows.end(), uint8_t(0));
    m_pendingRows = 0;
    m_applyPending = false;
    // The smaller levels no longer match the new base image. They are rebuilt now only for
    // trilinear filtering; otherwise the cleared flag lets ApplySampling build them if the filter
    // changes later.
    m_hasMipmaps = false;
    if (m_filter == FilterMode::TRILINEAR) {
        glGenerateMipmap(GL_TEXTURE_2D);
        m_hasMipmaps = true;
    }
    // Must follow every read of m_pixels and the reset of m_dirtyRows above, as both are released
    // here.
    if (m_freeAfterUpload) {
        m_freeAfterUpload = false;
        std::vector<uint8_t>().swap(m_pixels);  // "= {}" would keep the capacity
        std::vector<uint8_t>().swap(m_dirtyRows);
    }
    if (m_samplingDirty) ApplySampling();
}

void Texture::ApplySampling() {
    glBindTexture(GL_TEXTURE_2D, m_glTexture);
    const GLint filter = m_filter == FilterMode::POINT ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = m_wrap == WrapMode::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // A mipmapping filter needs the full chain of levels; without it the texture is incomplete and
    // samples as black.
    if (m_filter == FilterMode::TRILINEAR && !m_hasMipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        m_hasMipmaps = true;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_filter == FilterMode::TRILINEAR ? GL_LINEAR_MIPMAP_LINEAR : filter);
    // Magnification has no mipmap modes, so trilinear uses GL_LINEAR here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    m_samplingDirty = false;
}

// ---------------------------------------------------------------------------------------------
// PNG, JPEG and life

bool Texture::LoadImage(std::span<const uint8_t> in_image, bool in_makeNoLongerReadable) {
    if (m_destroyed) return CheckReadable("Texture::LoadImage");
    // The image is decoded to the channel count of this texture, so its format stays and the byte
    // count fits AdoptPixels.
    std::optional<PngImage> image = IsJpeg(in_image) ? DecodeJpeg(in_image, GetChannels()) : DecodePng(in_image, GetChannels());
    // A failed decode or a refused size leaves the previous pixels in place.
    if (!image || !AdoptPixels(image->m_width, image->m_height, std::move(image->m_pixels))) return false;
    Apply(in_makeNoLongerReadable);
    return true;
}

std::vector<uint8_t> Texture::EncodeToPNG(int in_zlibLevel) const {
    if (!CheckReadable("Texture::EncodeToPNG")) return {};
    // Encodes the CPU copy, so edits that have not been applied yet are included.
    return EncodePng(m_width, m_height, GetChannels(), m_pixels, in_zlibLevel);
}

void Texture::Destroy() {
    if (m_glTexture != 0 && HasGLContext()) glDeleteTextures(1, &m_glTexture);
    // Cleared even when no context allowed the deletion, so neither a second Destroy nor the
    // destructor deletes the name again.
    m_glTexture = 0;
    m_glWidth = m_glHeight = 0;
    std::vector<uint8_t>().swap(m_pixels);  // "= {}" would keep the capacity
    std::vector<uint8_t>().swap(m_dirtyRows);
    m_pendingRows = 0;
    m_readable = false;
    m_freeAfterUpload = false;
    m_applyPending = false;
    m_destroyed = true;
}

// ---------------------------------------------------------------------------------------------
// Resources

std::shared_ptr<Texture> ResourceType<Texture>::Load(const std::filesystem::path& in_file, Resources&) {
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(in_file);
    if (!bytes) {
        Log::Error("Resources::Load", "cannot read '{}'", in_file.string());
        return nullptr;
    }
    // The 1x1 size is a placeholder that LoadImage replaces with the size of the decoded image.
    auto texture = std::make_shared<Texture>(1, 1);
    // True gives up the CPU copy once uploaded; without a GL context the pixels stay until the
    // first GetGLTexture that has one.
    if (!texture->LoadImage(*bytes, true)) {
        Log::Error("Resources::Load", "'{}' is not a readable PNG or JPEG; texture treated as missing", in_file.string());
        return nullptr;
    }
    texture->SetName(in_file.stem().string());
    // EnsureReadable needs this path to decode the pixels again after they were freed.
    texture->m_sourceFile = in_file;
    return texture;
}

} // namespace engine
