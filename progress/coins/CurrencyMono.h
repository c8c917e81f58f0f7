#pragma once
// One coin sprite on its way to the coin counter: a quasi-deferred transaction of the coin
// service that holds back the coins it carries until it arrives. Pressing it collects it at
// once. Created and destroyed by CurrencyAnimationManager, which drives its tweens; a scene
// component on a UI object. Main thread only.

#include "progress/coins/QDTService.h"

#include "engine/core/Component.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/tween/FloatTween.h"

#include <string>

namespace game {

enum class CurrencyAnimationStage { SPAWN = 0, FLOAT = 1, VANISH = 2 };

class CurrencyMono final : public engine::Component,
                           public QDTService::IQuasiDeferredTransaction,
                           public engine::IPointerDownHandler {
public:
    int value = 1;  // coins this sprite carries
    FloatTween xTween;
    FloatTween yTween;
    FloatTween scaleTween;
    float floatTime = 0.0f;  // float progress; the sprite flies off at 1
    bool touched = false;    // to be collected now
    float distanceSinceLastParticle = 0.0f;
    CurrencyAnimationStage animationStage = CurrencyAnimationStage::SPAWN;

    static void DescribeFields(engine::FieldList<CurrencyMono>&) {}

    void Init(int in_value) { value = in_value; }
    void SetComplete() { m_complete = true; }
    // Whether presses reach the sprite (off once it flies to the counter).
    void SetPressable(bool in_pressable);

    void OnPointerDown(engine::PointerEventData&) override { touched = true; }

    std::string GetName() const override;
    int GetDeferredQuantity() const override { return value; }
    float GetDeferredQuantityFloat() const override { return static_cast<float>(value); }
    void QDTUpdate() override {}
    bool IsComplete() const override { return m_complete; }
    void OnRemoved() override {}

protected:
    // Leaves the coin service, which must not keep a sprite that is gone (a scene torn down).
    void OnDestroyed() override;

private:
    bool m_complete = false;
};

} // namespace game

ENGINE_ENUM_NAMES(game::CurrencyAnimationStage, SPAWN, FLOAT, VANISH);
