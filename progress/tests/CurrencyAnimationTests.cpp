/*
 * Runs the coin animation in a small scene and checks how a sum becomes sprites, how those sprites
 * pop out, float and vanish, and when the counter catches up. The inventory receives a sum at
 * once, while the label trails behind until the sprites carrying it are gone. Tests either spawn
 * sprites through the manager or add currency through the service, then step the world by fixed
 * frames. The fixture must write its data and build the scene before it fetches the services. The
 * sparkle counter is shared by all tests and reset for each one.
 */
#include "progress/coins/CurrencyAnimationManager.h"
#include "progress/coins/CurrencyService.h"
#include "progress/ProgressComponents.h"

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/InventoryService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

// Supplies the player inventory that the coin service's sums end up in. The base call comes first,
// so the inventory is added on top of the services the base class registers.
class CoinGlobalDirector final : public GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<PlayerInventory>();
    }
};

// Scene-level counterpart: the coin service is registered here and fetched through LocalDirector,
// whereas the inventory is fetched through GlobalDirector.
class CoinSceneDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "CoinSceneDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<CurrencyService>(); }
};

// Counts sparkles per frame.
struct SparkleCounter final : ICoinSparkleEmitter {
    void EmitCoinSparkle(const glm::vec3&) override { ++m_count; }
    int m_count = 0;
};
// Lives at file scope because FindSparkles has no fixture to reach it through. The count would
// carry over between tests if the fixture did not clear it.
SparkleCounter s_sparkles;
ICoinSparkleEmitter* FindSparkles(LocalDirector&) { return &s_sparkles; }

// A scene with a coin counter, one float area and the coin service, running at 20 frames a second.
class CurrencyAnimationTest : public ::testing::Test {
protected:
    CurrencyAnimationTest() {
        engine::ComponentRegistry& registry = m_world->GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterProgressComponents(registry);
        // The name must match the type in the JSON written next, and both must be in place before
        // GlobalDirector::GetInstance() is called below.
        registry.Register<CoinGlobalDirector>("CoinGlobalDirector");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "CoinGlobalDirector"}]})");
        m_world.WriteData("Prefabs/UI/CoinObject.json",
                          R"({"name": "CoinObject", "rect": true, "sizeDelta": [40, 40], "components": [{"type": "Image"}, {"type": "CurrencyMono"}]})");
        // Set before the manager is created, so its sparkles go to the counter from the start.
        m_world->GetContext().Get<CurrencyAnimationManager::SparkleEmitterSlot>().m_lookup = &FindSparkles;
        s_sparkles.m_count = 0;

        m_world->CreateObject("Director").AddComponent<CoinSceneDirector>();
        engine::SceneObject& canvas = m_world->CreateObject("Canvas", nullptr, true);
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& root = m_world->CreateObject("Coins", &canvas, true);
        // Nothing here hands the icon, the label or the float area to the manager, so it has to
        // find them beneath its own object. Keep the names and the nesting as they are.
        engine::SceneObject& counter = m_world->CreateObject("CurrencyCounter", &root, true);
        m_world->CreateObject("Glow", &counter, true);
        Rect(m_world->CreateObject("Currency_Icon", &counter, true)).SetAnchoredPosition({300.0f, 200.0f});
        m_label = m_world->CreateObject("Currency_Text", &counter, true).AddComponent<engine::Text>();
        engine::SceneObject& areas = m_world->CreateObject("CurrencyFloatAreas", &root, true);
        m_area = &Rect(m_world->CreateObject("Area", &areas, true));
        m_area->SetSizeDelta({200.0f, 100.0f});
        // Added last, once everything it looks for is in the hierarchy.
        m_manager = root.AddComponent<CurrencyAnimationManager>();

        GlobalDirector::GetInstance();
        // The directors get three frames to start and register their services; the two lookups
        // below depend on that.
        m_world.Step(3);
        m_coins = LocalDirector::GetInstance()->GetService<CurrencyService>();
        m_inventory = GlobalDirector::Service<PlayerInventory>();
    }

    static engine::RectTransform& Rect(engine::SceneObject& in_object) {
        // An unchecked cast, valid only for objects created with true as the third argument of
        // CreateObject.
        return static_cast<engine::RectTransform&>(in_object.GetTransform());
    }
    // Values in list order, oldest sprite first, so new sprites are found at the end.
    std::vector<int> Values() const {
        std::vector<int> values;
        for (const auto& coin : m_manager->GetCurrencyObjects()) values.push_back(coin.Get()->value);
        return values;
    }

    // One Step is 0.05 seconds. Declared before the pointers below, which do not own what they
    // point to and are valid only while this world lives.
    engine::testing::TestWorld m_world{0.05};
    engine::Text* m_label = nullptr;
    engine::RectTransform* m_area = nullptr;
    CurrencyAnimationManager* m_manager = nullptr;
    CurrencyService* m_coins = nullptr;
    PlayerInventory* m_inventory = nullptr;
};

