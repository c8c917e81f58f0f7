/*
 * Builds a working nail hand inside a test world: solid-colour PNGs and an atlas go into the
 * world's data, the item lookups are pointed at them, and a skeleton, texture set and customer
 * record are joined into a CharacterNails. The constructor runs these steps in dependency order
 * and ends with a composite, so the nails can be read or painted at once. Shown then reads single
 * pixels back from the edited nail, which is how a test sees what a change did.
 */
#pragma once
// A hand avatar's nail layer on the test skeleton: five square nails of a chosen size side by
// side on one page, a white base tip, a blue "french" tip and two neutral shapes ("round",
// "square"), the ring finger edited. Shared by the nail tests and benchmarks.

#include "character/model/Character.h"
#include "character/model/ItemLookups.h"
#include "character/nails/CharacterNails.h"
#include "character/tests/TextureFixtures.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/HandTextureSet.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Png.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tests/SkeletonTestData.h"

#include <map>
#include <memory>
#include <string>

namespace game::testing {

inline std::string EncodeSolid(int in_w, int in_h, Colour32 in_colour) {
    const std::vector<Colour32> pixels(static_cast<std::size_t>(in_w) * in_h, in_colour);
    // Reading the pixels as plain bytes needs Colour32 to be exactly four bytes: a 40 x 40 image
    // is 1600 pixels and 6400 bytes.
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    const std::vector<uint8_t> png = engine::EncodePng(in_w, in_h, 4, std::span(bytes, pixels.size() * 4));
    return std::string(png.begin(), png.end());
}

class NailHand {
public:
    explicit NailHand(int in_nailSize) : m_size(in_nailSize) {
        const std::string size = std::to_string(m_size);
        // The page is five nails wide, so k_nailCount must be five for the regions to fill it. At
        // size 40 the page is 200 x 40 and the regions start at x 0, 40, 80, 120 and 160.
        std::string atlas = "hand.png\nsize: " + std::to_string(5 * m_size) + ", " + size + "\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
        for (std::size_t i = 0; i < CharacterNails::k_nailCount; ++i) {
            atlas += std::string(CharacterNails::k_regionNames[i]) + "\n  rotate: false\n  xy: " + std::to_string(m_size * static_cast<int>(i)) +
                     ", 0\n  size: " + size + ", " + size + "\n  orig: " + size + ", " + size + "\n  offset: 0, 0\n  index: -1\n";
        }
        engine::testing::TestWorld& world = m_world.World();
        world.WriteData("Nails/HandAvatar/skeleton.atlas.txt", atlas);
        world.WriteData("Nails/HandAvatar/hand.png", EncodeSolid(5 * m_size, m_size, {0, 0, 0, 0}));
        // The two shapes have identical pixels, so a difference seen after switching shape cannot
        // come from the shape image.
        world.WriteData("CharacterTextures/nails/shape/shape_round.bytes", EncodeSolid(m_size, m_size, {128, 128, 128, 255}));
        world.WriteData("CharacterTextures/nails/shape/shape_square.bytes", EncodeSolid(m_size, m_size, {128, 128, 128, 255}));
        world.WriteData("CharacterTextures/nails/tips/tip_base.bytes", EncodeSolid(m_size, m_size, {255, 255, 255, 255}));
        world.WriteData("CharacterTextures/nails/tips/tip_french.bytes", EncodeSolid(m_size, m_size, {0, 0, 200, 255}));
        NailItemLookup& items = world->GetContext().Get<NailItemLookup>();
        // The names returned must match the files written above, without folder or extension. An
        // unknown id gives nullopt.
        items.m_findImage = [](std::string_view in_id, bool in_shape) -> std::optional<std::string> {
            static const std::map<std::string, std::string, std::less<>> k_shapes{{"round", "shape_round"}, {"square", "shape_square"}};
            static const std::map<std::string, std::string, std::less<>> k_tips{{"pattern_base", "tip_base"}, {"french", "tip_french"}};
            const auto& table = in_shape ? k_shapes : k_tips;
            const auto found = table.find(in_id);
            return found != table.end() ? std::optional<std::string>(found->second) : std::nullopt;
        };
        items.m_firstItem = [](bool in_shape) { return std::string(in_shape ? "round" : "pattern_base"); };

        m_anim = world->CreateObject("Hand").AddComponent<engine::SkeletonAnimation>();
        m_anim->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
        m_anim->Initialize(false);
        m_set = std::make_unique<HandTextureSet>("morvella", *m_anim, 1.0f);
        Character::Data data;
        data.Char = "MORVELLA";
        data.Name = "morvella";
        data.Type = "CUSTOMER";
        m_record = Character::FromData(data, "test");
        AttachmentTarget target;
        target.m_kind = AttachmentTarget::Kind::HAND;
        target.m_skeleton = m_anim;
        m_nails = std::make_unique<CharacterNails>(*m_record, *m_set, target, std::vector<Colour>{});
        m_nails->ApplyData(CharacterNails::CreateDefaultData());
        m_nails->SetActiveEditingRegion(CharacterNails::Regions::RING_FINGER);
        m_nails->Composite();
    }

    CharacterNails& Nails() { return *m_nails; }
    TextureServiceWorld& World() { return m_world; }
    engine::SkeletonAnimation& Skeleton() { return *m_anim; }
    HandTextureSet& TextureSet() { return *m_set; }
    // The edited nail's displayed pixel at a position inside the nail (0..1).
    Colour32 Shown(glm::vec2 in_uv) const {
        const TextureRegion& region = *m_nails->GetActiveEditingDisplayRegion();
        const CustomisableTexture& page = *region.GetCustomisableTexture();
        // Keep both coordinates below 1: at size 40, 0.5 gives pixel 20, but 1.0 gives 40, the
        // first pixel past the nail.
        const int x = static_cast<int>(in_uv.x * static_cast<float>(m_size));
        const int y = static_cast<int>(in_uv.y * static_cast<float>(m_size));
        // With rig set, region.y is measured from the opposite edge of the page, so the first row
        // is found by subtraction. A region as tall as its page gives the same row either way: 40
        // - 0 - 40 + y.
        const int row = region.rig ? page.h() - region.y - region.h + y : region.y + y;
        return page.GetPixels32()[static_cast<std::size_t>(row * page.w() + region.x + x)];
    }

private:
    int m_size;
    // Declared before the objects that use it, so it is destroyed after them. m_anim belongs to an
    // object in this world, while the nails, declared last, go first because they were built from
    // the record, the set and the skeleton.
    TextureServiceWorld m_world;
    engine::SkeletonAnimation* m_anim = nullptr;
    std::unique_ptr<HandTextureSet> m_set;
    std::shared_ptr<Character> m_record;
    std::unique_ptr<CharacterNails> m_nails;
};

} // namespace game::testing
