// The packaged outfit, make-up and nail banks against the rigs: every item paints slots the rig
// has, with images and menu icons that are packaged; every customer has a body, a default outfit,
// base eyeliner and lashes, make-up patterns and hand colours, and the menus have enough to
// choose from.

#include "engine/serial/JsonFwd.h"
#include "engine/render/AtlasFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;

// The tests read the built data tree through these helpers. A helper that cannot read or parse
// something records a failure and returns an empty value, so the test carries on and reports
// further problems. The rig's slots are gathered once per test, in the constructor, for the checks
// on what an item may paint.
class BankContentTest : public ::testing::Test {
protected:
    BankContentTest() {
        // A constructor cannot use the ASSERT macros, since they return a value-less result from
        // the function. A missing variable is therefore recorded as a failure and the current
        // folder stands in for the path.
        const char* data = std::getenv("MAKEOVER_DATA_DIR");
        EXPECT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
        m_data = data != nullptr ? data : ".";
        const engine::Json rig = ReadJson("Skeletons/CharacterMaster/CharacterMaster.json");
        for (const engine::Json& slot : rig.value("slots", engine::Json::array())) {
            // A slot without a resting attachment is left out, so an outfit that names it is
            // reported as having no rig slot.
            if (slot.contains("attachment")) m_paintedSlots.insert(slot["name"].get<std::string>());
        }
    }
    // The region names of a packed atlas (a UI atlas by its name, another by its path).
    std::set<std::string> Sprites(const std::string& in_atlas) const {
        std::string error;
        // "DressUpIcons" becomes "UIAtlas/DressUpIcons.atlas", while a name holding a slash, such
        // as "CustomisableTexture/HairStyles.atlas.txt", is used unchanged.
        const std::string path = in_atlas.find('/') == std::string::npos ? "UIAtlas/" + in_atlas + ".atlas" : in_atlas;
        const std::optional<engine::AtlasData> atlas = engine::ParseAtlas(ReadText(path), error);
        EXPECT_TRUE(atlas.has_value()) << in_atlas << ": " << error;
        std::set<std::string> names;
        // If parsing failed, an empty page list is walked instead of dereferencing the empty
        // optional. The caller then gets an empty set, and its own lookups fail by name.
        for (const engine::AtlasPage& page : atlas ? atlas->m_pages : std::vector<engine::AtlasPage>()) {
            for (const engine::AtlasRegion& region : page.m_regions) names.insert(region.m_name);
        }
        return names;
    }
    std::set<std::string> GradientNames() const {
        const engine::Json bank = ReadJson("CustomisableTexture/gradients.json");
        std::set<std::string> names;
        for (const engine::Json& gradient : bank.value("Gradients", engine::Json::array())) names.insert(gradient.value("Name", ""));
        return names;
    }
    // Image names in the banks carry no extension: "CharacterTextures/sylphine/lip_top" is looked
    // for as "lip_top.bytes" in that folder.
    bool Packaged(const std::string& in_image) const { return fs::exists(m_data / (in_image + ".bytes")); }
    // Read in binary mode so that no line ending is translated. A missing file gives an empty
    // string as well as the failure.
    std::string ReadText(const std::string& in_path) const {
        std::ifstream file(m_data / in_path, std::ios::binary);
        EXPECT_TRUE(file.good()) << in_path;
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    engine::Json ReadJson(const std::string& in_path) const {
        // Exceptions are switched off, so bad text comes back as a discarded value, which is
        // replaced by an empty object below so that callers can still query it. The empty text of
        // a missing file is discarded too and thus reported a second time, with the same path.
        engine::Json json = engine::Json::parse(ReadText(in_path), nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << in_path;
        return json.is_discarded() ? engine::Json::object() : json;
    }
    // Every slot the outfit paints is a slot of the rig with a region, and every image it names
    // is packaged; the failures name the outfit and slot.
    void ExpectPaintable(const std::string& in_id, const engine::Json& in_outfit) const {
        // The object is const, so indexing a missing key would be undefined; the assertion guards
        // the loop. It leaves only this helper, and the calling test goes on to its next item.
        ASSERT_TRUE(in_outfit.contains("Slots")) << in_id;
        for (const auto& [key, slot] : in_outfit["Slots"].items()) {
            const std::string attachment = slot.value("Attachment", "");
            EXPECT_TRUE(m_paintedSlots.count(attachment)) << in_id << "/" << key << ": no rig slot '" << attachment << "'";
            const std::string image = slot.value("Image", "");
            // An image is optional. A slot may name only the attachment, and then just the rig
            // slot is checked.
            if (!image.empty()) {
                EXPECT_TRUE(Packaged(image)) << in_id << "/" << key << ": " << image;
            }
        }
    }

    fs::path m_data;
    std::set<std::string> m_paintedSlots;  // slots that draw a region at rest
};

// These lower-case names serve as bank keys and as parts of file paths, so they must match the
// data exactly. The make-up test also relies on the first letter being a plain lower-case one.
constexpr const char* k_names[] = {"sylphine", "ravinia", "zenobe", "morvella", "seamora", "coralind", "lupetta", "umbrine"};

TEST_F(BankContentTest, EveryCustomerHasABodyAndWearsGarmentsOfTheBank) {
    const engine::Json bodies = ReadJson("Outfits/BodyPartBank.json");
    const engine::Json outfits = ReadJson("Outfits/OutfitBank.json");
    for (const char* name : k_names) {
        // Has to stop the test, because the body is indexed on a const object right after.
        ASSERT_TRUE(bodies.contains(name)) << "body " << name;
        EXPECT_EQ(bodies[name].value("Category", ""), "Body") << name;
        ExpectPaintable(name, bodies[name]);
        // Character pages start blank: the body and the garments together paint the whole figure.
        std::set<std::string> painted;
        // Gathers the attachments from the body first and then from each garment worn by default.
        // A slot counts as covered if either source paints it.
        for (const auto& [key, slot] : bodies[name]["Slots"].items()) painted.insert(slot.value("Attachment", ""));
        const engine::Json record = ReadJson(std::string("Characters/") + name + "_default.json");
        for (const engine::Json& id : record["BodyData"]["Clothing"]) {
            // A garment id that the bank lacks must stop here, before its slots are indexed.
            ASSERT_TRUE(outfits.contains(id.get<std::string>())) << name << " wears " << id;
            for (const auto& [key, slot] : outfits[id.get<std::string>()]["Slots"].items()) {
                painted.insert(slot.value("Attachment", ""));
            }
        }
        // Paired parts are represented by their left slot, and the two art slots for the open
        // mouth and the lid must be painted as well.
        for (const char* slot : {"head", "eye_left", "iris_left", "lip_top", "eyebrow_left", "hair_back", "hair_front",
                                 "body", "arm_left", "hand_left", "leg_left", "top", "sleeve_left", "bottom", "shoe_left",
                                 "mouth_open_art", "lid_art"}) {
            EXPECT_TRUE(painted.count(slot)) << name << " leaves " << slot << " blank";
        }
    }
}

TEST_F(BankContentTest, TheSelfieLookWearsGarmentsOfTheBank) {
    const engine::Json outfits = ReadJson("Outfits/OutfitBank.json");
    const engine::Json record = ReadJson("Characters/morvella_selfie.json");
    // An empty clothing list would let the loop below pass without checking anything.
    ASSERT_FALSE(record["BodyData"]["Clothing"].empty());
    for (const engine::Json& id : record["BodyData"]["Clothing"]) EXPECT_TRUE(outfits.contains(id.get<std::string>())) << id;
}

TEST_F(BankContentTest, GarmentsArePaintableWithIconsAndFillTheMenus) {
    const engine::Json outfits = ReadJson("Outfits/OutfitBank.json");
    const std::set<std::string> icons = Sprites("DressUpIcons");
    // Indexing a category that no item has yields 0, so an absent category fails its minimum below
    // instead of throwing.
    std::map<std::string, int> perCategory;
    for (const auto& [id, outfit] : outfits.items()) {
        ExpectPaintable(id, outfit);
        ++perCategory[outfit.value("Category", "")];
        EXPECT_TRUE(icons.count(outfit.value("IconKey", ""))) << id << ": icon '" << outfit.value("IconKey", "") << "'";
    }
    EXPECT_TRUE(outfits.contains("MakeupRobe"));
    // The counts of the listed categories are added together before the comparison, so one skirt,
    // one pair of trousers and one pair of shorts reach a minimum of 3.
    struct Case {
        std::set<std::string> categories;
        int atLeast;
    };
    for (const Case& c : {Case{{"Top"}, 4}, Case{{"Skirt", "Trousers", "Shorts"}, 3}, Case{{"Dress_Long"}, 3},
                          Case{{"Shoes", "Boots"}, 3}, Case{{"Necklaces", "Earrings"}, 3}}) {
        int count = 0;
        for (const std::string& category : c.categories) count += perCategory[category];
        // The set is sorted, so the failure names the alphabetically first category: the group of
        // skirts, trousers and shorts is reported as "Shorts".
        EXPECT_GE(count, c.atLeast) << *c.categories.begin();
    }
    // Modesty wears the first top and the first shorts: both must be everyday garments.
    std::string firstTop;
    std::string firstShorts;
    // First means first in the bank's iteration order. Adding a top or shorts that comes earlier
    // in that order changes the result and fails the two checks below.
    for (const auto& [id, outfit] : outfits.items()) {
        if (firstTop.empty() && outfit.value("Category", "") == "Top") firstTop = id;
        if (firstShorts.empty() && outfit.value("Category", "") == "Shorts") firstShorts = id;
    }
    EXPECT_EQ(firstTop, "top_polka_coral");
    EXPECT_EQ(firstShorts, "shorts_denim");
}

TEST_F(BankContentTest, MakeUpItemsAndPatternsArePackagedForEveryCustomer) {
    const engine::Json bank = ReadJson("MakeUp/MakeUpBank.json");
    const std::set<std::string> icons = Sprites("MakeUpIcons");
    const std::set<std::string> gradients = GradientNames();
    std::map<std::string, int> perCategory;
    for (const auto& [id, item] : bank.items()) {
        const std::string category = item.value("Category", "");
        ++perCategory[category];
        EXPECT_TRUE(icons.count(item.value("IconKey", ""))) << id << ": icon";
        ASSERT_TRUE(item.contains("Slots")) << id;
        // Counts the slots only; the failure text names the two pairings that are accepted.
        EXPECT_EQ(item["Slots"].size(), 2u) << id << ": left and right, or top and bottom";
        for (const auto& [key, slot] : item["Slots"].items()) {
            EXPECT_TRUE(Packaged(slot.value("Image", ""))) << id << "/" << key;
            // Lenses swap a region of the rig; painted items name none.
            if (category == "Contacts") {
                EXPECT_TRUE(m_paintedSlots.count(slot.value("Attachment", ""))) << id << "/" << key;
            }
        }
        const std::string paired = item.value("PairedKey", "");
        // The meaning of PairedKey depends on the category. For eye shadow it names a gradient and
        // is required, whereas for eyeliner it names another item of this same bank and may be
        // left out.
        if (category == "EyeShadow") {
            EXPECT_TRUE(gradients.count(paired)) << id << ": gradient '" << paired << "'";
        } else if (category == "Eyeliner" && !paired.empty()) {
            EXPECT_TRUE(bank.contains(paired)) << id << ": base '" << paired << "'";
        }
    }
    const std::pair<const char*, int> k_least[] = {{"EyeShadow", 8}, {"Eyeliner", 6}, {"Eyelashes", 6}, {"Contacts", 6},
                                                   {"Lipstick", 4}, {"Eyebrows", 3}};
    for (const auto& [category, least] : k_least) EXPECT_GE(perCategory[category], least) << category;
    // Each name is copied into a string so that the suffixes and folders below can be joined to it
    // with a plus sign.
    for (const std::string name : k_names) {
        // Her own base line and lashes: what the erasers bring back, in no menu.
        EXPECT_EQ(bank.value(name + "_eyeliner_base", engine::Json::object()).value("Category", ""), "Base") << name;
        EXPECT_EQ(bank.value(name + "_lash", engine::Json::object()).value("Category", ""), "Base") << name;
        std::string capitalised = name;
        // Shifts the first letter from lower to upper case, so "sylphine" gives "Sylphine" and the
        // gradients looked up are "LipsSylphine", "LidsSylphine" and "BrowsSylphine". This only
        // works for a letter from a to z.
        capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
        for (const std::string gradient : {"Lips", "Lids", "Brows"}) {
            EXPECT_TRUE(gradients.count(gradient + capitalised)) << gradient + capitalised;
        }
        // The lids need a second gradient beside the plain one, for example "LidsSylphineNatural".
        EXPECT_TRUE(gradients.count("Lids" + capitalised + "Natural")) << name;
        for (const std::string part : {"lip_top", "lip_bottom", "eyebrow_left", "eyebrow_right"}) {
            EXPECT_TRUE(Packaged("CharacterTextures/" + name + "/" + part)) << name << ": " << part;
        }
        // Eyelid images are kept in a shared folder with the customer's name inside the file name,
        // unlike the lips and brows, which have a folder per customer.
        for (const std::string side : {"left", "right"}) {
            EXPECT_TRUE(Packaged("CharacterTextures/makeup/eyelid/eyelid_" + name + "_" + side)) << name << ": " << side;
        }
    }
    const std::set<std::string> stickers = Sprites("MakeUpStickers");
    const engine::Json stickerBank = ReadJson("MakeUp/MakeUpStickerBank.json");
    EXPECT_GE(stickerBank.size(), 3u);
    for (const engine::Json& sticker : stickerBank) EXPECT_TRUE(stickers.count(sticker.value("Id", ""))) << sticker.dump();
}

TEST_F(BankContentTest, NailItemsAndHandsArePackaged) {
    const engine::Json nails = ReadJson("Nails/NailsBank.json");
    const std::set<std::string> icons = Sprites("NailIcons");
    std::map<std::string, std::string> first;
    for (const auto& [id, item] : nails.items()) {
        const std::string category = item.value("Category", "");
        // Emplace keeps the first id seen for a category and ignores later ones. Only the presence
        // of the two categories is checked afterwards.
        first.emplace(category, id);
        // Items of any category other than Nail_Tips are looked for in the shape folder.
        const std::string folder = category == "Nail_Tips" ? "tips" : "shape";
        EXPECT_TRUE(Packaged("CharacterTextures/nails/" + folder + "/" + item.value("Image", ""))) << id;
        EXPECT_TRUE(icons.count(item.value("IconKey", ""))) << id << ": icon";
    }
    EXPECT_TRUE(first.count("Nail_Tips") && first.count("Nail_Shape")) << "a new hand's default tip and shape";
    const std::set<std::string> accessories = Sprites("NailAccessories");
    for (const char* list : {"Nails/NailsStickerBank.json", "Nails/NailsAccessoryBank.json"}) {
        const engine::Json items = ReadJson(list);
        // Guards against an empty list, for which the loop would have nothing to check.
        EXPECT_FALSE(items.empty()) << list;
        for (const engine::Json& item : items) EXPECT_TRUE(accessories.count(item.value("Id", ""))) << list << ": " << item.dump();
    }
    // The ring bank is a plain list of id strings, while the entries of the two lists above are
    // objects with an Id.
    for (const engine::Json& ring : ReadJson("Nails/HandRingBank.json")) EXPECT_TRUE(accessories.count(ring.get<std::string>())) << ring;

    // Every customer's hand colours name parts of the hand and gradients of the bank.
    const std::set<std::string> gradients = GradientNames();
    const engine::Json parts = ReadJson("Nails/HandParts.json");
    const engine::Json hands = ReadJson("Characters/CharacterHands.json");
    for (const char* name : k_names) {
        ASSERT_TRUE(hands.contains(name)) << name;
        for (const auto& [part, gradient] : hands[name].items()) {
            EXPECT_TRUE(parts.contains(part)) << name << ": part " << part;
            // "Unchanged" is a permitted value with no gradient behind it, so it is tested before
            // the lookup.
            EXPECT_TRUE(gradient == "Unchanged" || gradients.count(gradient.get<std::string>())) << name << ": " << gradient;
        }
        // The loop accepts any subset of the parts, even none, so the skin colour is required
        // separately.
        EXPECT_TRUE(hands[name].contains("Skin")) << name;
    }
    // Checked by its full file name, since this image is stored as a png and not under the .bytes
    // extension.
    EXPECT_TRUE(fs::exists(m_data / "Nails" / "SingleFinger.png"));
}

// The hair style patterns: a root, repeat and end piece of every style, and the bald head.
TEST_F(BankContentTest, EveryHairStyleHasItsThreePieces) {
    const std::set<std::string> pieces = Sprites("CustomisableTexture/HairStyles.atlas.txt");
    // The name is kind, style and suffix in that order, and the empty suffix is the repeat piece.
    // Curly therefore needs "Curly-Root", "Curly" and "Curly-End", and the same three again with
    // "Ponytail_" in front. Six styles, two kinds and three pieces make 36 regions.
    for (const std::string style : {"Straight", "Toasted", "Curly", "Voltified", "Braid", "Wavy"}) {
        for (const std::string kind : {"", "Ponytail_"}) {
            for (const std::string suffix : {"-Root", "", "-End"}) {
                EXPECT_TRUE(pieces.count(kind + style + suffix)) << kind + style + suffix;
            }
        }
    }
    EXPECT_TRUE(pieces.count("BaldHead"));
}

// Every event reward is an event-locked item of the lock list with its card in the atlas the
// reward screen shows, the rings and hair accessories it gives are in their banks and atlases,
// and its colour bottles name a gradient of the colour bank.
TEST_F(BankContentTest, EventRewardsAreLockedItemsWithTheirCards) {
    const engine::Json gradientBank = ReadJson("CustomisableTexture/gradients.json");
    std::set<std::string> gradients;
    for (const engine::Json& gradient : gradientBank.value("Gradients", engine::Json::array())) {
        gradients.insert(gradient.value("Name", ""));
    }
    std::map<std::string, engine::Json> locks;
    for (const engine::Json& lock : ReadJson("Metadata/Locks.json")) locks.emplace(lock.value("Name", ""), lock);
    // Ring ids and accessory sprite names go into one set, so a reward may come from either bank.
    std::set<std::string> items;
    for (const engine::Json& ring : ReadJson("Nails/HandRingBank.json")) items.insert(ring.get<std::string>());
    const std::set<std::string> accessorySprites = Sprites("Accessories");
    for (const engine::Json& accessory : ReadJson("Metadata/AccessoryBank.json")) {
        const std::string sprite = accessory.value("sprite", "");
        EXPECT_TRUE(accessorySprites.count(sprite)) << sprite;
        items.insert(sprite);
    }
    // Keeps the region names per atlas, so an atlas shared by several rewards is read and parsed
    // once.
    std::map<std::string, std::set<std::string>> atlases;
    const engine::Json rewards = ReadJson("Metadata/EventRewards.json");
    EXPECT_FALSE(rewards.empty());
    for (const engine::Json& reward : rewards) {
        const std::string name = reward.value("Name", "");
        const auto lock = locks.find(name);
        // The iterator is dereferenced on the next check, so a reward without a lock has to stop
        // the test.
        ASSERT_NE(lock, locks.end()) << name << ": no lock";
        // A lock entry without the Locked field reads as false and fails like an unlocked one.
        EXPECT_TRUE(lock->second.value("Locked", false)) << name << ": given only by the event";
        const std::string atlas = reward.value("ImageAtlas", "");
        if (!atlases.count(atlas)) atlases.emplace(atlas, Sprites(atlas));
        EXPECT_TRUE(atlases[atlas].count(reward.value("ImageKey", ""))) << name << ": no card in " << atlas;
        // A colour bottle is checked by the gradient it names and never against the item set, even
        // if its name begins with "xmas_". The rfind call starting at 0 is a prefix test, so for
        // other types only names that begin with "xmas_" must be in a bank.
        if (reward.value("Type", "") == "COLORBOTTLE") {
            EXPECT_TRUE(gradients.count(reward.value("TypeVarient", ""))) << name << ": no gradient";
        } else if (name.rfind("xmas_", 0) == 0) {
            EXPECT_TRUE(items.count(name)) << name << ": not in a bank";
        }
    }
}

} // namespace
} // namespace game
