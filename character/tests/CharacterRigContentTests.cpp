// The packaged customer rig as the game ships it: it loads from the built data tree and names
// every bone, slot and animation the avatar, its make-up and clothing layers, the hair and the
// animation behaviour look up, and every region its attachments draw is in the packed atlas;
// every customer has a template and a look of the rig.

#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "character/tests/TextureFixtures.h"
#include "character/texture/CharacterTextureSet.h"
#include "character/texture/HandTextureSet.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;

// The rig and the object templates the avatar service instantiates per resource level.
constexpr const char* k_rigFolders[] = {"Skeletons/Character", "Skeletons/CharacterMaster", "CharacterMasterRig",
                                        "CharacterMasterRig/Med", "CharacterMasterRig/High", "Skeletons/Hand", "Nails",
                                        "Nails/HandAvatar", "Characters"};
// The make-up layer's fourteen regions by their slots; lips and brows are read twice.
constexpr const char* k_makeUpSlots[] = {"lip_top", "lip_bottom", "eyebrow_left", "eyebrow_right",
                                         "makeup/eyelid_left", "makeup/eyelid_right", "makeup/eyeshadow_left",
                                         "makeup/eyeshadow_right", "eyelash_left", "eyelash_right",
                                         "makeup/eyeliner_left", "makeup/eyeliner_right", "eyeliner_left_base",
                                         "eyeliner_right_base"};
// Counts from the front of k_makeUpSlots, so the two lips and two brows must stay its first four
// entries. The packing test then makes 4 * 2 + 10 = 18 reads from the fourteen slots.
constexpr int k_makeUpSlotsReadTwice = 4;

// Copies the built data tree into a test world, so that the tests run the engine's own loaders
// over the shipped files, and records the log from before that copying starts.
class CharacterRigContentTest : public ::testing::Test {
protected:
    // The copy is not recursive: a subfolder such as CharacterMasterRig/Med reaches the world
    // because k_rigFolders lists it separately. A new folder of rig data needs its own entry
    // there.
    CharacterRigContentTest() {
        const char* data = std::getenv("MAKEOVER_DATA_DIR");
        // An ASSERT macro cannot be used in a constructor, so a missing variable is recorded as a
        // failure and the code goes on with "." as the data folder.
        EXPECT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
        for (const char* rigFolder : k_rigFolders) {
            const fs::path folder = fs::path(data != nullptr ? data : ".") / rigFolder;
            std::error_code error;
            // With the error_code argument a folder that cannot be opened gives an empty range and
            // sets error instead of throwing, so the remaining folders are still copied.
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
                if (!entry.is_regular_file()) continue;  // the SVG sources copied beside the rig
                // Binary mode keeps the bytes as they are on disk, with no newline translation on
                // platforms that do it.
                std::ifstream file(entry.path(), std::ios::binary);
                // The name keeps its path relative to the data tree, because the loaders ask for
                // names such as "Skeletons/Character/Character".
                m_world.World().WriteData(std::string(rigFolder) + "/" + entry.path().filename().string(),
                                  std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
            }
            // Tells a folder that could not be opened from one that is merely empty, which passes.
            EXPECT_FALSE(error) << folder << ": " << error.message();
        }
    }
    testing::TextureServiceWorld m_world;
    // Declared after m_world, so it is built once the world stands and before the constructor body
    // copies the files. Messages from building the world itself fall outside the counts the tests
    // make.
    engine::ScopedLogCapture m_log;
};

