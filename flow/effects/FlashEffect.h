#pragma once
// The full-screen white camera flash: it fades in, holds, and fades out on its own two seconds
// after it was made (or at once when killed), then destroys its object. A slow flash fades in
// over a given time and stays until its scene goes. Made from code (CreateFlash, SlowFlash) out
// of the template "Prefabs/Photo/FlashEffect"; it puts itself under the main canvas. Runs on
// the GAME channel. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/tween/FloatTween.h"

namespace engine {
template <class T> class FieldList;
class Image;
class World;
}

namespace game {

class FlashEffect final : public engine::Component {
public:
    static constexpr float k_flashMaxWait = 2.0f;
    static constexpr float k_fadeOutTime = 0.3f;
    static constexpr float k_fadeInTime = 0.1f;
    static constexpr const char* k_templatePath = "Prefabs/Photo/FlashEffect";

    static void DescribeFields(engine::FieldList<FlashEffect>&) {}

    // A quick flash in the running World: in over 0.1 s, out over 0.3 s. Null, logged, when the
    // template cannot be made.
    static FlashEffect* CreateFlash();
    // A flash that fades in over in_time and stays fully shown.
    static FlashEffect* SlowFlash(float in_time);
    // Makes every flash of the running World fade out now (slow flashes have none).
    static void KillFlash();

    // Makes this flash fade out as soon as it has faded in.
    void Kill() { m_killFlash = true; }
    bool HasFadeOut() const { return m_fadeOutTween.IsInitialised(); }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static FlashEffect* Make(engine::World& io_world);
    void SetAlpha(float in_alpha);

    engine::Ref<engine::Image> m_flashImage;
    FloatTween m_fadeInTween;
    FloatTween m_fadeOutTween;
    float m_currentWaitTime = 0.0f;
    bool m_killFlash = false;
};

} // namespace game
