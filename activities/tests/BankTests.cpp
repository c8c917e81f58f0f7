/*
 * Feeds small JSON files to the make-up, outfit, nail and sticker banks through a test world and
 * checks what comes out: file order, grouping by category, lookup by id and the result for absent
 * or damaged data. Tests that need data write it first and only then call GetInstance() or Read(),
 * so loading sees the finished files. Some tests go one step further and read the same data
 * through the lookups that the install functions place in the world's context. The last test runs
 * the banks over the built data tree instead of made-up entries.
 */
#include "activities/ActivitiesInstall.h"
#include "activities/banks/BankLookups.h"
#include "activities/banks/MakeUpBank.h"
#include "activities/banks/MakeUpStickerBank.h"
#include "activities/banks/NailsBank.h"
#include "activities/banks/NailsListBanks.h"
#include "activities/banks/OutfitBank.h"

#include "character/model/ItemLookups.h"
#include "progress/badges/RewardGraphicSources.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using OC = OutfitCategory;
using Ids = std::vector<std::string>;

class BankTest : public ::testing::Test {
protected:
    // Takes the path without its extension, so "Nails/NailsBank" is written as
    // "Nails/NailsBank.json". Call it before the bank in question is first asked for.
    void WritePackaged(std::string_view in_path, std::string_view in_json) {
        m_world.WriteData(std::string(in_path) + ".json", in_json);
    }
    // GoogleTest builds a new fixture for each test, so files written by one test go into that
    // test's own world.
    engine::testing::TestWorld m_world{0.0};
};

TEST_F(BankTest, MakeUpItemsKeepFileOrderAndCategoriesAnyCase) {
    // The ids are deliberately out of alphabetical order: a container sorted by key would give
    // a_lip before z_lip and fail the first check. The space in "eye shadow" keeps it from
    // matching EYESHADOW.
    WritePackaged("MakeUp/MakeUpBank", R"({
      "z_lip": {"Category": "Lipstick", "IconKey": "i1", "PairedKey": "", "ThemeKey": "Winter",
                "Slots": {"Top": {"Attachment": "", "Image": "lip_top"}, "Bottom": {"Attachment": "", "Image": "lip_bottom"}}},
      "a_lip": {"Category": "LIPSTICK", "IconKey": "i2", "Slots": {}},
      "shadow": {"Category": "eyeshadow", "PairedKey": "Magenta"},
      "odd": {"Category": "eye shadow"}
    })");
    const MakeUpBank& bank = MakeUpBank::GetInstance();
    EXPECT_EQ(bank.MakeUpByCategory.at(MakeUpCategory::LIPSTICK), (Ids{"z_lip", "a_lip"}));
    EXPECT_EQ(bank.MakeUpByCategory.at(MakeUpCategory::EYESHADOW), (Ids{"shadow"}));
    // An item whose category matches no member isn't dropped; it is grouped under COUNT.
    EXPECT_EQ(bank.MakeUpByCategory.at(MakeUpCategory::COUNT), (Ids{"odd"}));
    const MakeUpData* lip = bank.MakeUp.Find("z_lip");
    ASSERT_NE(lip, nullptr);
    EXPECT_EQ(lip->ThemeKey, "Winter");
    // Slots keep file order as well: Top comes before Bottom, the reverse of alphabetical order.
    Ids slots;
    for (const auto& [name, slot] : lip->Slots) slots.push_back(name + "=" + slot.Image);
    EXPECT_EQ(slots, (Ids{"Top=lip_top", "Bottom=lip_bottom"}));
    EXPECT_EQ(bank.MakeUp.Find("missing"), nullptr);
}

TEST_F(BankTest, AnUnknownCategoryIsParsedAgainUntilItNamesAMember) {
    // A failed parse isn't remembered, so correcting the text from "eye shadow" to "EyeShadow"
    // takes effect on the next call. A successful parse is remembered, and later changes to
    // Category are ignored: the text ends as "Lipstick" while the answer stays EYESHADOW.
    MakeUpData item;
    item.Category = "eye shadow";
    EXPECT_EQ(item.GetCategory(), MakeUpCategory::COUNT);
    item.Category = "EyeShadow";
    EXPECT_EQ(item.GetCategory(), MakeUpCategory::EYESHADOW);
    item.Category = "Lipstick";  // cached once parsed
    EXPECT_EQ(item.GetCategory(), MakeUpCategory::EYESHADOW);

    // Case is ignored but the whole member name is needed, underscore included: "shape" isn't
    // enough for NAIL_SHAPE. The text "COUNT" gives the same answer as an unknown name.
    struct Case { const char* m_text; NailsCategory m_category; };
    const Case k_cases[] = {{"nail_shape", NailsCategory::NAIL_SHAPE}, {"Nail_Shape", NailsCategory::NAIL_SHAPE},
                            {"NAIL_TIPS", NailsCategory::NAIL_TIPS}, {"shape", NailsCategory::COUNT}, {"COUNT", NailsCategory::COUNT}};
    for (const Case& c : k_cases) {
        // A new item for each text, so that no category parsed earlier can answer for the next
        // one.
        NailsData nail;
        nail.Category = c.m_text;
        EXPECT_EQ(nail.GetCategory(), c.m_category) << c.m_text;
    }
}

