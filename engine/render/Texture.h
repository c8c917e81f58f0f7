#pragma once
// A 2D texture with a CPU copy of its pixels and a GPU copy for drawing. Pixels are RGBA8 or
// RGB24; row 0 is the bottom row and every block is row-major, lowest row first. Writes change
// the CPU copy and remember which rows changed; Apply uploads only those rows. The GPU side is
// made lazily (at Apply with a current GL context, or when a renderer first binds the texture),
// so everything on the CPU side works without GL. Blocks are clipped to the texture; a block
// that leaves it is logged. After Apply(true) or Destroy the CPU copy is gone and reads answer
// empty (logged). Textures loaded through Resources keep only their GPU copy: code that reads or
// copies their pixels asks EnsureReadable first (reading one without it asserts in debug builds).
// Shared through std::shared_ptr (Resources, materials, sprites). Main thread.

#include "engine/render/Color.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

template <class T> struct ResourceType;

enum class TextureFormat { RGBA8, RGB24 };
// TRILINEAR samples mipmaps (made on upload): art drawn smaller than its pixels stays smooth.
enum class FilterMode { POINT, BILINEAR, TRILINEAR };
enum class WrapMode { CLAMP, REPEAT };

class Texture {
public:
    Texture(int in_width, int in_height, TextureFormat in_format = TextureFormat::RGBA8);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string in_name) { m_name = std::move(in_name); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    TextureFormat GetFormat() const { return m_format; }
    int GetChannels() const { return m_format == TextureFormat::RGBA8 ? 4 : 3; }
    // The CPU copy exists (not freed by Apply(true) or Destroy).
    bool IsReadable() const { return m_readable; }
    bool IsDestroyed() const { return m_destroyed; }
    // Brings the CPU copy back for a texture loaded from a file whose copy was dropped after its
    // upload (the file is decoded again), and keeps it from then on. True when readable after.
    bool EnsureReadable();

    FilterMode GetFilterMode() const { return m_filter; }
    void SetFilterMode(FilterMode in_filter);
    WrapMode GetWrapMode() const { return m_wrap; }
    void SetWrapMode(WrapMode in_wrap);

    // --- Reads. A block has in_w x in_h entries; entries outside the texture read transparent.
    // Answer false (out_ cleared) when the texture is not readable.
    bool GetPixels32(int in_x, int in_y, int in_w, int in_h, std::vector<Color32>& out_pixels) const;
    bool GetPixels(int in_x, int in_y, int in_w, int in_h, std::vector<glm::vec4>& out_pixels) const;
    std::vector<Color32> GetPixels32() const;  // the whole texture; empty when not readable
    Color32 GetPixel32(int in_x, int in_y) const;
    glm::vec4 GetPixel(int in_x, int in_y) const { return ToColor(GetPixel32(in_x, in_y)); }
    // Normalised coordinates, nearest pixel (clamped to the edge).
    glm::vec4 GetPixelNormalised(float in_u, float in_v) const;
    // The CPU copy itself (GetChannels() bytes a pixel, bottom row first); valid until the next
    // Resize, LoadImage, Apply(true) or Destroy. Empty when not readable.
    std::span<const uint8_t> GetRawData() const { return m_pixels; }

    // --- Writes. in_pixels holds in_w x in_h entries; the part outside the texture is dropped.
    // Answer false when nothing could be written (not readable, wrong entry count).
    bool SetPixels32(int in_x, int in_y, int in_w, int in_h, std::span<const Color32> in_pixels);
    bool SetPixels(int in_x, int in_y, int in_w, int in_h, std::span<const glm::vec4> in_pixels);
    bool SetPixels32(std::span<const Color32> in_pixels) { return SetPixels32(0, 0, m_width, m_height, in_pixels); }
    bool SetPixel32(int in_x, int in_y, Color32 in_colour) { return SetPixels32(in_x, in_y, 1, 1, {&in_colour, 1}); }
    bool SetPixel(int in_x, int in_y, const glm::vec4& in_colour) { return SetPixel32(in_x, in_y, ToColor32(in_colour)); }
    // Every pixel becomes in_colour.
    bool Fill(Color32 in_colour);
    // Raw bytes in the texture's own layout (GetChannels() a pixel), the whole texture.
    bool LoadRawData(std::span<const uint8_t> in_bytes);
    // Takes over in_pixels (in_width x in_height in the texture's own layout) as the new CPU copy
    // without copying it; readable afterwards. False, texture unchanged, on a bad size or count.
    bool AdoptPixels(int in_width, int in_height, std::vector<uint8_t>&& in_pixels);

    // New size (and format); the pixels become transparent black. False for a size below 1 or
    // above 16384, or when the texture is not readable.
    bool Resize(int in_width, int in_height);
    bool Resize(int in_width, int in_height, TextureFormat in_format);

    // Sends the rows changed since the last upload to the GPU (all of them the first time).
    // With in_makeNoLongerReadable the CPU copy is freed once uploaded.
    void Apply(bool in_makeNoLongerReadable = false);
    // Rows waiting for the next upload.
    int GetPendingRowCount() const { return m_pendingRows; }
    // Rows sent to the GPU since the texture was made (for tests and benchmarks).
    int64_t GetUploadedRowCount() const { return m_uploadedRows; }

    // --- PNG and JPEG
    // Decodes a PNG or JPEG (told apart by their first bytes) into this texture, taking its size
    // and keeping this texture's format. A failed decode leaves the texture as it was and
    // answers false.
    bool LoadImage(std::span<const uint8_t> in_image, bool in_makeNoLongerReadable = false);
    // The pixels as PNG at a zlib level (engine/render/Png.h); empty when not readable.
    std::vector<uint8_t> EncodeToPNG(int in_zlibLevel = 6) const;

    // Frees the GPU and CPU copies; the texture stays an empty shell that draws nothing.
    void Destroy();

    // The GL texture name for drawing, uploading pending applied rows first. 0 when destroyed
    // or when no GL context is current. Used by renderers.
    unsigned GetGLTexture();

private:
    friend struct ResourceType<Texture>;

    bool CheckReadable(const char* in_where) const;
    bool CheckBlock(const char* in_where, int in_w, int in_h) const;
    // Clips a block to the texture; logs when it had to. False when nothing is left.
    bool Clip(const char* in_where, int in_x, int in_y, int in_w, int in_h, int& out_x0, int& out_y0, int& out_x1,
              int& out_y1) const;
    template <class Read> bool ReadBlock(const char* in_where, int in_x, int in_y, int in_w, int in_h, Read in_read) const;
    template <class Write> bool WriteBlock(const char* in_where, int in_x, int in_y, int in_w, int in_h,
                                           std::size_t in_count, Write in_write);
    // Rows in_first..in_last changed in columns [in_x0, in_x1).
    void MarkRows(int in_first, int in_last, int in_x0, int in_x1);
    void MarkAllRows();
    void Upload();
    void ApplySampling();

    std::string m_name;
    std::filesystem::path m_sourceFile;  // the file a packaged texture was loaded from
    int m_width = 0;
    int m_height = 0;
    TextureFormat m_format = TextureFormat::RGBA8;
    FilterMode m_filter = FilterMode::BILINEAR;
    WrapMode m_wrap = WrapMode::CLAMP;
    std::vector<uint8_t> m_pixels;
    std::vector<uint8_t> m_dirtyRows;  // one flag a row
    int m_pendingRows = 0;
    int m_dirtyX0 = 0;                 // columns [m_dirtyX0, m_dirtyX1) of the pending rows changed
    int m_dirtyX1 = 0;
    int64_t m_uploadedRows = 0;
    unsigned m_glTexture = 0;
    int m_glWidth = 0;                 // size of the GL storage (0: not made yet)
    int m_glHeight = 0;
    bool m_readable = true;
    bool m_freeAfterUpload = false;    // Apply(true) asked before a GL context existed
    bool m_applyPending = false;       // Apply asked; the GL side has not caught up yet
    bool m_samplingDirty = true;
    bool m_hasMipmaps = false;         // made from the pixels now on the GL side
    bool m_destroyed = false;
};

} // namespace engine

// Textures load through Resources from ".png", ".jpg" or ".jpeg" files ("UIAtlas/Icons"), their
// CPU copy freed once uploaded (see EnsureReadable).
#include <array>
#include <memory>
#include <string_view>

namespace engine {
class Resources;
template <> struct ResourceType<Texture> {
    static constexpr std::array<std::string_view, 3> k_extensions{".png", ".jpg", ".jpeg"};
    static std::shared_ptr<Texture> Load(const std::filesystem::path& in_file, Resources& in_resources);
};
} // namespace engine
