/*
 * Sets up a complete small avatar scene for tests and gives them its services. AvatarWorld writes
 * the rig, atlas, prefab and scene data, registers the director, loads the scene and then keeps a
 * pointer to the director, through which both services are reached. Record makes a customer and
 * Create turns it into an avatar, using whatever m_settings holds at that moment. Clothing is
 * drawn by PaintedBody into the avatar's own texture set as flat colours, so a test can recognise
 * an outfit by its pixels.
 */
#pragma once
// A scene with the avatar and animation services over a small customer rig: bones root, hip,
// chest, head with two eyes and their irises; slots "body" (hip), "top" (chest) and "iris"; a
// lip_top (head), the make-up layer's upper lip; a placeholder atlas laying out those regions; animations idle, happy, a character's own
// "sylphine-happy", wave, blink and the entrance. Clothing comes from a painting stand-in for
// the clothing layer: the bare body paints "body" in skin colour, each outfit its colour into
// "top". Stickers are "Prefabs/MakeUp/MakeUpSticker" showing the patterned "Stickers/star".

#include "character/animation/CharacterAnimationService.h"
#include "character/attachments/Attachment.h"
#include "character/avatar/AvatarHair.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "character/tests/TextureFixtures.h"
#include "character/texture/CharacterTextureSet.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "framework/core/LocalDirector.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// Stands in for the hair module: notes every call the avatar makes.
class NotedHair final : public IAvatarHair {
public:
    // Keeps a reference only: the vector must outlive the hair, including any calls made while its
    // avatar is being destroyed.
    explicit NotedHair(std::vector<std::string>& io_calls) : m_calls(io_calls) {}
    void SetSortingOrder(int in_order) override { m_calls.push_back("sort " + std::to_string(in_order)); }
    void UnloadTextures() override { m_calls.push_back("unload"); }
    void DeleteRoots() override { m_calls.push_back("delete roots"); }
    HairHeadData CreateData() override {
        m_calls.push_back("data");
        HairHeadData data;
        data.RootClippersStored = true;
        return data;
    }
    // Reports success without writing anything, so a caller goes on as if the hair had been saved.
    bool SaveTexture() override {
        m_calls.push_back("save");
        return true;
    }
    // Notes nothing and attaches nothing; callers get null.
    std::unique_ptr<Attachment> AttachToStrand(engine::Transform&, int, float) override { return nullptr; }
    // Tests compare this text literally, for example "damping -1", so its wording is part of what
    // they rely on.
    void SetFullMotionDampingFrames(int in_frames) override { m_calls.push_back("damping " + std::to_string(in_frames)); }

private:
    std::vector<std::string>& m_calls;
};

// Heights add up along the parents: hip 0.5, chest 1.5, head 2.1 and eyes 2.3, at x -0.2 and 0.2,
// which puts their midpoint at (0, 2.3). Each animation's keys hold the same value throughout, so
// playing one moves no bone and only its length matters: idle 1 s, the happy ones and wave 0.5 s,
// blink 0.2 s and the entrance 2 s. Tests count steps against these lengths and heights, so
// changing either changes their expected results.
inline constexpr const char* k_avatarSkeleton = R"({
  "skeleton": { "name": "avatar" },
  "bones": [
    { "name": "root" },
    { "name": "hip", "parent": "root", "y": 0.5 },
    { "name": "chest", "parent": "hip", "y": 1 },
    { "name": "head", "parent": "chest", "y": 0.6 },
    { "name": "eye_left", "parent": "head", "x": -0.2, "y": 0.2 },
    { "name": "eye_right", "parent": "head", "x": 0.2, "y": 0.2 },
    { "name": "iris_left", "parent": "eye_left" },
    { "name": "iris_right", "parent": "eye_right" }
  ],
  "slots": [
    { "name": "body", "bone": "hip", "attachment": "body" },
    { "name": "top", "bone": "chest", "attachment": "top" },
    { "name": "iris", "bone": "iris_left", "attachment": "iris" },
    { "name": "lip_top", "bone": "head", "attachment": "lip_top" }
  ],
  "skins": { "default": {
    "body": { "body": { "width": 1, "height": 1 } },
    "top": { "top": { "width": 1, "height": 1 } },
    "iris": { "iris": { "width": 0.1, "height": 0.1 } },
    "lip_top": { "lip_top": { "y": -0.4, "width": 0.64, "height": 0.16 } } } },
  "animations": {
    "idle": { "bones": { "hip": { "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 0 } ] } } },
    "happy": { "bones": { "hip": { "translate": [ { "time": 0, "x": 0 }, { "time": 0.5, "x": 0 } ] } } },
    "sylphine-happy": { "bones": { "hip": { "translate": [ { "time": 0, "x": 0 }, { "time": 0.5, "x": 0 } ] } } },
    "wave": { "bones": { "chest": { "rotate": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 0 } ] } } },
    "blink": { "bones": { "head": { "rotate": [ { "time": 0, "value": 0 }, { "time": 0.2, "value": 0 } ] } } },
    "hairscene_entrance01": { "bones": { "root": { "translate": [ { "time": 0, "x": 0 }, { "time": 2, "x": 0 } ] } } }
  }
})";