// Code looks these parts up by name, so renaming one in the rig compiles and loads without trouble
// and shows up here. The failed lookups are EXPECTs, so a single run lists each missing name.
TEST_F(CharacterRigContentTest, TheRigNamesEveryBoneSlotAndAnimationLookedUp) {
    const std::shared_ptr<engine::SkeletonDataAsset> asset = engine::LoadSkeletonDataAsset("Skeletons/Character/Character");
    ASSERT_TRUE(asset && asset->m_data) << m_log.GetText();
    // Checked before the lookups below, so that the counts speak of copying and loading the rig
    // and not of a name that is missing.
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();
    const engine::SkeletonData& data = *asset->m_data;

    // Eye tracking, the hair head's roots and the outfits' neck and arms.
    for (const char* bone : {"root", "head", "neck", "eye_left", "eye_right", "iris_left", "iris_right", "hair_root_back",
                             "hair_root_front", "arm_left", "arm_right", "hand_left", "hand_right", "torso", "hip",
                             "lid_left", "lid_right"}) {
        // The result is an index and 0 is a valid one, so the test is for a non-negative number
        // and not for a true value.
        EXPECT_GE(data.FindBone(bone), 0) << "bone " << bone;
    }
    // The make-up layer's fourteen regions, then the body and clothing the outfits paint.
    for (const char* slot : {"lip_top", "lip_bottom", "eyebrow_left", "eyebrow_right", "makeup/eyelid_left",
                             "makeup/eyelid_right", "makeup/eyeshadow_left", "makeup/eyeshadow_right", "eyelash_left",
                             "eyelash_right", "makeup/eyeliner_left", "makeup/eyeliner_right", "eyeliner_left_base",
                             "eyeliner_right_base", "head", "body", "neck", "top", "bottom", "sleeve_left", "sleeve_right",
                             "arm_left", "arm_right", "hand_left", "hand_right", "leg_left", "leg_right", "shoe_left",
                             "shoe_right", "hair_back", "hair_front", "hair_accessory", "eye_left", "eye_right",
                             "iris_left", "iris_right", "lid_left", "lid_right"}) {
        // The first fourteen names repeat k_makeUpSlots by hand. A make-up slot that is added or
        // renamed has to change in both places.
        EXPECT_GE(data.FindSlot(slot), 0) << "slot " << slot;
    }
    for (const char* animation : {"idle", "blink", "happy", "surprised", "laugh", "unhappy", "wave", "walk",
                                  "hairscene_entrance01", "lobby_intro", "event_gen_bonus", "hairscene_success01",
                                  "hairscene_success02", "hairscene_success03", "hairscene_success04", "makeup_success01",
                                  "makeup_start", "makeup_middle", "makeup_end", "makeup_lipstick_start",
                                  "makeup_lipstick_middle", "makeup_lipstick_end"}) {
        EXPECT_NE(data.FindAnimation(animation), nullptr) << "animation " << animation;
    }
    // Asserted separately from the data, because the loop below dereferences the atlas for each
    // attachment.
    ASSERT_TRUE(asset->m_atlas);
    // Goes through the attachments and not the slots, so art that is hidden in the setup pose is
    // checked too, such as a lid that appears during a blink.
    for (const std::unique_ptr<engine::Attachment>& attachment : data.m_attachments) {
        // FindRegion fills page and region. Here its return value is enough, since where the
        // region lies is the concern of the page tests below.
        int page = -1;
        const engine::AtlasRegion* region = nullptr;
        EXPECT_TRUE(asset->m_atlas->FindRegion(attachment->m_region, page, region)) << "region " << attachment->m_region;
    }
}

