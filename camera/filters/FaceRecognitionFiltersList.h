#pragma once
// The Selfie scene's row of filter buttons: "none", the filters of the running promotion, the
// hair filters of the archived customers, the ordinary filters, then those of other
// promotions. Built once by the scene director. Main thread.

#include "camera/filters/FaceRecognitionFilterButton.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <array>
#include <vector>

namespace engine {
class ScrollRect;
}

namespace game {

class Game;

class FaceRecognitionFiltersList final : public engine::Component {
public:
    enum class FilterPromoStatus { ACTIVE_PROMO = 0, NON_PROMO = 1, INACTIVE_PROMO = 2 };
    static constexpr const char* k_filterButtonPrefab = "Filters/UIFilterButton";
    static constexpr const char* k_firstFilterTracker = "FilterFirst";
    static const std::array<FilterDesc, 21> k_filterDescs;

    engine::Ref<engine::ScrollRect> m_scrollRect;  // serialised

    static void DescribeFields(engine::FieldList<FaceRecognitionFiltersList>& out_fields);

    void Initialize(FaceRecognitionService& in_service);
    void AddFiltersForPromoStatus(FilterPromoStatus in_status);
    void SelectFilter(FaceRecognitionFilterButton& in_button);
    const std::vector<engine::Ref<FaceRecognitionFilterButton>>& GetButtons() const { return m_buttons; }

private:
    bool IsPackaged(const std::string& in_templatePath) const;
    // The active customer's hair texture is saved: her own hair can be worn.
    static bool HasActiveCustomerHair(Game* in_game);
    // A new inactive button under the scroll content; null when the template is missing.
    FaceRecognitionFilterButton* MakeButton();
    // Gives the button its lock, activates it and lists it.
    void List(FaceRecognitionFilterButton& in_button, const std::string& in_lockName);
    void FitContent();

    FaceRecognitionService* m_service = nullptr;
    std::vector<engine::Ref<FaceRecognitionFilterButton>> m_buttons;
};

} // namespace game
