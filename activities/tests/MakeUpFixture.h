/*
 * Gives tests a painted face whose inputs are all known, so the result of a stroke can be checked
 * as an exact colour. The fixture writes gradients, patterns and bank, then builds the texture set
 * and the make-up on the face rig and hands them to FakeAvatar as plain pointers. A test can drive
 * a mode with Stroke, read the pixels back with Painted, and look up sounds, scores, messages and
 * events in RecordingFeedback, whose lists only grow.
 */
#pragma once
// The make-up modes' test rig: the character face rig (every face slot on bone "head", 8 x 4
// regions), a camera at 72 pixels a unit with world (0, 0) at screen (640, 360), a make-up bank
// of one-colour palettes, and recording stand-ins for the avatar and the feedback services.

#include "activities/makeup/MakeUpAvatar.h"
#include "activities/makeup/MakeUpFeedback.h"
#include "character/tests/FaceRigFixture.h"

#include "framework/media/AudioService.h"

#include "engine/render/Camera.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

struct RecordingFeedback final : IMakeUpFeedback {
    struct Score { float m_score; std::string m_subTask; };
    struct Event { std::string m_name; std::string m_key; std::string m_value; };
    // The id is the list size after the push, so the first sound gets 1 and a stopped id n belongs
    // to m_sounds[n - 1]. A refused sound is still recorded, but the caller receives the invalid
    // id.
    int PlaySound(std::string_view in_soundId) override {
        m_sounds.emplace_back(in_soundId);
        return m_refuseSounds ? AudioService::k_invalidAudioId : static_cast<int>(m_sounds.size());
    }
    void StopSound(int in_instanceId) override { m_stopped.push_back(in_instanceId); }
    void AddScore(float in_score, std::string_view in_subTask, const glm::vec3&) override {
        m_scores.push_back({in_score, std::string(in_subTask)});
    }
    void SendTutorialMessage(std::string_view in_message) override { m_messages.emplace_back(in_message); }
    // The recorded name carries the prefix: a suffix of Start is stored as MakeupStart.
    void LogSceneEvent(std::string_view in_suffix, std::string_view in_key, std::string_view in_value) override {
        m_events.push_back({"Makeup" + std::string(in_suffix), std::string(in_key), std::string(in_value)});
    }
    std::vector<std::string> m_sounds;
    std::vector<int> m_stopped;
    std::vector<Score> m_scores;
    std::vector<std::string> m_messages;
    std::vector<Event> m_events;
    bool m_refuseSounds = false;
};

// Only the character is owned here. The other pointers belong to the fixture or the scene and
// start as null, and m_attachments stays null unless a test sets it.
struct FakeAvatar final : IMakeUpAvatar {
    Characters GetCharacterType() const override { return Characters::MORVELLA; }
    Character* GetCharacter() const override { return m_character.get(); }
    CharacterMakeUp* GetMakeUp() const override { return m_makeUp; }
    CharacterAttachments* GetAttachments() const override { return m_attachments; }
    engine::SkeletonAnimation* GetSkeletonAnimation() const override { return m_animation; }
    // A region is 8 pixels wide, and 8 x 0.125 = 1.
    float GetSkeletonScale() const override { return 0.125f; }  // a unit of the head bone spans a region
    int GetSortingOrder() const override { return 0; }
    void PlayAnimation(int in_track, std::string_view in_name, bool, float, bool) override {
        m_animations.push_back(std::to_string(in_track) + ":" + std::string(in_name));
    }
    void ReactToSuccess() override { ++m_successes; }

    std::shared_ptr<Character> m_character;
    CharacterMakeUp* m_makeUp = nullptr;
    CharacterAttachments* m_attachments = nullptr;
    engine::SkeletonAnimation* m_animation = nullptr;
    std::vector<std::string> m_animations;
    int m_successes = 0;
};

// One-colour 8 x 4 images; gradients whose colours differ in green only.
inline std::string SolidPng(Colour32 in_colour) {
    // 32 is 8 x 4 pixels. The cast below reads them as 128 plain bytes, so Colour32 must stay four
    // packed bytes.
    const std::vector<Colour32> pixels(32, in_colour);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    const std::vector<uint8_t> png = engine::EncodePng(8, 4, 4, std::span(bytes, pixels.size() * 4));
    // Built from iterators, so zero bytes inside the PNG do not cut the string short.
    return std::string(png.begin(), png.end());
}

// The screen point of a world point under the fixtures' camera.
inline glm::vec2 ScreenOf(glm::vec2 in_world) { return {640.0f + 72.0f * in_world.x, 360.0f + 72.0f * in_world.y}; }

class MakeUpFixture : public FaceRigTest {
protected:
    static constexpr Colour32 k_lash{200, 0, 0, 255};       // her own lashes
    static constexpr Colour32 k_baseLine{0, 0, 200, 255};   // her own base eyeliner
    static constexpr Colour32 k_thickBase{0, 200, 0, 255};  // the blue liner's base line
    static constexpr Colour32 k_blueLine{0, 0, 255, 255};
    static constexpr Colour32 k_shadow{255, 0, 255, 255};
    static constexpr Colour32 k_spots{90, 90, 0, 255};       // a lip pattern