// A blink closes the lids over the eyes; it never squashes the eyes themselves.
TEST_F(CharacterRigContentTest, TheBlinkClosesTheLidsOverTheEyes) {
    const std::shared_ptr<engine::SkeletonDataAsset> asset = engine::LoadSkeletonDataAsset("Skeletons/Character/Character");
    ASSERT_TRUE(asset && asset->m_data) << m_log.GetText();
    // One skeleton serves both animations, so each pass has to put it back into its setup pose
    // first.
    engine::Skeleton skeleton(asset->m_data);
    for (const char* animation : {"idle", "blink"}) {
        // The moment at which each animation should have the lids shut: 2.28 into idle, which
        // contains a blink of its own, and 0.08 into blink. Retiming either animation means moving
        // its number here.
        const float closed = std::string_view(animation) == "idle" ? 2.28f : 0.08f;
        // Without this reset the lids that idle had shown could still be attached when blink is
        // applied, and blink would pass without closing anything.
        skeleton.SetToSetupPose();
        asset->m_data->FindAnimation(animation)->Apply(skeleton, 0.0f, closed, false, 1.0f, nullptr, 0.0f, nullptr);
        for (const char* side : {"left", "right"}) {
            // A lid is shown by giving its slot an attachment, so a non-null one means that the
            // eye is covered.
            EXPECT_NE(skeleton.FindSlot(std::string("lid_") + side)->GetAttachment(), nullptr) << animation << " " << side;
            // Compares the posed scale with the bone's own setup value and not with 1, so an eye
            // drawn at another scale still passes as long as the animation leaves it alone.
            EXPECT_FLOAT_EQ(skeleton.FindBone(std::string("eye_") + side)->m_scaleY,
                            skeleton.FindBone(std::string("eye_") + side)->GetData().m_scaleY)
                << animation << " " << side;
        }
    }
    // The opposite check: without it, lids that were attached in the setup pose would satisfy the
    // loop above with no animation at all.
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("lid_left")->GetAttachment(), nullptr) << "open eyes at rest";
}

// Ties three things together for each customer: the template file loads, the record in it carries
// her key and name, and the rig has a skin for her.
TEST_F(CharacterRigContentTest, EveryCustomerHasATemplateAndALookOfTheRig) {
    const std::shared_ptr<engine::SkeletonDataAsset> asset = engine::LoadSkeletonDataAsset("Skeletons/Character/Character");
    ASSERT_TRUE(asset && asset->m_data) << m_log.GetText();
    // Casting the index relies on the characters being numbered from 0 to COUNT - 1 without gaps.
    // A character added before COUNT is covered without a change here.
    for (int i = 0; i < static_cast<int>(Characters::COUNT); ++i) {
        const Characters character = static_cast<Characters>(i);
        const std::string name = CharacterUtils::CharacterToName(character);
        const std::shared_ptr<Character> record = Character::LoadBrandDefaultCharacter(character);
        // Ends the whole test at the first template that fails to load, as the record is
        // dereferenced next. Later customers are then not looked at in that run.
        ASSERT_NE(record, nullptr) << Character::GetCharacterSourceFileName(character) << m_log.GetText();
        EXPECT_EQ(record->GetChar(), character) << name;
        EXPECT_EQ(record->GetName(), name);
        // The rig's own skin is the first customer's look.
        EXPECT_NE(asset->m_data->FindSkin(character == Characters::MORVELLA ? "default" : name), nullptr) << name;
    }
    // Checks the selfie template for the one customer known to have her own file. For ZENOBE, as
    // CharacterTests.cpp shows, the selfie name falls back to the default template.
    EXPECT_NE(Character::LoadBrandSelfieCharacter(Characters::MORVELLA), nullptr) << m_log.GetText();
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();
}