TEST_F(CurrencyAnimationTest, SumsSplitIntoSpritesOfAboutFive) {
    ASSERT_NE(m_coins, nullptr);
    struct Case { int m_sum; std::vector<int> m_values; };
    // One sprite per full five, with the remainder added to the first: 23 gives four sprites and 3
    // left over, so 8, 5, 5, 5. A sum below five still gets one sprite. The number of sprites
    // stops at ten, so 100 becomes ten tens and not twenty fives.
    const Case k_cases[] = {{23, {8, 5, 5, 5}}, {3, {3}}, {100, std::vector<int>(10, 10)}, {7, {7}}};
    for (const Case& c : k_cases) {
        const std::size_t before = m_manager->GetCurrencyObjects().size();
        m_manager->SpawnCoins(glm::vec3(0.0f), c.m_sum);
        std::vector<int> values = Values();
        // No frame runs between cases, so earlier sprites are still listed; dropping the first
        // ones leaves only this case's.
        values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(values, c.m_values) << c.m_sum;
    }
}

TEST_F(CurrencyAnimationTest, DeveloperShortcutsSpawnFiveCoinSprites) {
    ASSERT_NE(m_coins, nullptr);
    struct Case { const char* m_call; int m_coins; std::vector<int> m_values; };
    // A count of -1 selects SpawnDefaultCoin, which takes no count.
    const Case k_cases[] = {{"SpawnMultipleCoin(3)", 3, {5, 5, 5}}, {"SpawnMultipleCoin(1)", 1, {5}},
                            {"SpawnDefaultCoin()", -1, {5}}};
    for (const Case& c : k_cases) {
        const std::size_t before = m_manager->GetCurrencyObjects().size();
        if (c.m_coins >= 0) {
            m_manager->SpawnMultipleCoin(c.m_coins);
        } else {
            m_manager->SpawnDefaultCoin();
            // No start delay: the sprite's tweens start now.
            EXPECT_FLOAT_EQ(m_manager->GetCurrencyObjects().back()->scaleTween.GetCurrentX(), 0.0f);
        }
        std::vector<int> values = Values();
        values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(values, c.m_values) << c.m_call;
    }
}

TEST_F(CurrencyAnimationTest, CounterRisesOneSpriteAtATimeAsCoinsArrive) {
    m_coins->AddCurrencyWithCeremony(23, glm::vec3(0.0f));
    EXPECT_EQ(m_inventory->GetAmount(CurrencyService::k_currencyInventoryItem), 23);  // at once
    m_world.Step();
    // The money is already in the inventory, but all of it is still on its way as sprites, so the
    // counter has not moved.
    EXPECT_EQ(m_label->GetText(), "0");

    std::vector<std::string> shown{"0"};
    int lastSparkles = 0;
    // The limit of 100 frames, 5 seconds of world time, ends the test if a sprite never arrives.
    for (int frame = 0; frame < 100 && !m_manager->GetCurrencyObjects().empty(); ++frame) {
        m_world.Step();
        if (m_label->GetText() != shown.back()) shown.push_back(m_label->GetText());
        // Four is the number of sprites that 23 splits into.
        EXPECT_LE(s_sparkles.m_count - lastSparkles, 4) << "at most one sparkle per sprite and frame";
        lastSparkles = s_sparkles.m_count;
    }
    // One more frame, so that a label change following the last sprite's removal is recorded too.
    m_world.Step();
    if (m_label->GetText() != shown.back()) shown.push_back(m_label->GetText());
    EXPECT_TRUE(m_manager->GetCurrencyObjects().empty());
    EXPECT_EQ(shown.back(), "23");
    EXPECT_GT(s_sparkles.m_count, 0);
    for (std::size_t index = 1; index < shown.size(); ++index) {
        const int step = std::stoi(shown[index]) - std::stoi(shown[index - 1]);
        // The sprites are worth 8, 5, 5 and 5, and several may land in one frame: two give 10 or
        // 13, three give 15 or 18. A step of 23 is left out on purpose, since it would mean the
        // counter jumped to the total at once.
        EXPECT_TRUE(step == 5 || step == 8 || step == 10 || step == 13 || step == 15 || step == 18) << shown[index];
    }
}

