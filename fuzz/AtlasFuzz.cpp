// The atlas text parser: whatever it accepts must write back to text it reads again as the
// same atlas.

#include "FuzzSupport.h"

#include "engine/render/AtlasFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, std::size_t in_size) {
    std::string error;
    const std::optional<engine::AtlasData> atlas = engine::ParseAtlas(fuzz::AsText(in_data, in_size), error);
    if (!atlas) return 0;
    const std::string written = engine::WriteAtlas(*atlas);
    const std::optional<engine::AtlasData> again = engine::ParseAtlas(written, error);
    if (!again || engine::WriteAtlas(*again) != written) std::abort();
    return 0;
}