// Each customer's animation settings (the lobby's) and the activities' default one name
// animations of the rig, and each customer has a move of her own.
TEST_F(CharacterRigContentTest, EveryCustomersAnimationSettingsPlayAnimationsOfTheRig) {
    const std::shared_ptr<engine::SkeletonDataAsset> asset = engine::LoadSkeletonDataAsset("Skeletons/CharacterMaster/CharacterMaster");
    ASSERT_TRUE(asset && asset->m_data) << m_log.GetText();
    std::vector<fs::path> files;
    for (int i = 0; i < static_cast<int>(Characters::COUNT); ++i) {
        const std::string name = CharacterUtils::CharacterToName(static_cast<Characters>(i));
        // The move of her own goes by a fixed pattern: "signature_" and her lower-case name, as in
        // "signature_morvella".
        EXPECT_NE(asset->m_data->FindAnimation("signature_" + name), nullptr) << name;
        files.push_back(fs::path("Characters") / "AnimationSettings" / (name + ".json"));
    }
    // The activities' default goes through the same checks as the customers' files, so it must
    // have the same set of lists.
    files.push_back(fs::path("AnimationSettings") / "Activity_Customer.json");
    for (const fs::path& path : files) {
        const std::string name = path.string();
        // Read straight from the data tree, since neither settings folder is in k_rigFolders and
        // the test world therefore has no copy.
        std::ifstream file(fs::path(std::getenv("MAKEOVER_DATA_DIR")) / path);
        ASSERT_TRUE(file.good()) << name;
        // The last argument turns exceptions off. Malformed text then gives a discarded value,
        // which is not an object, so the next line fails with the file's name instead of the test
        // ending in a throw.
        const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(settings.is_object()) << name;
        int lists = 0;
        for (const auto& [field, value] : settings.items()) {
            // Plain values among the settings are passed over. The lists are the fields that name
            // animations.
            if (!value.is_array()) continue;
            ++lists;
            EXPECT_FALSE(value.empty()) << name << ": " << field;
            for (const nlohmann::json& entry : value) {
                // An entry without the key yields empty text instead of throwing, and is looked up
                // like the others so that the failure names its file and field.
                const std::string animation = entry.value("AnimationName", "");
                EXPECT_NE(asset->m_data->FindAnimation(animation), nullptr) << name << ": " << field << " plays '" << animation << "'";
            }
        }
        // The loop checks whatever lists it finds, so a list dropped from a file would otherwise
        // go unnoticed. Adding a list to the settings means raising this number and adding it to
        // each file.
        EXPECT_EQ(lists, 11) << name;
    }
}

// Loading the skeleton asset alone does not show that the object templates refer to it properly.
// Here each template is instantiated and its component has to build a skeleton from that
// reference.
TEST_F(CharacterRigContentTest, BothResourceLevelTemplatesBuildTheRig) {
    for (const char* path : {"CharacterMasterRig/Character", "CharacterMasterRig/CharacterMed"}) {
        engine::SceneObject* rig = m_world.World().GetWorld().Instantiate(path);
        ASSERT_NE(rig, nullptr) << path << m_log.GetText();
        engine::SkeletonAnimation* skeleton = rig->GetComponent<engine::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr) << path;
        EXPECT_TRUE(skeleton->Initialize(false)) << path;
        ASSERT_NE(skeleton->GetSkeleton(), nullptr) << path;
        // Looking for a make-up slot shows that the customer rig was built, and not merely some
        // skeleton.
        EXPECT_GE(skeleton->GetSkeleton()->GetData().FindSlot("lip_top"), 0) << path;
    }
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();
}