TEST_F(BankTest, OutfitsJoinGarmentsThenBodyPartsAndKeepTheFirstOfARepeatedId) {
    // The stray commas in DisableSlots test the splitting: ",feet,,toes," has empty pieces at both
    // ends and in the middle, and only feet and toes may remain.
    WritePackaged("Outfits/OutfitBank", R"({
      "shoes": {"Category": "shoes", "DisableSlots": ",feet,,toes,", "Slots": {"Feet": {"Attachment": "feet", "Image": "shoes_red"}}},
      "top": {"Category": "Top"}
    })");
    // "top" appears in both files with different categories, so the category found later shows
    // which entry was kept: Top from the first file, not Skirt from the second.
    WritePackaged("Outfits/BodyPartBank", R"({"body": {"Category": "BODY"}, "top": {"Category": "Skirt"}})");
    // The capture has to exist before the bank is first asked for, or the warning about the
    // repeated id would be missed.
    engine::ScopedLogCapture log;
    const OutfitBank& bank = OutfitBank::GetInstance();
    Ids ids;
    for (const auto& [id, item] : bank.Outfits) ids.push_back(id);
    EXPECT_EQ(ids, (Ids{"shoes", "top", "body"}));
    EXPECT_EQ(bank.Outfits.Find("top")->GetCategory(), OC::TOP);
    EXPECT_TRUE(log.Contains("repeats the id 'top'", engine::LogLevel::WARNING)) << log.GetText();
    EXPECT_EQ(bank.OutfitsByCategory.at(OC::BODY), (Ids{"body"}));
    EXPECT_EQ(bank.Outfits.Find("shoes")->GetSlotsToDisable(), (Ids{"feet", "toes"}));
    // An item without DisableSlots gives an empty list, not a list holding one empty name.
    EXPECT_TRUE(bank.Outfits.Find("top")->GetSlotsToDisable().empty());
    EXPECT_EQ(bank.Outfits.Find("dress"), nullptr);
}

TEST_F(BankTest, ExclusiveCategories) {
    struct Case { OC m_category; std::vector<OC> m_excluded; };
    // Each valid category lists itself first, which is how a new garment replaces one of its own
    // kind. The order of the rest is checked too, since the vectors are compared element by
    // element. COUNT and a value outside the enum, here -3, must give an empty list.
    const Case k_cases[] = {
        {OC::BODY, {OC::BODY}},
        {OC::TOP, {OC::TOP, OC::DRESS_LONG}},
        {OC::DRESS_LONG, {OC::DRESS_LONG, OC::TOP, OC::TROUSERS, OC::SKIRT, OC::SHORTS}},
        {OC::SKIRT, {OC::SKIRT, OC::DRESS_LONG, OC::TROUSERS, OC::SHORTS}},
        {OC::SHOES, {OC::SHOES, OC::BOOTS}},
        {OC::BOOTS, {OC::BOOTS, OC::SHOES}},
        {OC::EARRINGS, {OC::EARRINGS}},
        {OC::COUNT, {}},
        {static_cast<OC>(-3), {}},
    };
    for (const Case& c : k_cases) {
        const auto excluded = OutfitBank::GetMutuallyExclusiveCategories(c.m_category);
        EXPECT_EQ(std::vector<OC>(excluded.begin(), excluded.end()), c.m_excluded) << static_cast<int>(c.m_category);
    }
}

