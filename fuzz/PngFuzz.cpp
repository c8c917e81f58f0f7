// PNG decoding, into both channel counts; a decoded image must encode again.

#include "FuzzSupport.h"

#include "engine/render/Png.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, std::size_t in_size) {
    // The comma expression silences the log and yields true; being a static initialiser, it runs
    // on the first input only.
    static const bool s_quiet = (fuzz::SilenceLog(), true);
    (void)s_quiet;
    const std::span<const uint8_t> bytes(in_data, in_size);
    for (const int channels : {4, 3}) {
        const std::optional<engine::PngImage> image = engine::DecodePng(bytes, channels);
        // Refusing the input is a valid outcome, not a failure.
        if (!image) continue;
        // The cast comes first so that the product is computed in size_t. A 2 by 3 image with 4
        // channels must hold 24 bytes.
        const std::size_t expected = static_cast<std::size_t>(image->m_width) * image->m_height * channels;
        if (image->m_pixels.size() != expected) std::abort();
        if (engine::EncodePng(image->m_width, image->m_height, channels, image->m_pixels, engine::k_fastPngLevel).empty()) {
            std::abort();
        }
    }
    return 0;
}
