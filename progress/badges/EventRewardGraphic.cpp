// The icons of the event rewards, by reward type.

#include "progress/badges/RewardGraphicSources.h"
#include "progress/badges/UIRewardGraphic.h"
#include "progress/banks/EventRewardMetadata.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <optional>

namespace game {
namespace {

const RewardGraphicSources* Sources() { return engine::World::FindCurrent<RewardGraphicSources>(); }

// Calling an empty std::function throws, so it is tested first. A world without the sources, an
// unset function and an unknown item all come back as none.
std::optional<std::string> MakeUpIconKey(const std::string& in_item) {
    const RewardGraphicSources* sources = Sources();
    return sources != nullptr && sources->m_makeUpIconKey ? sources->m_makeUpIconKey(in_item) : std::nullopt;
}

std::optional<std::string> OutfitIconKey(const std::string& in_item) {
    const RewardGraphicSources* sources = Sources();
    return sources != nullptr && sources->m_outfitIconKey ? sources->m_outfitIconKey(in_item) : std::nullopt;
}

// The gradient's colours; false (and none) when it cannot be found.
bool GradientColours(const std::string& in_gradient, std::vector<glm::vec4>& out_colours) {
    const RewardGraphicSources* sources = Sources();
    // The colours are written only by the last call in the chain; when an earlier test fails, the
    // caller's list is left as it was.
    return sources != nullptr && sources->m_gradientColours && sources->m_gradientColours(in_gradient, out_colours);
}

} // namespace

using Info = EventRewardMetadata::EventRewardInfo;

engine::RectTransform* Info::CreateGraphic(engine::RectTransform& in_container) {
    // Cleared on each call so that a failure of an earlier call does not stick; the branches below
    // set it again.
    invalidItem = false;
    switch (Type) {
    case EventRewardMetadata::EventRewardType::GENERIC:
        // Both names are needed to find a sprite. With either one empty the placeholder is drawn
        // and the reward is marked invalid, so a picture can come back together with the invalid
        // mark.
        if (!ImageAtlas.empty() && !ImageKey.empty()) return UIRewardGraphic(ImageKey, ImageAtlas, false).CreateGraphic(in_container);
        invalidItem = true;
        return UIRewardGraphic(k_placeholderKey, k_placeholderAtlas, false).CreateGraphic(in_container);
    case EventRewardMetadata::EventRewardType::COLORBOTTLE: {
        const RewardGraphicSources* sources = Sources();
        engine::RectTransform* bottle =
            sources != nullptr && sources->m_colorBottleGraphic ? sources->m_colorBottleGraphic(in_container, TypeVarient) : nullptr;
        // A missing source and a bottle that could not be built are treated alike: null goes back
        // to the caller and the reward is marked invalid.
        invalidItem = bottle == nullptr;
        return bottle;
    }
    case EventRewardMetadata::EventRewardType::BROWS:
        // The helper sets invalidItem itself when the pairing or the colours are missing, yet
        // still returns something that can be drawn.
        return GetColouredMakeupGraphic(k_browsPairing).CreateGraphic(in_container);
    case EventRewardMetadata::EventRewardType::LIPS:
        // An icon made for the named item comes first; without one, the general lips icon is
        // tinted with the gradient in TypeVarient.
        if (const std::optional<std::string> icon = MakeUpIconKey(Name)) {
            return UIRewardGraphic(*icon, k_makeUpAtlas, false).CreateGraphic(in_container);
        }
        return GetColouredMakeupGraphic(k_lipsPairing).CreateGraphic(in_container);
    case EventRewardMetadata::EventRewardType::MAKEUP:
    case EventRewardMetadata::EventRewardType::CLOTHING: {
        const bool makeUp = Type == EventRewardMetadata::EventRewardType::MAKEUP;
        // Both lookups have the same signature, so the type picks the function here and the
        // matching atlas below. Without an icon the case breaks to the warning at the end and
        // gives null.
        if (const std::optional<std::string> icon = (makeUp ? MakeUpIconKey : OutfitIconKey)(Name)) {
            return UIRewardGraphic(*icon, makeUp ? k_makeUpAtlas : k_clothingAtlas, false).CreateGraphic(in_container);
        }
        break;
    }
    case EventRewardMetadata::EventRewardType::NAILS_POLISH: {
        // The last argument puts the colour behind the polish icon instead of over it.
        UIRewardGraphic polish(k_nailPolishKey, k_nailsAtlas, true);
        std::vector<glm::vec4> colours;
        // The colours must be fetched before they are set, and the || keeps that order and skips
        // the second step when the first fails. The polish is still drawn then, without its
        // colour.
        invalidItem = !GradientColours(Name, colours) || !polish.SetColorGradient(k_nailPolishColourKey, k_nailsAtlas, colours);
        return polish.CreateGraphic(in_container);
    }
    case EventRewardMetadata::EventRewardType::SELFIE:
        break;
    }
    // Reached by the cases that break: a selfie reward, or make-up and clothing without an icon.
    engine::Log::Warning("EventRewardInfo::CreateGraphic", "no icon for the {} reward '{}'; the screen shows none",
                         engine::EnumToName(Type), Name);
    invalidItem = true;
    return nullptr;
}

UIRewardGraphic Info::GetColouredMakeupGraphic(const std::string& in_colorMenuPairingName) {
    const RewardGraphicSources* sources = Sources();
    const std::optional<RewardGraphicSources::ColourPairing> pairing =
        sources != nullptr && sources->m_colourPairing ? sources->m_colourPairing(in_colorMenuPairingName) : std::nullopt;
    if (!pairing) {
        invalidItem = true;
        return UIRewardGraphic(k_placeholderKey, k_placeholderAtlas, false);
    }
    UIRewardGraphic graphic(pairing->m_iconKey, k_makeUpAtlas, false);
    std::vector<glm::vec4> colours;
    // When this fails the graphic has no colour image, so the plain icon is shown and the reward
    // is marked invalid.
    if (!GradientColours(TypeVarient, colours) || !graphic.SetColorGradient(pairing->m_colourIconKey, k_makeUpAtlas, colours)) {
        invalidItem = true;
    }
    return graphic;
}

} // namespace game