// The character pages at either resource level: one page laid out like the rig's packed atlas
// (the medium level at half size), a region for every visible slot, and the make-up regions
// column-packed into the make-up layer's textures (512 at medium, 1024 at high).
TEST_F(CharacterRigContentTest, TheCharacterPagesMatchTheRigAndHoldTheMakeUpColumns) {
    // One row per resource level: the template to instantiate, the level handed to the texture
    // set, and the side of the make-up layer's square texture.
    struct Case {
        const char* rig;
        int level;
        int textureSize;
    };
    // The full-size atlas is the yardstick for both levels. Expected values come from it and are
    // not written out, so repacking the rig's art needs no edit here.
    const std::shared_ptr<engine::SkeletonDataAsset> packed =
        engine::LoadSkeletonDataAsset("Skeletons/CharacterMaster/CharacterMaster");
    ASSERT_TRUE(packed && packed->m_atlas) << m_log.GetText();
    for (const Case& c : {Case{"CharacterMasterRig/CharacterMed", 0, 512}, Case{"CharacterMasterRig/Character", 1, 1024}}) {
        engine::SceneObject* rig = m_world.World().GetWorld().Instantiate(c.rig);
        ASSERT_NE(rig, nullptr) << c.rig << m_log.GetText();
        engine::SkeletonAnimation& anim = *rig->GetComponent<engine::SkeletonAnimation>();
        ASSERT_TRUE(anim.Initialize(false)) << c.rig;
        CharacterTextureSet set("morvella", anim, c.level, false);
        ASSERT_EQ(set.GetPages().size(), packed->m_atlas->GetData().m_pages.size()) << c.rig;
        // The medium level is stored at half size, so a page 2048 wide in the packed atlas is
        // expected to be 1024 wide at level 0 and 2048 at level 1. Positions and sizes of regions
        // scale the same way.
        const int divisor = c.level == 0 ? 2 : 1;
        EXPECT_EQ(set.GetPages()[0]->w(), packed->m_atlas->GetData().m_pages[0].m_width / divisor) << c.rig;

        // Every slot that shows something at rest draws from its place in the packed atlas.
        for (const engine::Slot& slot : anim.GetSkeleton()->GetSlots()) {
            // A slot with no attachment in the setup pose draws nothing at rest and is left out of
            // the comparison.
            if (slot.GetAttachment() == nullptr) continue;
            const std::string& name = slot.GetData().m_name;
            const TextureRegion* region = set.FindRegion(name);
            ASSERT_NE(region, nullptr) << c.rig << ": slot " << name;
            int page = -1;
            const engine::AtlasRegion* source = nullptr;
            // Looked up by the region's name and not the slot's, because the two may differ. This
            // also shows that the page region came from the packed atlas.
            ASSERT_TRUE(packed->m_atlas->FindRegion(region->name, page, source)) << region->name;
            EXPECT_EQ(region->x, source->m_x / divisor) << c.rig << ": " << name;
            EXPECT_EQ(region->y, source->m_y / divisor) << c.rig << ": " << name;
            EXPECT_EQ(region->w, source->m_width / divisor) << c.rig << ": " << name;
            EXPECT_EQ(region->h, source->m_height / divisor) << c.rig << ": " << name;
        }

        // Column packing: a region that would pass the bottom starts a new column one widest
        // region to the right; every column must stay inside the texture.
        int widest = 0;
        // Holds addresses, so two slots that resolve to the same region collide even if their
        // names differ. The packing below counts each slot as a separate piece, which a shared
        // region would make wrong.
        std::set<const TextureRegion*> distinct;
        // A first pass, because the column step is the widest of the fourteen regions and must be
        // known before the first one is placed.
        for (const char* slot : k_makeUpSlots) {
            ASSERT_NE(set.FindRegion(slot), nullptr) << c.rig << ": make-up slot " << slot;
            widest = std::max(widest, set.FindRegion(slot)->w);
            EXPECT_TRUE(distinct.insert(set.FindRegion(slot)).second) << c.rig << ": " << slot << " shares its region";
        }
        int x = 0;
        int y = 0;
        int index = 0;
        for (const char* slot : k_makeUpSlots) {
            // The index goes up once per slot and not per read, so slots 0 to 3 take two places
            // each and the others one.
            const int reads = index++ < k_makeUpSlotsReadTwice ? 2 : 1;
            for (int read = 0; read < reads; ++read) {
                const int h = set.FindRegion(slot)->h;
                // With a texture of 512 and regions 200 high, two reach y = 400. The third would
                // reach 600, so x moves on by the widest width and y restarts at 0, ending at 200.
                // A region that ends exactly at 512 stays in its column.
                if (y + h > c.textureSize) x += widest, y = 0;
                y += h;
                // A new column has already been started where needed, so this can fail only for a
                // single region taller than the whole texture.
                EXPECT_LE(y, c.textureSize) << c.rig << ": " << slot;
            }
        }
        // Here x is the left edge of the last column. With a widest region of 150, three columns
        // end at 300 + 150 = 450 and fit into 512, while a fourth would end at 600.
        EXPECT_LE(x + widest, c.textureSize) << c.rig;
        set.UnloadTextures();
    }
    // The bare test director complains of the platform services it lacks; the pages of nothing.
    EXPECT_FALSE(m_log.Contains("Texture", engine::LogLevel::WARNING)) << m_log.GetText();
}

