/*
 * Builds the row of filter buttons and keeps one of them selected. Initialize sends each candidate
 * through the same steps: a check that its template is packaged, MakeButton for an inactive
 * instance, SetFilter for its content, then List, which names the lock, activates the button and
 * appends it to m_buttons. The order of m_buttons carries meaning: the front entry starts selected
 * and the second gets the tutorial's tracker name. FitContent and SelectFilter then work over that
 * same list.
 */
#include "camera/filters/FaceRecognitionFiltersList.h"

#include "character/model/Character.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/serial/Fields.h"
#include "progress/banks/LockBank.h"
#include "progress/game/Game.h"
#include "progress/GameService.h"
#include "progress/locks/UILockedButtonStatusController.h"
#include "progress/theme/ThemeBank.h"
#include "progress/tutorial/TutorialTrackerMono.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/RuntimeFileUtils.h"

#include <algorithm>

namespace game {

// Each row follows the field order of FilterDesc: template path, icon, lock name, display name,
// promotion. Row order is button order within a promotion group, so moving a row moves its button.
// The size is repeated in the header: an extra row does not compile, while a missing one leaves an
// empty descriptor at the end.
const std::array<FilterDesc, 21> FaceRecognitionFiltersList::k_filterDescs = {{
    {"Filters/Character-Seamora", "WinkletSeamora", "Selfie_Seamora", "TEXT_CHARACTER_SEAMORA_SHORT", ""},
    {"Filters/Character-Ravinia", "WinkletRavinia", "Selfie_Ravinia", "TEXT_CHARACTER_RAVINIA_SHORT", ""},
    {"Filters/Glasses", "WinkletGlasses", "Selfie_Glasses", "SELFIE_GLASSES", ""},
    {"Filters/Character-Sylphine", "WinkletSylphine", "Selfie_Sylphine", "TEXT_CHARACTER_SYLPHINE_SHORT", ""},
    {"Filters/Character-Coralind", "WinkletCoralind", "Selfie_Coralind", "TEXT_CHARACTER_CORALIND_SHORT", ""},
    {"Filters/Magazine", "WinkletMagazine", "Selfie_Newspaper", "SELFIE_MAGAZINE", ""},
    {"Filters/Character-Zenobe", "WinkletZenobe", "Selfie_Zenobe", "TEXT_CHARACTER_ZENOBE_SHORT", ""},
    {"Filters/Blinq", "WinkletVoltage", "Selfie_Blinq", "SELFIE_BLINQ", ""},
    {"Filters/Group", "WinkletGroup", "Selfie_Group", "SELFIE_GROUP", ""},
    {"Filters/Character-Morvella", "WinkletMorvella", "Selfie_Morve", "TEXT_CHARACTER_MORVE_SHORT", ""},
    {"Filters/Character-Lupetta", "WinkletLupetta", "Selfie_Lupetta", "TEXT_CHARACTER_LUPETTA_SHORT", ""},
    {"Filters/Gravlad", "WinkletGravlad", "Selfie_Gravlad", "SELFIE_GRAVLAD", ""},
    {"Filters/Character-Fawnette", "WinkletDeer", "Selfie_Fawnette", "SELFIE_DEER", ""},
    {"Filters/Character-Umbrine", "WinkletUmbrine", "Selfie_Umbrine", "TEXT_CHARACTER_UMBRINE_SHORT", ""},
    {"Filters/SeamoraHand", "WinkletHand", "Selfie_SeamoraHand", "SELFIE_HAND", ""},
    {"Filters/Spinnet", "WinkletSpider", "Selfie_Spinnet", "SELFIE_SPIDER", ""},
    {"Filters/Hydrelle", "WinkletHydrelle", "Selfie_Hydrelle", "SELFIE_HYDRELLE", ""},
    {"Filters/Cat", "WinkletCat", "Selfie_Cat", "SELFIE_CAT", ""},
    {"Filters/Unicorn", "WinkletUnicorn", "Selfie_Unicorn", "SELFIE_UNICORN", ""},
    {"Filters/Character-Frostel", "WinkletFrostel", "Selfie_Frostel", "SELFIE_FROSTEL", "christmas"},
    {"Filters/Character-Glacette", "WinkletGlacette", "Selfie_Glacette", "SELFIE_GLACETTE", "spring"},
}};

void FaceRecognitionFiltersList::DescribeFields(engine::FieldList<FaceRecognitionFiltersList>& out_fields) {
    out_fields.Add("m_scrollRect", &FaceRecognitionFiltersList::m_scrollRect);
}

// A filter whose template is not packaged yet is not offered: its button would do nothing.
bool FaceRecognitionFiltersList::IsPackaged(const std::string& in_templatePath) const {
    // The paths passed in carry no extension, so it is handed to Find separately; an empty answer
    // counts as not packaged.
    static constexpr std::array<std::string_view, 1> k_template{".json"};
    return !GetWorld().GetResources().Find(in_templatePath, k_template).empty();
}

// Each missing link (no game, no active customer, a customer whose character is not a Character)
// leaves the texture name empty, which answers false.
bool FaceRecognitionFiltersList::HasActiveCustomerHair(Game* in_game) {
    Game::Customer* customer = in_game != nullptr ? in_game->GetActiveCustomer() : nullptr;
    const std::shared_ptr<Character> character = customer != nullptr ? std::dynamic_pointer_cast<Character>(customer->GetCharacter()) : nullptr;
    const std::string texture = character != nullptr ? Character::GetHairTexturePersistenceFileName(*character) : "";
    // The empty name is ruled out first; otherwise the lookup would be for a file called just
    // ".png".
    return !texture.empty() && RuntimeFileUtils::DoesFileExist(texture + ".png", FileLocation::PERSISTENT);
}

FaceRecognitionFilterButton* FaceRecognitionFiltersList::MakeButton() {
    engine::ScrollRect* scroll = m_scrollRect.Get();
    // Without a scroll rect or its content, the buttons go directly under the list's own object.
    engine::SceneObject* content = scroll != nullptr && scroll->m_content.Get() != nullptr ? scroll->m_content.Get() : &GetObject();
    engine::SceneObject* object = GetWorld().Instantiate(k_filterButtonPrefab, content);
    FaceRecognitionFilterButton* button = object != nullptr ? object->GetComponent<FaceRecognitionFilterButton>() : nullptr;
    if (button == nullptr) {
        engine::Log::Warning("FaceRecognitionFiltersList::MakeButton", "'{}' is no filter button; the filter is not offered",
                             k_filterButtonPrefab);
        // An instance without the button component is destroyed here, or it would stay among the
        // content's children as an entry that m_buttons does not know.
        if (object != nullptr) GetWorld().Destroy(*object);
        return nullptr;
    }
    // The button stays inactive until List has named its lock, so a half-configured one is not
    // shown.
    object->SetActive(false);
    button->SetService(m_service);
    return button;
}

// The lock is set after SetFilter: the template's button carries none, so setting up a locked
// filter answers no lock.
void FaceRecognitionFiltersList::List(FaceRecognitionFilterButton& in_button, const std::string& in_lockName) {
    // The lock component is optional: a button without one is still activated and listed.
    if (auto* lock = in_button.GetObject().GetComponent<UILockedButtonStatusController>()) {
        lock->SetLockName(in_lockName, FaceRecognitionFilterButton::k_lockCategory);
    }
    in_button.GetObject().SetActive(true);
    m_buttons.emplace_back(&in_button);
}

void FaceRecognitionFiltersList::Initialize(FaceRecognitionService& in_service) {
    // Must come before the first MakeButton, which copies this pointer into every button it
    // creates.
    m_service = &in_service;
    auto* games = GlobalDirector::Service<GameService>();
    Game* game = games != nullptr ? games->GetGame() : nullptr;
    // At most nine archived customers count: 12 archived give 9, 3 give 3, and no game gives 0.
    const int archived = std::min(9, game != nullptr ? game->GetNumArchivedCharacters() : 0);
    // Room for the largest possible row: "none", the active customer's hair, the archived hairs
    // and the whole table. With 9 archived that is 9 + 21 + 2 = 32.
    m_buttons.reserve(static_cast<std::size_t>(archived) + k_filterDescs.size() + 2);
    // "none" never gets a filter: selecting it removes the current one.
    if (FaceRecognitionFilterButton* none = MakeButton()) List(*none, "Selfie_None");
    // The three calls of AddFiltersForPromoStatus place the promotion groups around the hair
    // filters, so their order here is the order on screen.
    AddFiltersForPromoStatus(FilterPromoStatus::ACTIVE_PROMO);
    // The active customer's own hair once the salon has saved it (index 0), then the hair of
    // the archived customers.
    for (int i = HasActiveCustomerHair(game) ? 0 : 1; i <= archived; ++i) {
        // The index picks the template and the lock, while the label shows index + 1. With 3
        // archived customers and saved own hair, Hair0 to Hair3 are labelled 1 to 4; without own
        // hair, Hair1 to Hair3 keep the labels 2 to 4. With neither, the loop does not run.
        const FilterDesc hair{"Filters/Hair" + std::to_string(i), "WinkletHair", "Selfie_Hair" + std::to_string(i),
                              "SELFIE_SALON_HAIR", ""};
        // A skipped template leaves a gap in the numbering; the later hairs keep their own
        // numbers.
        if (!IsPackaged(hair.PrefabPath)) continue;
        if (FaceRecognitionFilterButton* button = MakeButton()) {
            button->SetFilter(hair, " " + std::to_string(i + 1));
            List(*button, hair.LockName);
        }
    }
    AddFiltersForPromoStatus(FilterPromoStatus::NON_PROMO);
    AddFiltersForPromoStatus(FilterPromoStatus::INACTIVE_PROMO);
    if (!m_buttons.empty()) {
        // Enabled directly rather than through SelectFilter, since new buttons start disabled and
        // there is nothing to clear.
        if (FaceRecognitionFilterButton* first = m_buttons.front().Get()) first->SetEnable(true);
    }
    // The tutorials point at the first filter after "none".
    FaceRecognitionFilterButton* firstFilter = m_buttons.size() > 1 ? m_buttons[1].Get() : nullptr;
    // If only "none" was listed, or the button has no tracker, nothing is renamed. Which filter
    // gets the name varies: one of the running promotion if listed, else a hair, else the first
    // remaining one.
    if (auto* tracker = firstFilter != nullptr ? firstFilter->GetObject().GetComponent<TutorialTrackerMono>() : nullptr) {
        tracker->RenameTracker(k_firstFilterTracker);
    }
    // Runs after the last List call because the width is a sum over m_buttons.
    FitContent();
    // Moves only the horizontal position to 0 and keeps the vertical one; done once the content
    // has its final width.
    if (engine::ScrollRect* scroll = m_scrollRect.Get()) scroll->SetNormalizedPosition({0.0f, scroll->GetNormalizedPosition().y});
}

// The row is as wide as its buttons, so that the list scrolls to the last one.
void FaceRecognitionFiltersList::FitContent() {
    engine::ScrollRect* scroll = m_scrollRect.Get();
    engine::SceneObject* content = scroll != nullptr ? scroll->m_content.Get() : nullptr;
    auto* rect = content != nullptr ? dynamic_cast<engine::RectTransform*>(&content->GetTransform()) : nullptr;
    const auto* row = content != nullptr ? content->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    // Content without a RectTransform or a horizontal layout group keeps the size it has.
    if (rect == nullptr || row == nullptr) return;
    // Padding, widths and gaps add up: padding 10 and 10, four buttons of 100 and a spacing of 5
    // give 20 + 400 + 15 = 435.
    float width = row->m_padding.x + row->m_padding.y;
    int shown = 0;
    for (const engine::Ref<FaceRecognitionFilterButton>& ref : m_buttons) {
        const FaceRecognitionFilterButton* button = ref.Get();
        // A button that no longer exists adds neither width nor a gap.
        if (button == nullptr) continue;
        const auto* element = button->GetObject().GetComponent<engine::LayoutElement>();
        const auto* own = dynamic_cast<const engine::RectTransform*>(&button->GetObject().GetTransform());
        // A negative preferred width counts as not set and falls back to the button's own size; a
        // preferred width of 0 is taken as it is.
        width += element != nullptr && element->m_preferredSize.x >= 0.0f ? element->m_preferredSize.x
                 : own != nullptr                                          ? own->GetSizeDelta().x
                                                                           : 0.0f;
        ++shown;
    }
    // There is one gap fewer than there are buttons. The guard keeps an empty row from subtracting
    // a spacing.
    if (shown > 1) width += row->m_spacing * static_cast<float>(shown - 1);
    rect->SetSizeDelta({width, rect->GetSizeDelta().y});
}

// Appends the table's filters that belong to one group. Over the three statuses each row matches
// one group, so no filter is listed twice while the promotion stays the same. With "christmas"
// running, the Frostel row is ACTIVE_PROMO and the Glacette row INACTIVE_PROMO; with no promotion
// both are INACTIVE_PROMO.
void FaceRecognitionFiltersList::AddFiltersForPromoStatus(FilterPromoStatus in_status) {
    std::string activePromotion;
    const bool hasPromotion = ThemeBank::GetInstance().TryGetPriorityActivePromotion(activePromotion);
    const LockBank& locks = LockBank::GetInstance();
    for (const FilterDesc& desc : k_filterDescs) {
        bool taken = false;
        if (desc.Promo.empty()) {
            taken = in_status == FilterPromoStatus::NON_PROMO;
        } else if (in_status == FilterPromoStatus::ACTIVE_PROMO) {
            taken = hasPromotion && activePromotion == desc.Promo;
        } else if (in_status == FilterPromoStatus::INACTIVE_PROMO) {
            taken = !hasPromotion || activePromotion != desc.Promo;
        }
        if (!taken) continue;
        if (!IsPackaged(desc.PrefabPath)) continue;
        // Only a locked lock of type GENERIC hides the filter. Filters locked in another way are
        // still listed, and List gives their button the lock name.
        if (locks.GetLockType(desc.LockName) == LockBank::LockType::GENERIC && locks.IsLocked(desc.LockName)) continue;
        FaceRecognitionFilterButton* button = MakeButton();
        if (button == nullptr) continue;
        button->SetFilter(desc, "");
        List(*button, desc.LockName);
    }
}

// Clears every listed button before enabling the chosen one, so at most one in the list stays
// selected, whichever was selected before. Tapping the current one again passes through disabled
// and back to enabled.
void FaceRecognitionFiltersList::SelectFilter(FaceRecognitionFilterButton& in_button) {
    for (const engine::Ref<FaceRecognitionFilterButton>& button : m_buttons) {
        if (FaceRecognitionFilterButton* listed = button.Get()) listed->SetEnable(false);
    }
    in_button.SetEnable(true);
}

} // namespace game
