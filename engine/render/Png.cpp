#include "engine/render/Png.h"

#include "engine/core/Log.h"

#include <png.h>

#include <cstring>

namespace engine {
namespace {

constexpr int k_maxSide = 16384;

} // namespace

std::optional<PngImage> DecodePng(std::span<const uint8_t> in_bytes, int in_channels) {
    if (in_channels != 3 && in_channels != 4) {
        Log::Error("DecodePng", "{} channels asked; only 3 or 4 can be decoded", in_channels);
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (in_bytes.empty() || png_image_begin_read_from_memory(&image, in_bytes.data(), in_bytes.size()) == 0) {
        Log::Warning("DecodePng", "{} bytes are not a readable PNG ({}); image skipped", in_bytes.size(),
                     image.message[0] != '\0' ? image.message : "empty");
        png_image_free(&image);
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > k_maxSide || image.height > k_maxSide) {
        Log::Warning("DecodePng", "PNG of {}x{} pixels is outside 1..{}; image skipped", image.width, image.height,
                     k_maxSide);
        png_image_free(&image);
        return std::nullopt;
    }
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
    return result;
}

std::vector<uint8_t> EncodePng(int in_width, int in_height, int in_channels, std::span<const uint8_t> in_pixels) {
    const std::size_t expected = static_cast<std::size_t>(in_width) * static_cast<std::size_t>(in_height) *
                                 static_cast<std::size_t>(in_channels);
    if (in_width <= 0 || in_height <= 0 || (in_channels != 3 && in_channels != 4) || in_pixels.size() != expected) {
        Log::Error("EncodePng", "cannot encode {}x{}x{} from {} bytes; nothing written", in_width, in_height,
                   in_channels, in_pixels.size());
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(in_width);
    image.height = static_cast<png_uint_32>(in_height);
    image.format = in_channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, in_pixels.data(), stride, nullptr) == 0) {
        Log::Error("EncodePng", "libpng cannot size the image ({})", image.message);
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, in_pixels.data(), stride, nullptr) == 0) {
        Log::Error("EncodePng", "libpng cannot encode the image ({})", image.message);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

} // namespace engine