// First checks the names in the hand rig and the size of its nail art, then builds the hand's
// texture pages from the same skeleton and compares them with the atlas it draws from.
TEST_F(CharacterRigContentTest, TheHandRigCarriesEveryFingerTipRingSlotAndNailShape) {
    engine::SceneObject* hand = m_world.World().GetWorld().Instantiate("Nails/CharacterHandAvatar");
    ASSERT_NE(hand, nullptr) << m_log.GetText();
    engine::SkeletonAnimation* skeleton = hand->GetComponent<engine::SkeletonAnimation>();
    // The null test comes first and short-circuits, so Initialize is not called on a missing
    // component.
    ASSERT_TRUE(skeleton != nullptr && skeleton->Initialize(false)) << m_log.GetText();
    const engine::SkeletonData& data = skeleton->GetSkeleton()->GetData();
    for (const char* slot : {"thumb_ring_slot", "index_ring_slot", "middle_ring_slot", "ring_finger_ring_slot",
                             "little_ring_slot"}) {
        EXPECT_GE(data.FindSlot(slot), 0) << slot;
    }
    // Tip bones follow one pattern, as in "ring_bone_tip". The ring slots do not: the ring
    // finger's is "ring_finger_ring_slot", which is why the slots above are spelt out in full.
    for (const std::string finger : {"thumb", "index", "middle", "ring", "little"}) {
        EXPECT_GE(data.FindBone(finger + "_bone_tip"), 0) << finger;
    }
    // Any shape fits any finger: the nail regions share one size.
    const engine::SkeletonAtlas& atlas = *skeleton->m_skeletonDataAsset->m_atlas;
    const engine::AtlasRegion* first = nullptr;
    for (const char* shape : {"nail_round_large_outline_Duplicate", "nail_oval_large_outline", "nail_round_large_outline",
                              "nail_almond_large_outline", "nail_square_large_outline"}) {
        int page = -1;
        const engine::AtlasRegion* region = nullptr;
        ASSERT_TRUE(atlas.FindRegion(shape, page, region)) << shape;
        // The first shape found sets the size and passes against itself. The other four are
        // measured against it, so no size is fixed here.
        if (first == nullptr) first = region;
        EXPECT_EQ(region->m_width, first->m_width) << shape;
        EXPECT_EQ(region->m_height, first->m_height) << shape;
    }
    // Checked before the texture set is built, so the counts cover the rig and its template but
    // not the making of pages.
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();

    // The hand avatar's pages (its art in greys, to be recoloured) lie where the rig draws from.
    HandTextureSet set("morvella", *skeleton, 1.0f);
    ASSERT_EQ(set.GetPages().size(), atlas.GetData().m_pages.size());
    for (const engine::Slot& slot : skeleton->GetSkeleton()->GetSlots()) {
        if (slot.GetAttachment() == nullptr) continue;
        const TextureRegion* region = set.FindRegion(slot.GetData().m_name);
        ASSERT_NE(region, nullptr) << slot.GetData().m_name;
        int page = -1;
        const engine::AtlasRegion* source = nullptr;
        ASSERT_TRUE(atlas.FindRegion(region->name, page, source)) << region->name;
        // Compared without a divisor, as these pages match the atlas at full size. Using one tuple
        // makes a mismatch report position and size together.
        EXPECT_EQ(std::make_tuple(region->x, region->y, region->w, region->h),
                  std::make_tuple(source->m_x, source->m_y, source->m_width, source->m_height))
            << slot.GetData().m_name;
    }
    set.UnloadTextures();
}

} // namespace
} // namespace game
