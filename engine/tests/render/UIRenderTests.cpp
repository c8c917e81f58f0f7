#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tests/render/GLFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <functional>

namespace engine::testing {
namespace {

constexpr Color32 k_red{255, 0, 0, 255};
constexpr Color32 k_black{0, 0, 0, 255};

// A file of the data tree the build writes.
std::optional<std::vector<uint8_t>> ReadPackaged(const std::filesystem::path& in_relative) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    return Files::ReadBytes(std::filesystem::path(data != nullptr ? data : "data") / in_relative);
}

// The font the build copies into the data tree.
std::shared_ptr<Font> LoadTestFont() {
    std::optional<std::vector<uint8_t>> bytes = ReadPackaged("Fonts/DejaVuSans.ttf");
    return bytes ? std::make_shared<Font>(std::move(*bytes)) : nullptr;
}

class UIRenderTests : public RenderTest {
protected:
    UIRenderTests() {
        m_canvas = &m_test->CreateObject("Canvas", nullptr, true);
        m_canvas->AddComponent<Canvas>();
    }
    SceneObject& AddRect(glm::vec2 in_anchor, glm::vec2 in_size, SceneObject* in_parent = nullptr) {
        SceneObject& object = m_test->CreateObject("Rect", in_parent != nullptr ? in_parent : m_canvas, true);
        auto& rect = static_cast<RectTransform&>(object.GetTransform());
        rect.SetAnchorMin(in_anchor);
        rect.SetAnchorMax(in_anchor);
        rect.SetPivot(in_anchor);
        rect.SetSizeDelta(in_size);
        return object;
    }
    SceneObject* m_canvas = nullptr;
};

TEST_F(UIRenderTests, ImagesAnchoredToEachCornerFollowTheScreen) {
    const glm::vec2 k_corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const glm::vec2& corner : k_corners) AddRect(corner, {20, 20}).AddComponent<Image>()->SetColor({1, 0, 0, 1});
    const glm::ivec2 k_screens[] = {{320, 240}, {200, 300}};
    for (const glm::ivec2& screen : k_screens) {
        SetScreen(screen.x, screen.y);
        m_test.Step();
        for (const glm::vec2& corner : k_corners) {
            // 5 pixels in from the corner is inside the image; 25 is outside.
            const glm::ivec2 inside(corner.x > 0 ? screen.x - 6 : 5, corner.y > 0 ? screen.y - 6 : 5);
            const glm::ivec2 outside(corner.x > 0 ? screen.x - 26 : 25, corner.y > 0 ? screen.y - 26 : 25);
            EXPECT_TRUE(Near(ReadPixel(inside.x, inside.y), k_red)) << screen.x << " " << corner.x << "," << corner.y;
            EXPECT_TRUE(Near(ReadPixel(outside.x, outside.y), k_black)) << screen.x << " " << corner.x << "," << corner.y;
        }
    }
}

TEST_F(UIRenderTests, ScalerMatchesTheReferenceResolution) {
    Canvas* canvas = m_canvas->GetComponent<Canvas>();
    canvas->m_scaleMode = CanvasScaleMode::SCALE_WITH_SCREEN_SIZE;
    canvas->m_referenceResolution = {160, 120};
    SetScreen(320, 240);
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 2.0f);
    // A 20-unit image at the bottom left covers 40 pixels.
    AddRect({0, 0}, {20, 20}).AddComponent<Image>()->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(Near(FramePixel(35, 35), k_red));
    EXPECT_TRUE(Near(ReadPixel(45, 45), k_black));
}

TEST_F(UIRenderTests, GroupAlphaAndMasksApply) {
    SceneObject& mask = AddRect({0, 0}, {50, 50});
    mask.AddComponent<RectMask>();
    mask.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    SceneObject& inner = AddRect({0, 0}, {100, 100}, &mask);
    inner.AddComponent<Image>()->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(Near(FramePixel(25, 25), {128, 0, 0, 255}, 4));
    EXPECT_TRUE(Near(ReadPixel(75, 25), k_black));  // inside the image, outside the mask
}