TEST_F(BankTest, NailsAndListsReadInFileOrder) {
    // A shape stands between the two tips, so grouping has to gather tip_b and tip_a while keeping
    // their order in the file.
    WritePackaged("Nails/NailsBank", R"({
      "tip_b": {"Image": "b", "Category": "nail_tips"}, "shape_x": {"Image": "x", "Category": "NAIL_SHAPE"},
      "tip_a": {"Image": "a", "Category": "Nail_Tips"}, "odd": {"Category": "shape"}
    })");
    // These banks are JSON arrays, not objects keyed by id. The sticker and accessory files hold
    // objects with an Id, while the hand ring file holds plain strings.
    WritePackaged("Nails/NailsStickerBank", R"([{"Id": "s2", "ThemeKey": "Spring"}, {"Id": "s1"}])");
    WritePackaged("Nails/NailsAccessoryBank", R"([{"Id": "gem"}])");
    WritePackaged("Nails/HandRingBank", R"(["ring_b", "ring_a"])");
    WritePackaged("MakeUp/MakeUpStickerBank", R"([{"Id": "star", "ThemeKey": ""}])");
    const NailsBank& bank = NailsBank::GetInstance();
    EXPECT_EQ(bank.NailsByCategory.at(NailsCategory::NAIL_TIPS), (Ids{"tip_b", "tip_a"}));  // a new hand takes tip_b
    EXPECT_EQ(bank.NailsByCategory.at(NailsCategory::NAIL_SHAPE), (Ids{"shape_x"}));
    EXPECT_EQ(bank.NailsByCategory.at(NailsCategory::COUNT), (Ids{"odd"}));
    EXPECT_EQ(bank.Nails.Find("tip_a")->Image, "a");

    const std::vector<StickerMetaData> stickers = NailsStickerBank::Read();
    ASSERT_EQ(stickers.size(), 2u);
    EXPECT_EQ(stickers[0].Id, "s2");
    EXPECT_EQ(stickers[0].ThemeKey, "Spring");
    // at(0) throws on an empty list, so a bank that read nothing fails the test here instead of
    // being indexed past its end.
    EXPECT_EQ(NailsAccessoryBank::Read().at(0).Id, "gem");
    EXPECT_EQ(HandRingBank::Read(), (Ids{"ring_b", "ring_a"}));
    EXPECT_EQ(MakeUpStickerBank::Read().at(0).Id, "star");
}

// The character's layers reach the banks through the World's lookups.
TEST_F(BankTest, LookupsAnswerFromTheBanks) {
    WritePackaged("MakeUp/MakeUpBank", R"({"lens": {"Category": "Contacts", "Slots": {"Eye": {"Attachment": "eye_left", "Image": "Items/lens"}}}})");
    WritePackaged("Nails/NailsBank", R"({"tip_b": {"Image": "b", "Category": "nail_tips"}, "shape_x": {"Image": "x", "Category": "NAIL_SHAPE"}})");
    WritePackaged("MakeUp/MakeUpStickerBank", R"([{"Id": "star"}])");
    WritePackaged("Nails/HandRingBank", R"(["ring_a"])");
    InstallBankLookups(m_world.GetWorld());
    engine::WorldContext& context = m_world->GetContext();

    // The lookup hands over the bank's slot as key, attachment and image, joined here as
    // "Eye/eye_left/Items/lens". An unknown id gives no value at all, which callers can tell from
    // an item with no slots.
    const auto slots = context.Get<MakeUpItemLookup>().m_findSwapItem("lens");
    ASSERT_TRUE(slots.has_value());
    ASSERT_EQ(slots->size(), 1u);
    EXPECT_EQ((*slots)[0].m_key + "/" + (*slots)[0].m_attachment + "/" + (*slots)[0].m_image, "Eye/eye_left/Items/lens");
    EXPECT_FALSE(context.Get<MakeUpItemLookup>().m_findSwapItem("gone").has_value());

    const NailItemLookup& nails = context.Get<NailItemLookup>();
    // The flag picks the kind of nail item: true asks for a shape, false for a tip. An id of the
    // other kind counts as not found.
    EXPECT_EQ(nails.m_findImage("shape_x", true), std::optional<std::string>("x"));
    EXPECT_EQ(nails.m_findImage("shape_x", false), std::nullopt);  // a shape is no tip
    // The first item is the first tip in file order, not simply the first entry of that kind by
    // name.
    EXPECT_EQ(nails.m_firstItem(false), "tip_b");

    const StickerLookup& stickers = context.Get<StickerLookup>();
    EXPECT_TRUE(stickers.m_exists("Stickers", "star"));
    // ring_a is written only to the hand ring file, so the "NailAccessories" group must search the
    // rings too.
    EXPECT_TRUE(stickers.m_exists("NailAccessories", "ring_a"));
    EXPECT_FALSE(stickers.m_exists("Stickers", "retired"));
}

