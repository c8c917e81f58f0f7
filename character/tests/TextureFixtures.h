#pragma once
// Small fixtures for the texture engine's tests: patterned pixels, PNG files in the data tree
// and the save folder, and a texture service in a test world.

#include "character/texture/Colour.h"

#include "engine/render/Png.h"
#include "engine/testing/TestWorld.h"
#include "framework/data/RuntimeFileUtils.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {

// Pixel (x, y) of a patterned image: distinct channels for every position.
inline Colour32 PatternPixel(int in_x, int in_y, uint8_t in_tag = 0) {
    return {static_cast<uint8_t>(10 * in_x + in_tag), static_cast<uint8_t>(10 * in_y), in_tag, 255};
}

inline std::vector<Colour32> PatternPixels(int in_w, int in_h, uint8_t in_tag = 0) {
    std::vector<Colour32> pixels;
    for (int y = 0; y < in_h; ++y) {
        for (int x = 0; x < in_w; ++x) pixels.push_back(PatternPixel(x, y, in_tag));
    }
    return pixels;
}

inline std::string EncodePattern(int in_w, int in_h, uint8_t in_tag = 0) {
    const std::vector<Colour32> pixels = PatternPixels(in_w, in_h, in_tag);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    const std::vector<uint8_t> png = engine::EncodePng(in_w, in_h, 4, std::span(bytes, pixels.size() * 4));
    return std::string(png.begin(), png.end());
}

// A patterned PNG in the save folder, where persistent textures look for it.
inline void WriteSavedPattern(std::string_view in_path, int in_w, int in_h, uint8_t in_tag = 0) {
    RuntimeFileUtils::SaveToFile(EncodePattern(in_w, in_h, in_tag), in_path, RuntimeFileUtils::Location::PERSISTENT);
}

} // namespace game::testing

#include "character/CharacterInstall.h"
#include "character/texture/CustomisableTextureService.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

namespace game::testing {

// A test world whose global director runs the texture service.
class TextureServiceWorld {
public:
    TextureServiceWorld() {
        RegisterFrameworkComponents(m_test->GetComponentRegistry());
        InstallCharacter(m_test.GetWorld());
        m_test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    }
    // A new run over the same folders.
    void Restart() {
        m_test.Restart();
        RegisterFrameworkComponents(m_test->GetComponentRegistry());
        InstallCharacter(m_test.GetWorld());
    }
    CustomisableTextureService& Service() { return *GlobalDirector::Service<CustomisableTextureService>(); }
    engine::testing::TestWorld& World() { return m_test; }

private:
    engine::testing::TestWorld m_test;
};

} // namespace game::testing