TEST_F(UIRenderTests, PictureTakingALabelsPlaceDrawsItsTexture) {
    // A list's placeholder label is hidden when its first picture comes: the picture takes the
    // label's place in the canvas, and must not draw with the label's material (white).
    std::shared_ptr<Font> font = LoadTestFont();
    ASSERT_NE(font, nullptr);
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "under a mask" : "unmasked");
        SceneObject& list = AddRect({0, 0}, {200, 50});
        if (masked) list.AddComponent<RectMask>();
        SceneObject& placeholder = AddRect({0, 0}, {40, 40}, &list);
        Text* label = placeholder.AddComponent<Text>();
        label->m_font = font;
        label->m_fontSize = 40;
        label->SetText("\u2588");
        m_test.Step();
        placeholder.SetActive(false);
        auto texture = std::make_shared<Texture>(4, 4);
        texture->Fill(k_red);
        AddRect({0, 0}, {40, 40}, &list).AddComponent<RawImage>()->SetTexture(texture);
        EXPECT_TRUE(Near(FramePixel(20, 20), k_red));
        m_test->Destroy(list);
        m_test.Step();
    }
}

TEST_F(UIRenderTests, LabelBoundsFollowAlignmentAndWrapping) {
    std::shared_ptr<Font> font = LoadTestFont();
    ASSERT_NE(font, nullptr) << "the build copies DejaVuSans.ttf into the data tree";
    SceneObject& object = AddRect({0.5f, 0.5f}, {300, 100});
    Text* text = object.AddComponent<Text>();
    text->m_font = font;
    text->m_fontSize = 20;
    text->SetText("Hello salon");
    text->SetColor({1, 1, 1, 1});
    // The rect spans x -150..150 and y -50..50 around its pivot. Glyphs start a pixel or two
    // right of the pen, and the top of a line sits a few pixels below the rect's top.
    struct Case { TextAnchor m_alignment; glm::vec2 m_anchor; glm::vec2 m_expected; };
    const Case k_cases[] = {{TextAnchor::MIDDLE_CENTER, {0.5f, 0.5f}, {0.0f, 0.0f}},
                            {TextAnchor::UPPER_LEFT, {0.0f, 1.0f}, {-150.0f, 50.0f}},
                            {TextAnchor::LOWER_RIGHT, {1.0f, 0.0f}, {150.0f, -50.0f}}};
    for (const Case& c : k_cases) {
        text->m_alignment = c.m_alignment;
        const Rect bounds = text->GetRenderedBounds();
        EXPECT_GT(bounds.m_size.x, 80.0f);
        EXPECT_LT(bounds.m_size.x, 160.0f);
        EXPECT_GT(bounds.m_size.y, 10.0f);
        EXPECT_LT(bounds.m_size.y, 26.0f);
        const glm::vec2 point = bounds.m_min + bounds.m_size * c.m_anchor;
        EXPECT_NEAR(point.x, c.m_expected.x, 3.0f) << static_cast<int>(c.m_alignment);
        EXPECT_NEAR(point.y, c.m_expected.y, 8.0f) << static_cast<int>(c.m_alignment);
    }
    // Drawn where the bounds say (screen 320 x 240: the rect's pivot at the centre).
    text->m_alignment = TextAnchor::MIDDLE_CENTER;
    m_test.Step();
    int lit = 0;
    for (int x = 100; x < 220; ++x) lit += ReadPixel(x, 120).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 10);
    // A narrow rect wraps the two words onto two lines.
    static_cast<RectTransform&>(object.GetTransform()).SetSizeDelta({80, 100});
    const Rect wrapped = text->GetRenderedBounds();
    EXPECT_GT(wrapped.m_size.y, 35.0f);
    EXPECT_LE(wrapped.m_size.x, 80.0f);
}