// The region names must match the attachment names in the skeleton, and the page size the 64 by 64
// image written for it. The regions do not overlap, so painting "top" leaves "body" as it was.
inline constexpr const char* k_avatarAtlas = R"(avatar.png
size: 64, 64
format: RGBA8888
filter: Nearest, Nearest
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
top
  rotate: false
  xy: 16, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
iris
  rotate: false
  xy: 32, 0
  size: 4, 4
  orig: 4, 4
  offset: 0, 0
  index: -1
lip_top
  rotate: false
  xy: 40, 0
  size: 8, 4
  orig: 8, 4
  offset: 0, 0
  index: -1
)";

inline constexpr Colour32 k_skinColour{150, 90, 60, 255};
// The two colours differ clearly from each other and from the skin, so a pixel tells which was
// painted last.
inline const std::map<std::string, Colour32> k_outfitColours{{"top_red", {220, 30, 40, 255}}, {"top_blue", {30, 60, 220, 255}}};

// Stands in for the clothing layer of the module above: paints the bare body and each outfit.
class PaintedBody final : public IAvatarBody {
public:
    // The bare body is painted once, here, and a later change of clothes touches only "top". The
    // texture set is borrowed and must outlive this object.
    explicit PaintedBody(CharacterTextureSet& io_set) : m_set(io_set) { m_set.OverwriteRegion("body", k_skinColour); }
    bool ApplyData(const CharacterBodyData* in_data) override {
        // Null data keeps the outfits already worn, which are then painted again.
        if (in_data != nullptr) m_worn = in_data->Clothing;
        // All outfits share the one "top" region, so the last known one wins: top_red followed by
        // top_blue ends up blue. An empty list paints nothing.
        for (const std::string& outfit : m_worn) {
            // An outfit without a colour is skipped here but stays in the worn list, so CreateData
            // still returns it.
            if (const auto it = k_outfitColours.find(outfit); it != k_outfitColours.end()) m_set.OverwriteRegion("top", it->second);
        }
        // Called once after the whole list, so the outfits are applied together.
        m_set.ForceApply();
        return true;
    }
    CharacterBodyData CreateData() const override { return {m_worn}; }
    void ConvertToDisplayOnly() override { m_set.ConvertToDisplayOnly(); }

private:
    CharacterTextureSet& m_set;
    std::vector<std::string> m_worn;
};

// The scene's director: the avatar service, then the animation service.
class AvatarTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "AvatarTestDirector"; }

protected:
    void OnRegisteringLocalServices() override {
        m_serviceProvider->RegisterService<CharacterAvatarService>();
        m_serviceProvider->RegisterService<CharacterAnimationService>();
    }
};