    MakeUpFixture() {
        engine::testing::TestWorld& world = m_world.World();
        // Gradient rows from the top; a row's green is 150 - 10 x row.
        world.WriteData("CustomisableTexture/gradients.json", R"({"Palettes": {"Lips": ["Pink", "Gold"]}, "Gradients": [
            {"Name": "LipsMorvella", "Row": 0}, {"Name": "BrowsMorvella", "Row": 1}, {"Name": "LidsMorvella", "Row": 2},
            {"Name": "LidsMorvellaNatural", "Row": 3}, {"Name": "Pink", "Row": 4}, {"Name": "Gold", "Row": 5}]})");
        // Lips middle grey, brows and lids white.
        for (std::size_t i = 0; i < 6; ++i) {
            const auto region = static_cast<CharacterMakeUp::Regions>(i);
            // Indices 0 and 1 are the lips; 2 to 5 are brows and lids.
            const Colour32 luminance = i < 2 ? Colour32{128, 128, 128, 255} : Colour32{255, 255, 255, 255};
            world.WriteData(CharacterMakeUp::GetPatternPath(region, "morvella"), SolidPng(luminance));
        }
        const std::pair<const char*, Colour32> k_images[] = {{"lash", k_lash}, {"base", k_baseLine}, {"thick", k_thickBase},
                                                             {"blue", k_blueLine}, {"shadow", k_shadow}, {"spots", k_spots}};
        for (const auto& [name, colour] : k_images) world.WriteData(std::string("MakeUp/") + name + ".bytes", SolidPng(colour));
        // PairedKey is used in two ways: liner_blue names another bank entry, while shadow_pink
        // names the gradient Pink. The key of liner_lost_base matches no entry, which gives tests
        // a liner whose base cannot be found.
        world.WriteData("MakeUp/MakeUpBank.json", R"({
          "morvella_lash": {"Category": "Base", "Slots": {"L": {"Image": "MakeUp/lash"}, "R": {"Image": "MakeUp/lash"}}},
          "morvella_eyeliner_base": {"Category": "Base", "Slots": {"L": {"Image": "MakeUp/base"}, "R": {"Image": "MakeUp/base"}}},
          "thick_base": {"Category": "Base", "Slots": {"L": {"Image": "MakeUp/thick"}, "R": {"Image": "MakeUp/thick"}}},
          "liner_blue": {"Category": "Eyeliner", "PairedKey": "thick_base",
                         "Slots": {"L": {"Image": "MakeUp/blue"}, "R": {"Image": "MakeUp/blue"}}},
          "liner_lost_base": {"Category": "Eyeliner", "PairedKey": "no_such_base",
                              "Slots": {"L": {"Image": "MakeUp/blue"}, "R": {"Image": "MakeUp/blue"}}},
          "shadow_pink": {"Category": "Eyeshadow", "PairedKey": "Pink",
                          "Slots": {"L": {"Image": "MakeUp/shadow"}, "R": {"Image": "MakeUp/shadow"}}},
          "lips_spots": {"Category": "Lipstick", "Slots": {"T": {"Image": "MakeUp/spots"}}}
        })");
        auto* camera = world->CreateObject("Camera").AddComponent<engine::Camera>();
        // The orthographic size is half the view height, so 10 units cover 720 pixels, which gives
        // the 72 pixels a unit that ScreenOf relies on. Change both together.
        camera->m_orthographicSize = 5.0f;
        m_animation = &Avatar();
        // Bone world positions must be computed once by hand, because no frame has run yet to do
        // it.
        m_animation->GetSkeleton()->UpdateWorldTransform();
        m_set = std::make_unique<CharacterTextureSet>("morvella", *m_animation, 1, false);
        m_avatar.m_character = Record("CUSTOMER");
        // The make-up takes the character and the texture set by reference, so both have to exist
        // before this line.
        m_makeUp = std::make_unique<CharacterMakeUp>(*m_avatar.m_character, *m_set);
        m_makeUp->ApplyLoadedTexture();
        m_avatar.m_makeUp = m_makeUp.get();
        m_avatar.m_animation = m_animation;
    }

    // The screen point of a world point; world (0, 0) is the middle of every face region.
    static glm::vec2 Screen(glm::vec2 in_world = {0.0f, 0.0f}) { return ScreenOf(in_world); }
    static std::shared_ptr<const TextureRegion::Brush> Brush() {
        return std::make_shared<const TextureRegion::Brush>(TextureRegion::GenerateRoundBrush(8, 8, 4.0f, 4.0f, 1.0f, 1.0f, false));
    }
    // One complete touch. The drag of 0.01 units is 0.72 screen pixels, or 0.08 of a region pixel,
    // so the stroke stays at the middle of the region.
    void Stroke(IMakeUpActivity& io_activity) {
        io_activity.OnInputDown(Screen());
        io_activity.OnInputDragged(Screen({0.01f, 0.0f}));
        io_activity.OnInputUp();
    }
    // A pixel near the middle of region r in its saving and display region (both agree).
    Colour32 Painted(CharacterMakeUp::Regions in_region) {
        // In an 8 x 4 region the middle lies at the corner between pixels (3, 1) and (4, 2). A
        // mismatch is reported without stopping the test, and the displayed colour is returned.
        const Colour32 saved = PixelOf(*m_makeUp->GetSavingRegion(in_region), 3, 1);
        const Colour32 shown = PixelOf(*m_makeUp->GetDisplayRegion(in_region), 3, 1);
        EXPECT_EQ(saved, shown) << static_cast<int>(in_region);
        return shown;
    }

    engine::SkeletonAnimation* m_animation = nullptr;
    std::unique_ptr<CharacterTextureSet> m_set;
    std::unique_ptr<CharacterMakeUp> m_makeUp;
    FakeAvatar m_avatar;
    RecordingFeedback m_feedback;
};

} // namespace game::testing