// A run without spaces (as Japanese and Chinese are written) breaks between characters, but a
// closing mark takes the character before it onto the next line rather than start one alone.
TEST_F(UIRenderTests, AClosingMarkNeverStartsAWrappedLine) {
    std::shared_ptr<Font> font = LoadTestFont();
    ASSERT_NE(font, nullptr) << "the build copies DejaVuSans.ttf into the data tree";
    SceneObject& object = AddRect({0.5f, 0.5f}, {1000, 100});
    Text* text = object.AddComponent<Text>();
    text->m_font = font;
    text->m_fontSize = 20;
    text->SetText("x");
    const float ink = text->GetRenderedBounds().m_size.x;
    text->SetText("xxxxxxxxxx");
    const float x = (text->GetRenderedBounds().m_size.x - ink) / 9.0f;  // one x's advance
    ASSERT_GT(x, 4.0f);
    struct Case { const char* m_text; int m_firstLineXs; };
    // Five x fit on a line.
    const Case k_cases[] = {{"xxxxxxx", 5}, {"xxxxx!", 4}, {"xxxxx!!", 4}, {"xxxxxx!", 5}};
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_text);
        text->SetText(c.m_text);
        static_cast<RectTransform&>(object.GetTransform()).SetSizeDelta({x * 100.0f, 100});
        const float oneLine = text->GetRenderedBounds().m_size.y;
        static_cast<RectTransform&>(object.GetTransform()).SetSizeDelta({5.5f * x, 100});
        const Rect wrapped = text->GetRenderedBounds();
        EXPECT_GT(wrapped.m_size.y, oneLine * 1.5f);
        // The first line is the widest: its x's give the width.
        EXPECT_NEAR((wrapped.m_size.x - ink) / x + 1.0f, static_cast<float>(c.m_firstLineXs), 0.3f);
    }
}

TEST_F(UIRenderTests, BestFitShrinksOnlyATextThatWouldBeCut) {
    std::shared_ptr<Font> font = LoadTestFont();
    ASSERT_NE(font, nullptr);
    SceneObject& object = AddRect({0.5f, 0.5f}, {200, 60});
    Text* text = object.AddComponent<Text>();
    text->m_font = font;
    text->m_fontSize = 24;
    text->m_bestFitMinSize = 8;
    text->SetText("A present for you! Tap the gift box to open it.");
    // Cut without best fit: lines are dropped at the bottom.
    EXPECT_FALSE(text->ShowsWholeText());
    EXPECT_EQ(text->GetLaidOutFontSize(), 24);
    text->m_bestFit = true;
    EXPECT_TRUE(text->ShowsWholeText());
    const int fitted = text->GetLaidOutFontSize();
    EXPECT_LT(fitted, 24);
    EXPECT_GT(fitted, 8);
    const Rect bounds = text->GetRenderedBounds();
    EXPECT_GE(bounds.m_min.y, -30.5f);
    EXPECT_LE(bounds.GetMax().y, 30.5f);
    // The largest size that fits: one size up is cut.
    text->m_fontSize = fitted + 1;
    text->m_bestFit = false;
    EXPECT_FALSE(text->ShowsWholeText());
    // A text that fits keeps its size; one that fits at no size stops at the smallest.
    text->m_fontSize = 24;
    text->m_bestFit = true;
    text->SetText("Tap!");
    EXPECT_EQ(text->GetLaidOutFontSize(), 24);
    text->SetText(std::string(400, 'x'));
    EXPECT_EQ(text->GetLaidOutFontSize(), 8);
    EXPECT_FALSE(text->ShowsWholeText());
}

