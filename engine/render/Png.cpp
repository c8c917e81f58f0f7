/*
 * Converts between PNG bytes and bottom-row-first pixel blocks. Decoding goes through libpng's
 * simplified API and checks the header's size before allocating. Encoding validates its input,
 * then splits by level: low levels build the PNG chunks by hand around a libdeflate stream, higher
 * ones run libpng with its output appended to a vector. Failures are logged and come back as an
 * empty result, never as partial data.
 */
#include "engine/render/Png.h"

#include "engine/core/Log.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Refused before any pixel is allocated: a header can claim any size its data cannot fill.
constexpr png_uint_32 k_maxSide = 8192;
// 16,777,216 pixels, or 64 MiB at four channels. An 8192x2048 image passes; 8192x4096 does not,
// although each side is within k_maxSide.
constexpr png_uint_32 k_maxPixels = 4096 * 4096;

} // namespace

std::optional<PngImage> DecodePng(std::span<const uint8_t> in_bytes, int in_channels) {
    if (in_channels != 3 && in_channels != 4) {
        Log::Error("DecodePng", "{} channels asked; only 3 or 4 can be decoded", in_channels);
        return std::nullopt;
    }
    png_image image;
    // libpng needs the struct zeroed and its version set before the first call. Zeroing also lets
    // png_image_free run when empty input means that libpng never filled it.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (in_bytes.empty() || png_image_begin_read_from_memory(&image, in_bytes.data(), in_bytes.size()) == 0) {
        Log::Warning("DecodePng", "{} bytes are not a readable PNG ({}); image skipped", in_bytes.size(),
                     image.message[0] != '\0' ? image.message : "empty");
        png_image_free(&image);
        return std::nullopt;
    }
    // Only the header has been read so far, so an oversized image is turned away before its pixel
    // block is allocated.
    if (image.width == 0 || image.height == 0 || image.width > k_maxSide || image.height > k_maxSide ||
        static_cast<uint64_t>(image.width) * image.height > k_maxPixels) {
        Log::Warning("DecodePng", "PNG of {}x{} pixels is outside 1..{} a side or {} in all; image skipped",
                     image.width, image.height, k_maxSide, k_maxPixels);
        png_image_free(&image);
        return std::nullopt;
    }
    // The format must be set before the size and stride macros below, which derive the channel
    // count from it: a 5x2 RGB image has a stride of 15 and a size of 30 bytes.
    image.format = in_channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    PngImage result;
    result.m_width = static_cast<int>(image.width);
    result.m_height = static_cast<int>(image.height);
    result.m_channels = in_channels;
    result.m_pixels.resize(PNG_IMAGE_SIZE(image));
    const png_int_32 stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // A negative stride makes libpng write the first (top) file row last: bottom row first.
    if (png_image_finish_read(&image, nullptr, result.m_pixels.data(), -stride, nullptr) == 0) {
        Log::Warning("DecodePng", "PNG data is damaged ({}); image skipped", image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // png_image_finish_read releases the decoder state itself, so this path needs no
    // png_image_free.
    return result;
}

namespace {

// libpng calls this with successive pieces of the file; the io pointer is the vector given to
// png_set_write_fn.
void WriteToVector(png_structp io_png, png_bytep in_data, png_size_t in_length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(io_png));
    bytes->insert(bytes->end(), in_data, in_data + in_length);
}
void FlushNothing(png_structp) {}
// libpng requires an error handler not to return, so this jumps to the setjmp in RunEncoder. The
// jump skips C++ destructors on its way.
[[noreturn]] void FailEncode(png_structp io_png, png_const_charp in_message) {
    Log::Error("EncodePng", "libpng cannot encode the image ({})", in_message);
    png_longjmp(io_png, 1);
}
void WarnEncode(png_structp, png_const_charp in_message) { Log::Warning("EncodePng", "libpng: {}", in_message); }

// Borrowed pointers and plain numbers, with nothing to destroy. The output vector and the row
// table belong to EncodePng and must outlive RunEncoder.
struct EncodeJob {
    std::vector<uint8_t>* m_bytes;
    png_bytep* m_rows;
    png_uint_32 m_width;
    png_uint_32 m_height;
    int m_colorType;
    int m_level;
};

// The libpng calls alone: a libpng error jumps back here, and nothing below needs unwinding.
bool RunEncoder(png_structp io_png, png_infop io_info, const EncodeJob& in_job) {
    // setjmp returns 0 when first called and 1 when FailEncode jumps back. It must come before the
    // other libpng calls, so that their errors have a place to land.
    if (setjmp(png_jmpbuf(io_png)) != 0) return false;
    png_set_write_fn(io_png, in_job.m_bytes, WriteToVector, FlushNothing);
    png_set_IHDR(io_png, io_info, in_job.m_width, in_job.m_height, 8, in_job.m_colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(io_png, in_job.m_level);
    png_write_info(io_png, io_info);
    png_write_image(io_png, in_job.m_rows);
    png_write_end(io_png, nullptr);
    return true;
}

} // namespace

namespace {

void AppendBigEndian(std::vector<uint8_t>& io_bytes, uint32_t in_value) {
    io_bytes.insert(io_bytes.end(), {uint8_t(in_value >> 24), uint8_t(in_value >> 16), uint8_t(in_value >> 8), uint8_t(in_value)});
}

// A chunk: length, type, data, CRC of type and data.
void AppendChunk(std::vector<uint8_t>& io_bytes, const char (&in_type)[5], std::span<const uint8_t> in_data) {
    AppendBigEndian(io_bytes, static_cast<uint32_t>(in_data.size()));
    // An index, not a pointer, since the inserts below may move the vector's storage.
    const std::size_t typeAt = io_bytes.size();
    // The array type of in_type counts the terminating zero; only the four letters are written.
    io_bytes.insert(io_bytes.end(), in_type, in_type + 4);
    io_bytes.insert(io_bytes.end(), in_data.begin(), in_data.end());
    // The length field is left out of the CRC, which starts at the type.
    AppendBigEndian(io_bytes, libdeflate_crc32(0, io_bytes.data() + typeAt, 4 + in_data.size()));
}

// Fast levels: every row filtered "up" and the stream deflated in one call by libdeflate, which
// is several times quicker than zlib at its fastest level and compresses as well.
std::vector<uint8_t> EncodeFast(int in_width, int in_height, int in_channels, std::span<const uint8_t> in_pixels,
                                int in_level) {
    const std::size_t stride = static_cast<std::size_t>(in_width) * static_cast<std::size_t>(in_channels);
    // Each row gets one extra byte in front for its filter type: 5 RGB pixels take 16 bytes.
    std::vector<uint8_t> filtered((stride + 1) * static_cast<std::size_t>(in_height));
    for (int y = 0; y < in_height; ++y) {
        // PNG stores the top row first; our blocks start at the bottom.
        const uint8_t* row = in_pixels.data() + static_cast<std::size_t>(in_height - 1 - y) * stride;
        uint8_t* out = filtered.data() + static_cast<std::size_t>(y) * (stride + 1);
        // The first row written is the last one in memory, so row + stride would point past the
        // end of the pixels.
        if (y == 0) {
            out[0] = 0;  // none: nothing above
            std::copy(row, row + stride, out + 1);
            continue;
        }
        const uint8_t* above = row + stride;  // the row drawn above is the next one up in memory
        out[0] = 2;                           // up
        // Differences wrap modulo 256, and the decoder's addition wraps back: 10 below 250 is
        // stored as 16, and 16 + 250 gives 10 again.
        for (std::size_t i = 0; i < stride; ++i) out[i + 1] = static_cast<uint8_t>(row[i] - above[i]);
    }
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(std::clamp(in_level, 0, 12));
    if (compressor == nullptr) {
        Log::Error("EncodePng", "cannot start the compressor; nothing written");
        return {};
    }
    // The bound is the worst case for this input size, so the stream fits even when the pixels do
    // not compress.
    std::vector<uint8_t> stream(libdeflate_zlib_compress_bound(compressor, filtered.size()));
    const std::size_t streamSize =
        libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), stream.data(), stream.size());
    libdeflate_free_compressor(compressor);
    if (streamSize == 0) {
        Log::Error("EncodePng", "cannot compress the image; nothing written");
        return {};
    }
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature and the three chunks add 57 bytes to the stream (8 + 25 + 12 + 12), so 64
    // spare bytes avoid a reallocation.
    bytes.reserve(streamSize + 64);
    std::vector<uint8_t> header;
    AppendBigEndian(header, static_cast<uint32_t>(in_width));
    AppendBigEndian(header, static_cast<uint32_t>(in_height));
    // Together with the two sizes this makes the 13 bytes of IHDR. The last three are the
    // compression method, the filter method and no interlacing.
    header.insert(header.end(), {8, uint8_t(in_channels == 4 ? 6 : 2), 0, 0, 0});  // 8 bits, RGBA or RGB
    AppendChunk(bytes, "IHDR", header);
    AppendChunk(bytes, "IDAT", std::span(stream).first(streamSize));
    AppendChunk(bytes, "IEND", {});
    return bytes;
}

} // namespace