class AvatarWorld {
public:
    // Without a body, no body factory is installed. All data has to be written before Start, which
    // loads the scene that depends on it.
    explicit AvatarWorld(bool in_withBody = true) : m_withBody(in_withBody) {
        engine::testing::TestWorld& world = m_textures.World();
        world.WriteData("Skeletons/Avatar/Avatar.json", k_avatarSkeleton);
        world.WriteData("Skeletons/Avatar/Avatar.atlas", k_avatarAtlas);
        world.WriteData("Skeletons/Avatar/avatar.png", EncodePattern(64, 64));
        for (const char* level : {"Med", "High"}) {
            world.WriteData(std::string("CharacterMasterRig/") + level + "/character_master_rig.atlas.txt", k_avatarAtlas);
        }
        // Both rigs use the same skeleton asset, so tests get the same bones and animations
        // whichever one an avatar loads.
        for (const char* rig : {"Character", "CharacterMed"}) {
            world.WriteData(std::string("CharacterMasterRig/") + rig + ".json",
                            R"({"name": "Rig", "components": [{"type": "SkeletonAnimation", "m_skeletonDataAsset": "Skeletons/Avatar/Avatar"}]})");
        }
        world.WriteData("Prefabs/MakeUp/MakeUpSticker.json",
                        R"({"name": "Sticker", "components": [{"type": "MakeUpSticker"}],
                            "children": [{"name": "Image", "components": [{"type": "SpriteRenderer", "m_sprite": "Stickers/star"}]}]})");
        world.WriteData("Stickers/star.png", EncodePattern(32, 32, 7));
        world.WriteData("Scenes/Avatars.json", R"({"objects": [{"name": "Director", "components": [{"type": "AvatarTestDirector"}]}]})");
        Start();
    }
    // A new run of the game over the same folders, the scene loaded again.
    void Restart() {
        // The world is restarted first, because Start registers the director type and the body
        // factory in it anew. Avatars and services obtained earlier must not be used afterwards;
        // m_settings is kept.
        m_textures.Restart();
        Start();
    }

    // A customer record of the character, wearing in_clothing.
    static std::shared_ptr<Character> Record(std::string_view in_char, std::string_view in_name, std::vector<std::string> in_clothing = {}) {
        Character::Data data;
        data.Char = std::string(in_char);
        data.Name = std::string(in_name);
        data.Type = "CUSTOMER";
        data.BodyData = CharacterBodyData{std::move(in_clothing)};
        return Character::FromData(std::move(data), "test");
    }
    // A star sticker saved on in_bone.
    static CharacterAttachmentData Star(const char* in_bone) {
        // The atlas and the name together address the sprite "Stickers/star" written by the
        // constructor, and the BONE type makes boneName the place it hangs from.
        CharacterAttachmentData entry;
        entry.name = "star";
        entry.atlas = "Stickers";
        entry.attachmentType = CharacterAttachmentData::AttachmentType::BONE;
        entry.boneName = in_bone;
        return entry;
    }
    // Set m_settings before calling this, or the avatar is created with a null settings pointer.
    CharacterAvatar* Create(const std::shared_ptr<Character>& in_char, int in_flags = 0) {
        return Avatars().CreateAvatar(in_char, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL, CharacterAvatar::HairMode::NONE,
                                      in_flags, glm::vec3(0.0f), std::nullopt, m_settings);
    }

    CharacterAvatarService& Avatars() { return *m_director->GetService<CharacterAvatarService>(); }
    CharacterAnimationService& Animation() { return *m_director->GetService<CharacterAnimationService>(); }
    engine::testing::TestWorld& World() { return m_textures.World(); }
    CustomisableTextureService& Textures() { return m_textures.Service(); }
    AvatarTestDirector& Director() { return *m_director; }

    std::shared_ptr<const CharacterAnimationSettings> m_settings;

private:
    // The order matters: the scene data names AvatarTestDirector by type, so the type must be
    // registered before loading, and the body factory must be there before an avatar is created.
    // The director can be found only after the load.
    void Start() {
        engine::testing::TestWorld& world = m_textures.World();
        world->GetComponentRegistry().Register<AvatarTestDirector>("AvatarTestDirector");
        if (m_withBody) {
            world->GetContext().Get<AvatarBodyFactory>().m_create = [](const std::string&, engine::SkeletonAnimation&, CharacterTextureSet& io_set,
                                                                       bool, IAvatarBody::ClothingMode) -> std::unique_ptr<IAvatarBody> {
                return std::make_unique<PaintedBody>(io_set);
            };
        }
        world->LoadSceneNow("Avatars");
        world.Step(3);
        m_director = world->FindComponent<AvatarTestDirector>();
    }

    bool m_withBody = true;
    TextureServiceWorld m_textures;
    // Points to a component owned by the scene; Start looks it up again after each load.
    AvatarTestDirector* m_director = nullptr;
};

} // namespace game::testing
