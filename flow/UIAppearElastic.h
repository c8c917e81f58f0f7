#pragma once
// An elastic pop-in over 0.7 s followed by an endless gentle pulse between scale 1 and 0.9,
// restarted every time the object is switched on. On the GAME clock, so it slows with the
// game. A scene component; main thread only.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"
#include "framework/tween/FloatTween.h"

namespace game {

class UIAppearElastic final : public engine::Component {
public:
    static void DescribeFields(engine::FieldList<UIAppearElastic>&) {}

protected:
    void OnEnabled() override { Restart(); }
    void OnFirstFrame() override { Restart(); }
    void OnFrame() override;

private:
    void Restart();
    void SetScale(float in_scale);

    FloatTween introTween;
    FloatTween idleTween;
};

} // namespace game