std::vector<uint8_t> EncodePng(int in_width, int in_height, int in_channels, std::span<const uint8_t> in_pixels,
                               int in_zlibLevel) {
    const std::size_t expected = static_cast<std::size_t>(in_width) * static_cast<std::size_t>(in_height) *
                                 static_cast<std::size_t>(in_channels);
    // The size must match exactly, because both encoders index rows from the dimensions alone
    // without further checks.
    if (in_width <= 0 || in_height <= 0 || (in_channels != 3 && in_channels != 4) || in_pixels.size() != expected) {
        Log::Error("EncodePng", "cannot encode {}x{}x{} from {} bytes; nothing written", in_width, in_height,
                   in_channels, in_pixels.size());
        return {};
    }
    // Levels below 0 also go this way and are clamped to 0 there.
    if (in_zlibLevel <= k_fastPngLevel) return EncodeFast(in_width, in_height, in_channels, in_pixels, in_zlibLevel);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailEncode, WarnEncode);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        Log::Error("EncodePng", "libpng cannot start an encoder; nothing written");
        // Also reached when only the info struct failed, so the write struct still has to be
        // released.
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<uint8_t> bytes;
    // A starting guess; WriteToVector grows the vector if the file is larger.
    bytes.reserve(expected / 4);
    // PNG stores the top row first; our blocks start at the bottom.
    const std::size_t stride = static_cast<std::size_t>(in_width) * static_cast<std::size_t>(in_channels);
    std::vector<png_bytep> rows(static_cast<std::size_t>(in_height));
    for (int y = 0; y < in_height; ++y) {
        // libpng takes non-const row pointers but only reads through them when writing. With three
        // rows, rows[0] points at row 2 in memory.
        rows[y] = const_cast<png_bytep>(in_pixels.data() + static_cast<std::size_t>(in_height - 1 - y) * stride);
    }
    const EncodeJob job{&bytes, rows.data(), static_cast<png_uint_32>(in_width), static_cast<png_uint_32>(in_height),
                        in_channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, std::clamp(in_zlibLevel, 0, 9)};
    // A failed run may have appended part of a file; clearing it keeps empty as the one sign of
    // failure.
    if (!RunEncoder(png, info, job)) bytes.clear();
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace engine
