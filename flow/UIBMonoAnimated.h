#pragma once
// Show and hide animations that animated UIs wait for, and UIBMonoAnimated, a UIBase whose
// presentation and dismissal last as long as the animations below it run.

#include "flow/UIBase.h"

#include <optional>
#include <vector>

namespace game {

// A show/hide animation component (fades, slides, scales below a UI).
class IMonoBasedUIAnimation {
public:
    virtual ~IMonoBasedUIAnimation() = default;
    // Starts animating towards shown or hidden.
    virtual void ShowUI(bool in_show) = 0;
    // Jumps to the shown or hidden look.
    virtual void ShowUIInstant(bool in_show) = 0;
    virtual bool IsTweening() const = 0;
};

class UIBMonoAnimated : public UIBase {
public:
    static void DescribeFields(engine::FieldList<UIBMonoAnimated>& out_fields);

protected:
    void StartInitializationState() override {}
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartDismissingState() override;
    void UpdateDismissingState() override;

    // Collects the animations on the UI and below it, inactive ones included, once.
    void FindMonos();
    void PresentMonos(bool in_show);
    bool AreMonosAnimating() const;

private:
    std::optional<std::vector<engine::Ref<IMonoBasedUIAnimation>>> m_monos;
};

} // namespace game
