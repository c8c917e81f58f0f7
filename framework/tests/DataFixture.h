#pragma once
// A test world whose "GlobalDirector" template carries the framework's own global director, and
// helpers that write packaged UI atlases and images into its data tree.

#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {

class DataTest : public ::testing::Test {
protected:
    DataTest() {
        RegisterFrameworkComponents(m_test->GetComponentRegistry());
        m_test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    }

    // A 2 x 2 image.
    void WriteImage(const std::string& in_path) {
        const std::vector<uint8_t> pixels(2 * 2 * 4, 200);
        const std::vector<uint8_t> png = engine::EncodePng(2, 2, 4, pixels);
        m_test.WriteData(in_path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    }
    // "UIAtlas/<in_name>.atlas" with one page and a 1 x 1 region per sprite name.
    void WriteAtlas(const std::string& in_name, const std::vector<std::string>& in_sprites) {
        std::string text = in_name + ".png\nsize: 2, 2\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
        for (const std::string& sprite : in_sprites) {
            text += sprite + "\n  rotate: false\n  xy: 0, 0\n  size: 1, 1\n  orig: 1, 1\n  offset: 0, 0\n  index: -1\n";
        }
        WriteImage("UIAtlas/" + in_name + ".png");
        m_test.WriteData("UIAtlas/" + in_name + ".atlas", text);
    }

    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_test{0.0};
};

} // namespace game::testing
