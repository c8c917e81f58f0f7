#pragma once
// Earned coins as sprites: they pop out where they were earned, float inside one of the float
// areas and fly into the coin icon of the counter, which shows the coins held minus those still
// flying; a pressed coin is collected at once with its close neighbours. Owns the counter, the
// float areas ("CurrencyFloatAreas") and the live coin sprites ("Prefabs/UI/CoinObject"). A scene
// component under a screen-space canvas; lives with its object. Main thread; GAME time.

#include "progress/coins/CurrencyMono.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "framework/tween/FloatTween.h"

#include <glm/glm.hpp>

#include <optional>
#include <random>
#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class CurrencyService;
class LocalDirector;

// Emits the small shine that trails a flying coin; the scene's particle service provides it.
class ICoinSparkleEmitter {
public:
    virtual ~ICoinSparkleEmitter() = default;
    virtual void EmitCoinSparkle(const glm::vec3& in_worldPosition) = 0;
};

class CurrencyAnimationManager final : public engine::Component {
public:
    static constexpr int k_coinValue = 5;
    static constexpr int k_maxCoinsPerRelease = 10;
    static constexpr int k_maxCoinsOnScreen = 5;
    static constexpr float k_spawningTime = 0.2f;
    static constexpr float k_spawningTimeVariance = 0.5f;
    static constexpr float k_floatingTime = 1.0f;
    static constexpr float k_floatingPingPongTime = 0.5f;
    static constexpr float k_vanishingTime = 0.5f;
    static constexpr float k_touchRadius = 1.0f;
    static constexpr float k_sparkleDistanceThreshold = 0.1f;
    static constexpr float k_iconGlowTime = 0.2f;
    static constexpr float k_floatHeight = 15.0f;
    static constexpr const char* k_coinObjectTemplate = "Prefabs/UI/CoinObject";

    // The scene's sparkle emitter, or null. The module that owns the particle service fills this
    // slot (a World context entry) at start-up; without it coins fly without sparkles.
    using SparkleEmitterLookup = ICoinSparkleEmitter* (*)(LocalDirector& in_director);
    struct SparkleEmitterSlot {
        SparkleEmitterLookup m_lookup = nullptr;
    };

    static void DescribeFields(engine::FieldList<CurrencyAnimationManager>&) {}

    // Splits in_value coins into sprites of about 5 (1 to 10 sprites), each with a start delay.
    void SpawnCoins(const glm::vec3& in_spawnPosition, int in_value);
    // One sprite carrying in_value coins; null when the template cannot be built.
    CurrencyMono* SpawnCoin(const glm::vec3& in_spawnPosition, int in_value);
    // Starts the sprite up to 0.5 s late.
    void AddSpawnDelay(CurrencyMono& io_coin);
    // Developer shortcuts, unused by the game: in_coins sprites' worth (in_coins x 5 coins) at the
    // world origin, and one 5-coin sprite there without start delay.
    void SpawnMultipleCoin(int in_coins);
    void SpawnDefaultCoin();
    // The anchored position at which in_to sits over in_from (screen-space UI).
    static glm::vec2 SwitchToUIRect(const engine::RectTransform& in_from, const engine::RectTransform& in_to);

    // The live sprites, oldest first. Valid until the next frame or spawn.
    const std::vector<engine::Ref<CurrencyMono>>& GetCurrencyObjects() const { return m_currencyObjects; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    // The scene's director while it is ready; null otherwise. Services are asked for through it
    // each frame rather than kept, since the director owns them.
    LocalDirector* FindReadyDirector() const;
    void UpdateGlow(float in_dt);
    // Advances one sprite; false once it arrived and was removed.
    bool UpdateCoin(CurrencyMono& io_coin, float in_dt, LocalDirector& io_director, CurrencyService& io_service);
    void BeginFloat(CurrencyMono& io_coin);
    void BeginVanish(CurrencyMono& io_coin);
    void Finish(CurrencyMono& io_coin, CurrencyService& io_service);
    void SweepNeighbours(const CurrencyMono& in_touched);
    engine::RectTransform* PickFloatArea();
    float Random(float in_min, float in_max);

    // UI rectangles are held through their objects (a transform has no handle of its own).
    engine::Ref<engine::SceneObject> m_currencyIcon;
    engine::Ref<engine::SceneObject> m_currencyGlow;
    engine::Ref<engine::Text> m_currencyCounter;
    int m_lastDisplayedCurrency = -1;
    std::optional<FloatTween> m_iconGlowTween;
    std::vector<engine::Ref<engine::SceneObject>> m_currencyFloatAreas;
    engine::Ref<engine::SceneObject> m_floatAreasRoot;  // "CurrencyFloatAreas" itself
    std::vector<engine::Ref<CurrencyMono>> m_currencyObjects;
    bool m_initialized = false;
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace game
