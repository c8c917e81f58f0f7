/*
 * Ties each effect type to the string the registry knows it by, in one pass with no other work.
 * Templates and scenes refer to components through these strings, so the registration has to come
 * before anything that uses them is instantiated; FlashEffect, for one, is looked up on an object
 * made from a template.
 */
#include "flow/effects/Effects.h"

#include "engine/serial/ComponentRegistry.h"
#include "flow/effects/AutoFades.h"
#include "flow/effects/AutoMotions.h"
#include "flow/effects/CameraWidthFixer.h"
#include "flow/effects/FlashEffect.h"
#include "flow/effects/SpriteRepeater.h"
#include "flow/effects/UIOverlayBackgroundSwitcher.h"
#include "flow/effects/UISliderValue.h"

namespace game {

// The strings are separate from the C++ names: renaming a class leaves its key alone, while
// changing a string also means changing the data that holds it.
void RegisterEffectComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<AutoBob>("AutoBob");
    io_registry.Register<AutoPendulum>("AutoPendulum");
    io_registry.Register<AutoPrizeShake>("AutoPrizeShake");
    io_registry.Register<AutoRotator>("AutoRotator");
    io_registry.Register<SpotlightController>("SpotlightController");
    io_registry.Register<AutoSparkle>("AutoSparkle");
    io_registry.Register<AutoSpriteColourChange>("AutoSpriteColourChange");
    io_registry.Register<FlashEffect>("FlashEffect");
    io_registry.Register<SpriteRepeater>("SpriteRepeater");
    io_registry.Register<HorizontalScrollSnap>("HorizontalScrollSnap");
    io_registry.Register<UIOverlayBackgroundSwitcher>("UIOverlayBackgroundSwitcher");
    io_registry.Register<CameraWidthFixer>("CameraWidthFixer");
    io_registry.Register<UISliderValuePreferences>("UISliderValuePreferences");
    io_registry.Register<UISliderValueText>("UISliderValueText");
}

} // namespace game
