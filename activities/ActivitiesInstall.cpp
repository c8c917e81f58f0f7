/*
 * Fills callable slots held in the World's context, so that other layers can build an avatar body
 * or find a reward's icon through a plain function call. The body factory is set first, then the
 * bank, make-up, nail and dress-up installers run, and the reward lookups come last. The lambdas
 * here capture nothing and reach their bank through GetInstance when they are called, so setting
 * them loads no bank.
 */
#include "activities/ActivitiesInstall.h"

#include "activities/banks/BankLookups.h"
#include "activities/banks/MakeUpBank.h"
#include "activities/banks/OutfitBank.h"
#include "activities/dressup/CharacterBody.h"
#include "activities/dressup/UIDressUp.h"
#include "activities/makeup/MakeUpMenuEntries.h"
#include "activities/makeup/UIMakeUp.h"
#include "activities/nails/UIHand.h"
#include "character/avatar/AvatarBody.h"
#include "progress/badges/RewardGraphicSources.h"

#include "engine/core/World.h"

namespace game {

void InstallActivities(engine::World& io_world) {
    io_world.GetContext().Get<AvatarBodyFactory>().m_create =
        [](const std::string& in_bodyOutfitId, engine::SkeletonAnimation& in_skeleton, CharacterTextureSet& in_textureSet,
           bool in_displayOnly, IAvatarBody::ClothingMode in_clothingMode) -> std::unique_ptr<IAvatarBody> {
        return std::make_unique<CharacterBody>(in_bodyOutfitId, in_skeleton, in_textureSet, in_displayOnly, in_clothingMode);
    };
    InstallBankLookups(io_world);
    InstallMakeUp(io_world);
    InstallNails(io_world);
    InstallDressUp(io_world);
    RewardGraphicSources& rewards = io_world.GetContext().Get<RewardGraphicSources>();
    // An empty optional means that the id is not in the bank; an item with a blank IconKey still
    // gives an optional that holds an empty string.
    rewards.m_makeUpIconKey = [](const std::string& in_item) -> std::optional<std::string> {
        const MakeUpData* item = MakeUpBank::GetInstance().MakeUp.Find(in_item);
        return item != nullptr ? std::optional<std::string>(item->IconKey) : std::nullopt;
    };
    rewards.m_outfitIconKey = [](const std::string& in_item) -> std::optional<std::string> {
        const OutfitData* item = OutfitBank::GetInstance().Outfits.Find(in_item);
        return item != nullptr ? std::optional<std::string>(item->IconKey) : std::nullopt;
    };
    // Lip and brow rewards show the make-up menu's own colour buttons.
    rewards.m_colourPairing = [](const std::string& in_elementName) -> std::optional<RewardGraphicSources::ColourPairing> {
        // The first row with a matching element name wins, and its two keys are copied into new
        // strings, so the result does not depend on the table.
        for (const MakeUpMenuEntries::ColourMenuPairing& row : MakeUpMenuEntries::k_colourMenuPairings) {
            if (row.m_uiElementName == in_elementName) {
                return RewardGraphicSources::ColourPairing{std::string(row.m_iconKey), std::string(row.m_colourIconKey)};
            }
        }
        return std::nullopt;
    };
}

} // namespace game