// The event rewards' icons come from the make-up and outfit banks; an unknown item has none.
TEST_F(BankTest, RewardIconsComeFromTheBanks) {
    WritePackaged("MakeUp/MakeUpBank", R"({"lip_red": {"Category": "Lipstick", "IconKey": "icon_lip_red"}})");
    WritePackaged("Outfits/OutfitBank", R"({"top_star": {"Category": "Top", "IconKey": "icon_top_star"}})");
    InstallActivities(m_world.GetWorld());
    const RewardGraphicSources& rewards = m_world->GetContext().Get<RewardGraphicSources>();
    EXPECT_EQ(rewards.m_makeUpIconKey("lip_red"), std::optional<std::string>("icon_lip_red"));
    EXPECT_EQ(rewards.m_outfitIconKey("top_star"), std::optional<std::string>("icon_top_star"));
    // The two icon lookups don't fall back on each other: top_star exists, but only as an outfit.
    EXPECT_EQ(rewards.m_makeUpIconKey("top_star"), std::nullopt);
    EXPECT_EQ(rewards.m_outfitIconKey("gone"), std::nullopt);
}

TEST_F(BankTest, MissingOrDamagedFilesLeaveBanksEmpty) {
    // Two kinds of damage: text that isn't valid JSON, and a valid array with numbers where
    // strings belong. The other banks read below have no file at all.
    WritePackaged("Nails/NailsBank", "{damaged");
    WritePackaged("Nails/HandRingBank", R"([1, 2])");
    engine::ScopedLogCapture log;
    EXPECT_TRUE(MakeUpBank::GetInstance().MakeUp.Empty());
    EXPECT_TRUE(OutfitBank::GetInstance().Outfits.Empty());
    EXPECT_TRUE(NailsBank::GetInstance().Nails.Empty());
    // The category map has no entries either, so at() on it would throw; code that uses it on a
    // damaged bank must check first.
    EXPECT_TRUE(NailsBank::GetInstance().NailsByCategory.empty());
    EXPECT_TRUE(HandRingBank::Read().empty());
    EXPECT_TRUE(MakeUpStickerBank::Read().empty());
    // Only the total is checked: at least one of these reads has to complain, whichever it is.
    EXPECT_GT(log.Count(engine::LogLevel::WARNING) + log.Count(engine::LogLevel::ERROR), 0);
}

// The banks as the game ships them load cleanly, and a new hand finds a default tip and shape.
TEST_F(BankTest, PackagedBanksLoadWithoutComplaint) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    // This must stop the test, because building a std::string from a null pointer below would be
    // undefined behaviour.
    ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    for (const char* bank : {"MakeUp/MakeUpBank", "MakeUp/MakeUpStickerBank", "Outfits/OutfitBank", "Outfits/BodyPartBank",
                             "Nails/NailsBank", "Nails/NailsStickerBank", "Nails/NailsAccessoryBank", "Nails/HandRingBank"}) {
        // The files are copied into the test world so that the banks load them by the same route
        // as the made-up data above.
        std::ifstream file(std::string(data) + "/" + bank + ".json");
        ASSERT_TRUE(file.good()) << bank;
        WritePackaged(bank, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
    engine::ScopedLogCapture log;
    // No COUNT group means that every category text in the file named a member; one misspelt
    // category would create the group.
    EXPECT_EQ(MakeUpBank::GetInstance().MakeUpByCategory.count(MakeUpCategory::COUNT), 0u);
    EXPECT_EQ(OutfitBank::GetInstance().OutfitsByCategory.count(OC::COUNT), 0u);
    const NailsBank& nails = NailsBank::GetInstance();
    EXPECT_FALSE(nails.NailsByCategory.at(NailsCategory::NAIL_TIPS).empty());
    EXPECT_FALSE(nails.NailsByCategory.at(NailsCategory::NAIL_SHAPE).empty());
    EXPECT_FALSE(MakeUpStickerBank::Read().empty());
    EXPECT_FALSE(NailsStickerBank::Read().empty());
    EXPECT_FALSE(NailsAccessoryBank::Read().empty());
    EXPECT_FALSE(HandRingBank::Read().empty());
    // This also catches an id repeated between the outfit and body part files, since that is
    // logged as a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING) + log.Count(engine::LogLevel::ERROR), 0) << log.GetText();
}

} // namespace
} // namespace game::testing