TEST_F(UIRenderTests, LabelsKeepTheirSizeAtEveryPixelScale) {
    // Glyphs are rasterised at the drawn size (capped at the largest raster size, past which
    // they are stretched), but the label's extent in canvas units stays the font's.
    std::shared_ptr<Font> font = LoadTestFont();
    ASSERT_NE(font, nullptr);
    Text* text = AddRect({0.5f, 0.5f}, {300, 100}).AddComponent<Text>();
    text->m_font = font;
    text->m_fontSize = 20;
    text->SetText("Hello salon");
    const Rect reference = text->GetRenderedBounds();
    for (float scale : {0.5f, 2.0f, 3.3f, 40.0f}) {
        text->SetPixelScale(scale);
        const Rect bounds = text->GetRenderedBounds();
        EXPECT_NEAR(bounds.m_size.x, reference.m_size.x, reference.m_size.x * 0.1f) << scale;
        EXPECT_NEAR(bounds.m_size.y, reference.m_size.y, reference.m_size.y * 0.15f) << scale;
    }
}

TEST_F(UIRenderTests, SettledCanvasRedrawsWhatChanges) {
    // Each change is made after the canvas has settled on a red 40 x 40 image at the bottom left.
    std::shared_ptr<Font> font = LoadTestFont();
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* m_name;
        std::function<void(SceneObject&, Image&)> m_change;
        glm::ivec2 m_pixel;
        Color32 m_expected;
    };
    const Case k_cases[] = {
        {"colour field", [](SceneObject&, Image& io_image) { io_image.m_color = {0, 1, 0, 1}; }, {20, 20}, {0, 255, 0, 255}},
        {"fill amount", [](SceneObject&, Image& io_image) { io_image.m_type = ImageType::FILLED; io_image.m_fillAmount = 0.25f; },
         {20, 20}, k_black},
        {"moved", [](SceneObject& io_object, Image&) {
             static_cast<RectTransform&>(io_object.GetTransform()).SetAnchoredPosition({60, 0});
         }, {80, 20}, k_red},
        {"resized", [](SceneObject& io_object, Image&) {
             static_cast<RectTransform&>(io_object.GetTransform()).SetSizeDelta({10, 10});
         }, {20, 20}, k_black},
        {"group alpha", [](SceneObject& io_object, Image&) { io_object.AddComponent<CanvasGroup>()->m_alpha = 0.5f; },
         {20, 20}, {128, 0, 0, 255}},
        {"deactivated", [](SceneObject& io_object, Image&) { io_object.SetActive(false); }, {20, 20}, k_black},
        {"destroyed", [this](SceneObject& io_object, Image&) { m_test->Destroy(io_object); }, {20, 20}, k_black},
        {"label added", [&font, this](SceneObject& io_object, Image& io_image) {
             io_image.m_color = {0, 0, 0, 1};
             SceneObject& label = AddRect({0, 0}, {40, 40}, &io_object);
             Text* text = label.AddComponent<Text>();
             text->m_font = font;
             text->m_fontSize = 40;
             text->m_alignment = TextAnchor::MIDDLE_CENTER;
             text->SetText("\u2588");  // a full block covers the middle
         }, {20, 20}, {255, 255, 255, 255}},
    };
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_name);
        SceneObject& object = AddRect({0, 0}, {40, 40});
        Image* image = object.AddComponent<Image>();
        image->SetColor({1, 0, 0, 1});
        m_test.Step(2);
        ASSERT_TRUE(Near(ReadPixel(20, 20), k_red));
        c.m_change(object, *image);
        m_test.Step(2);  // a destroy lands at the end of the first
        EXPECT_TRUE(Near(ReadPixel(c.m_pixel.x, c.m_pixel.y), c.m_expected, 4));
        if (std::string_view(c.m_name) != "destroyed") m_test->Destroy(object);
        m_test.Step();
    }
}

// Pixels of a screen block whose channel is partly lit (15 % to 85 % of in_high): the
// anti-aliased fringe of the edges inside it. Sharp edges have about one such pixel per pixel
// of edge length; art or glyphs magnified from fewer pixels have several per pixel.
int SoftPixels(glm::ivec4 in_block, int in_channel, int in_high) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(in_block.z) * static_cast<std::size_t>(in_block.w) * 4);
    glReadPixels(in_block.x, in_block.y, in_block.z, in_block.w, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int soft = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const int value = pixels[i + static_cast<std::size_t>(in_channel)];
        soft += value > in_high * 15 / 100 && value < in_high * 85 / 100 ? 1 : 0;
    }
    return soft;
}