TEST_F(CurrencyAnimationTest, SixthWaitingSpriteSendsTheOldestToTheCounter) {
    for (int index = 0; index < 6; ++index) m_manager->SpawnCoin(glm::vec3(0.0f), 5);
    const auto& coins = m_manager->GetCurrencyObjects();
    ASSERT_EQ(coins.size(), 6u);
    // The sixth spawn marks the oldest sprite as touched immediately; its stage changes only when
    // the next frame runs.
    EXPECT_TRUE(coins[0].Get()->touched);
    for (std::size_t index = 1; index < coins.size(); ++index) EXPECT_FALSE(coins[index].Get()->touched) << index;
    m_world.Step();
    EXPECT_EQ(coins[0].Get()->animationStage, CurrencyAnimationStage::VANISH);
}

TEST_F(CurrencyAnimationTest, TappingASpriteSweepsInItsCloseNeighboursOnly) {
    // A float area no larger than a sprite: every sprite settles at its centre.
    m_area->SetSizeDelta({40.0f, 40.0f});
    CurrencyMono* tapped = m_manager->SpawnCoin(glm::vec3(0.0f), 5);
    CurrencyMono* near = m_manager->SpawnCoin(glm::vec3(0.0f), 5);
    CurrencyMono* far = m_manager->SpawnCoin(glm::vec3(0.0f), 5);
    ASSERT_TRUE(tapped != nullptr && near != nullptr && far != nullptr);
    m_world.Step(6);  // the pop-out is over: all float
    ASSERT_EQ(far->animationStage, CurrencyAnimationStage::FLOAT);
    // Both tween values are 150, and the update by 1 runs well past its short length, so far now
    // stands away from the centre. The following Step lets that position take effect before the
    // tap.
    far->xTween.Initialise(0.0f, 0.01f, 150.0f, 150.0f, EasingType::LINEAR, EasingOption::NORMAL, 1);
    far->xTween.UpdateWithDeltaX(1.0f);
    m_world.Step();

    // Sets the flag directly in place of real input; the sweep over the neighbours happens in the
    // next frame.
    tapped->touched = true;
    m_world.Step();
    EXPECT_EQ(tapped->animationStage, CurrencyAnimationStage::VANISH);
    EXPECT_EQ(near->animationStage, CurrencyAnimationStage::VANISH);
    EXPECT_TRUE(near->touched);
    EXPECT_EQ(far->animationStage, CurrencyAnimationStage::FLOAT);
    EXPECT_FALSE(far->touched);
}

TEST_F(CurrencyAnimationTest, ASpriteDestroyedOnTheWayStopsHoldingCoinsBack) {
    // These 10 have no sprites, so they count as displayable right away. The next 10 are held
    // back, which is why 10 and not 20 is expected after one frame.
    m_inventory->AddItem(CurrencyService::k_currencyInventoryItem, 10);
    m_coins->AddCurrencyWithCeremony(10, glm::vec3(0.0f));
    m_world.Step();
    EXPECT_EQ(m_coins->GetDisplayableAmount(), 10);
    for (const auto& coin : m_manager->GetCurrencyObjects()) m_world->Destroy(coin.Get()->GetObject());
    m_world.Step(2);
    // With the sprites gone, nothing is held back: 10 + 10 = 20, although no coin ever reached the
    // counter.
    EXPECT_EQ(m_coins->GetDisplayableAmount(), 20);
    EXPECT_TRUE(m_manager->GetCurrencyObjects().empty());
    EXPECT_EQ(m_label->GetText(), "20");
}

} // namespace
} // namespace game::testing