TEST_F(UIRenderTests, SlicedPanelsAndLabelsStaySharpWhenTheCanvasScales) {
    // The packaged dialog panel (a card with rounded corners and a pink rim, nine-sliced) and
    // a label, on a canvas scaled from a 320 x 240 reference, at that size and at twice it.
    for (const char* file : {"UIAtlas/Dialogs.atlas", "UIAtlas/Dialogs.png"}) {
        std::optional<std::vector<uint8_t>> bytes = ReadPackaged(file);
        ASSERT_TRUE(bytes.has_value()) << file;
        m_test.WriteData(file, std::string(bytes->begin(), bytes->end()));
    }
    std::shared_ptr<Font> font = LoadTestFont();
    ASSERT_NE(font, nullptr);
    Canvas* canvas = m_canvas->GetComponent<Canvas>();
    canvas->m_scaleMode = CanvasScaleMode::SCALE_WITH_SCREEN_SIZE;
    canvas->m_referenceResolution = {320, 240};
    // The card covers x 60..260, y 100..220 of the reference screen; the label 60..260, 30..70.
    SceneObject& panel = AddRect({0.5f, 0.5f}, {200, 120});
    panel.GetTransform().SetLocalPosition({0.0f, 40.0f, 0.0f});
    Image* image = panel.AddComponent<Image>();
    image->SetSprite(LoadSpriteReference("UIAtlas/Dialogs:dialog_panel"));
    ASSERT_NE(image->GetSprite(), nullptr);
    image->m_type = ImageType::SLICED;
    SceneObject& labelObject = AddRect({0.5f, 0.5f}, {200, 40});
    labelObject.GetTransform().SetLocalPosition({0.0f, -70.0f, 0.0f});
    Text* label = labelObject.AddComponent<Text>();
    label->m_font = font;
    label->m_fontSize = 24;
    label->m_alignment = TextAnchor::MIDDLE_CENTER;
    label->SetText("Salon");

    struct Measure { int m_corner, m_rim, m_glyphs; };
    auto measure = [&](int in_scale) {
        SetScreen(320 * in_scale, 240 * in_scale);
        m_test.Step(2);
        Measure out{};
        // The top-left corner square (the rim's outer arc), black to the rim's red channel.
        out.m_corner = SoftPixels(glm::ivec4(60, 180, 40, 40) * in_scale, 0, 240);
        out.m_glyphs = SoftPixels(glm::ivec4(60, 30, 200, 40) * in_scale, 1, 255);
        // The rim across the card's middle row: red lit, green low.
        std::vector<uint8_t> row(static_cast<std::size_t>(320 * in_scale) * 4);
        glReadPixels(0, 160 * in_scale, 320 * in_scale, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        for (std::size_t x = 0; x < row.size(); x += 4) out.m_rim += row[x] > 200 && row[x + 1] < 160 ? 1 : 0;
        return out;
    };
    const Measure small = measure(1), large = measure(2);
    // Twice the size doubles the length of every edge, so a sharp picture has two to three
    // times the fringe pixels; one magnified from the smaller one's pixels has about six times.
    EXPECT_GT(small.m_corner, 10);
    EXPECT_LE(large.m_corner, small.m_corner * 7 / 2) << "corner fringe at 1x: " << small.m_corner;
    EXPECT_GT(small.m_glyphs, 10);
    EXPECT_LE(large.m_glyphs, small.m_glyphs * 7 / 2) << "glyph fringe at 1x: " << small.m_glyphs;
    // The rim keeps its size in canvas units (8 pixels of the art on either side).
    EXPECT_GE(small.m_rim, 2 * 7);
    EXPECT_NEAR(large.m_rim, 2 * small.m_rim, 3);
}

} // namespace
} // namespace engine::testing
