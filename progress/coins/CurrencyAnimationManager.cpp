/*
 * Drives each coin sprite through spawn, float and vanish, and keeps the counter text in step with
 * the coin service. Spawning registers a coin as a transaction and appends it to
 * m_currencyObjects; OnFrame then advances each listed coin by its three tweens and moves it to
 * the next stage when all three have finished. A press or overcrowding merely sets the coin's
 * touched flag, which the next update turns into a flight to the icon. On arrival Finish completes
 * the transaction, so the amount shown rises when the sprite lands. Nothing moves until the
 * director is ready.
 */
#include "progress/coins/CurrencyAnimationManager.h"

#include "progress/coins/CurrencyService.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// The named UI object below in_root; null when absent or not a UI rectangle.
engine::SceneObject* FindRect(const engine::SceneObject& in_root, std::string_view in_name) {
    // The rectangle test here is what makes the unchecked casts in RectOf valid for objects found
    // by this function.
    engine::SceneObject* found = SceneObjectUtils::FindChildByName(in_root, in_name);
    return found != nullptr && found->HasRectTransform() ? found : nullptr;
}

engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& in_object) {
    engine::SceneObject* object = in_object.Get();
    return object != nullptr ? &static_cast<engine::RectTransform&>(object->GetTransform()) : nullptr;
}

// Has no check of its own: the component must sit on an object with a rectangle. SpawnCoin
// confirms that before a coin enters the list.
engine::RectTransform& RectOf(const engine::Component& in_component) {
    return static_cast<engine::RectTransform&>(in_component.GetTransform());
}

float PlaneDistance(const glm::vec3& in_a, const glm::vec3& in_b) { return glm::distance(glm::vec2(in_a), glm::vec2(in_b)); }

// Size times pivot plus the minimum corner. With size 100, pivot 0.5 and minimum -50 this is 100 *
// 0.5 - 50 = 0, so a rectangle measured from its own pivot adds no offset.
glm::vec2 PivotOffset(const engine::RectTransform& in_rect) {
    const engine::Rect rect = in_rect.GetRect();
    return rect.m_size * in_rect.GetPivot() + rect.m_min;
}

bool AllFinished(CurrencyMono& io_coin) {
    return io_coin.xTween.IsFinished() && io_coin.yTween.IsFinished() && io_coin.scaleTween.IsFinished();
}
} // namespace

// ---- Set-up -----------------------------------------------------------------------------------

void CurrencyAnimationManager::OnCreate() {
    // Missing parts are logged, not fatal, so later code tests each reference before use. The glow
    // is left out of the error test because UpdateGlow simply does nothing without it.
    const engine::SceneObject& self = GetObject();
    if (engine::SceneObject* counter = SceneObjectUtils::FindChildByName(self, "CurrencyCounter")) {
        m_currencyIcon = FindRect(*counter, "Currency_Icon");
        m_currencyGlow = FindRect(*counter, "Glow");
        m_currencyCounter = SceneObjectUtils::FindComponentFromChildObject<engine::Text>(*counter, "Currency_Text");
    }
    if (engine::SceneObject* areas = FindRect(self, "CurrencyFloatAreas")) {
        m_floatAreasRoot = areas;
        for (std::size_t index = 0; index < areas->GetChildCount(); ++index) {
            engine::SceneObject& area = areas->GetChild(index);
            // Children without a rectangle are skipped, since PickFloatArea hands its result out
            // as a RectTransform.
            if (area.HasRectTransform()) m_currencyFloatAreas.emplace_back(&area);
        }
    }
    if (m_currencyIcon.Get() == nullptr || m_currencyCounter.Get() == nullptr || m_floatAreasRoot.Get() == nullptr) {
        engine::Log::Error("CurrencyAnimationManager::OnCreate",
                           "'{}' lacks CurrencyCounter/Currency_Icon, Currency_Text or CurrencyFloatAreas; coins are counted but not shown",
                           self.GetName());
    }
    m_currencyObjects.reserve(k_maxCoinsPerRelease * 2);
}

LocalDirector* CurrencyAnimationManager::FindReadyDirector() const {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr && director->IsReady() ? director : nullptr;
}

// ---- Spawning ---------------------------------------------------------------------------------

void CurrencyAnimationManager::SpawnCoins(const glm::vec3& in_spawnPosition, int in_value) {
    // Integer division sets the sprite count, and the first sprite takes the remainder so that no
    // coin is lost. 23 gives 4 sprites carrying 8, 5, 5 and 5; 120 is capped at 10 sprites of 12;
    // 3 gives one sprite of 3. Zero still makes one sprite, carrying 0.
    const int count = std::clamp(in_value / k_coinValue, 1, k_maxCoinsPerRelease);
    for (int index = 0; index < count; ++index) {
        const int value = in_value / count + (index == 0 ? in_value % count : 0);
        if (CurrencyMono* coin = SpawnCoin(in_spawnPosition, value)) AddSpawnDelay(*coin);
    }
}

CurrencyMono* CurrencyAnimationManager::SpawnCoin(const glm::vec3& in_spawnPosition, int in_value) {
    // Readiness is not asked for here, unlike in OnFrame: a coin spawned before the director is
    // ready waits at its start until frames are processed.
    LocalDirector* director = LocalDirector::GetInstance();
    CurrencyService* service = director != nullptr ? director->GetService<CurrencyService>() : nullptr;
    engine::RectTransform* area = PickFloatArea();
    engine::SceneObject* object = SceneObjectUtils::InstantiateFromTemplatePath(k_coinObjectTemplate, false);
    CurrencyMono* coin = object != nullptr ? object->GetComponent<CurrencyMono>() : nullptr;
    if (coin == nullptr || area == nullptr || service == nullptr || !object->HasRectTransform()) {
        engine::Log::Error("CurrencyAnimationManager::SpawnCoin",
                           "cannot show {} coins (coin template '{}', float areas or coin service missing); they count at once",
                           in_value, k_coinObjectTemplate);
        // The template may have been built even though another part is missing; the object is
        // destroyed so that it does not stay in the scene unmanaged. No transaction has been added
        // at this point.
        if (object != nullptr) GetWorld().Destroy(*object);
        return nullptr;
    }
    // Init comes first so that the coin carries its amount by the time the service receives it.
    coin->Init(in_value);
    service->AddTransaction(coin);

    engine::RectTransform& rect = RectOf(*coin);
    rect.SetPosition(in_spawnPosition);
    rect.SetParent(area, true);
    rect.SetLocalScale(glm::vec3(1.0f));
    glm::vec3 local = rect.GetLocalPosition();
    rect.SetLocalPosition({local.x, local.y, 0.0f});

    // A target that keeps the whole sprite inside the area.
    const glm::vec2 size = rect.GetRect().m_size;
    // The range is centred on zero and shrunk by half a sprite on each side: a sprite 40 wide in
    // an area 200 wide gets an x between -80 and 80.
    const glm::vec2 areaSize = area->GetRect().m_size;
    const glm::vec2 target{Random(size.x / 2 - areaSize.x / 2, areaSize.x / 2 - size.x / 2),
                           Random(size.y / 2 - areaSize.y / 2, areaSize.y / 2 - size.y / 2)};
    const glm::vec2 start = rect.GetAnchoredPosition();
    // With the same curve on both axes the coin travels in a straight line; with ease-in on y the
    // path bends. Each happens about half the time.
    const EasingType yCurve = Random(0.0f, 1.0f) < 0.5f ? EasingType::QUAD_EASE_OUT : EasingType::QUAD_EASE_IN;
    coin->xTween.Initialise(0.0f, k_spawningTime, start.x, target.x, EasingType::QUAD_EASE_OUT, EasingOption::NORMAL, 1);
    coin->yTween.Initialise(0.0f, k_spawningTime, start.y, target.y, yCurve, EasingOption::NORMAL, 1);
    coin->scaleTween.Initialise(0.0f, k_spawningTime, 0.0f, 1.0f, EasingType::QUAD_EASE_OUT, EasingOption::NORMAL, 1);
    coin->animationStage = CurrencyAnimationStage::SPAWN;
    m_currencyObjects.emplace_back(coin);

    // Too many coins waiting: the oldest untouched one goes to the counter.
    int untouched = 0;
    for (const engine::Ref<CurrencyMono>& other : m_currencyObjects) untouched += other.Get() != nullptr && !other.Get()->touched;
    // The new coin is already counted, so the sixth untouched coin triggers this. One coin is
    // released per spawn, the first match being the oldest because coins are appended and erased
    // in order. Setting the flag is enough: UpdateCoin starts the flight and sweeps up neighbours.
    if (untouched > k_maxCoinsOnScreen) {
        for (const engine::Ref<CurrencyMono>& other : m_currencyObjects) {
            if (CurrencyMono* live = other.Get(); live != nullptr && !live->touched) {
                live->touched = true;
                break;
            }
        }
    }
    return coin;
}

void CurrencyAnimationManager::AddSpawnDelay(CurrencyMono& io_coin) {
    // One delay is shared by all three tweens so that position and scale stay in step. Winding
    // them back by 0.3 s means the 0.2 s spawn ends after 0.5 s of frames.
    const float delay = Random(0.0f, k_spawningTimeVariance);
    io_coin.xTween.UpdateWithDeltaX(-delay);
    io_coin.yTween.UpdateWithDeltaX(-delay);
    io_coin.scaleTween.UpdateWithDeltaX(-delay);
}

// The sprite cap still applies: 12 becomes 60 coins, shown as 10 sprites of 6.
void CurrencyAnimationManager::SpawnMultipleCoin(int in_coins) { SpawnCoins(glm::vec3(0.0f), in_coins * k_coinValue); }

void CurrencyAnimationManager::SpawnDefaultCoin() { SpawnCoin(glm::vec3(0.0f), k_coinValue); }

engine::RectTransform* CurrencyAnimationManager::PickFloatArea() {
    // The early return also protects the index range below, where size() - 1 would wrap round for
    // an empty list. The result is null when the root is gone too, which SpawnCoin handles.
    if (m_currencyFloatAreas.empty()) return RectOf(m_floatAreasRoot);
    const auto index = std::uniform_int_distribution<std::size_t>(0, m_currencyFloatAreas.size() - 1)(m_random);
    engine::RectTransform* area = RectOf(m_currencyFloatAreas[index]);
    return area != nullptr ? area : RectOf(m_floatAreasRoot);
}

float CurrencyAnimationManager::Random(float in_min, float in_max) {
    // Written as a negation so that NaN bounds also return early; the standard distribution
    // requires a minimum not above its maximum.
    if (!(in_max > in_min)) return in_min;  // a sprite larger than its area sits at its centre
    return std::uniform_real_distribution<float>(in_min, in_max)(m_random);
}

glm::vec2 CurrencyAnimationManager::SwitchToUIRect(const engine::RectTransform& in_from, const engine::RectTransform& in_to) {
    // Screen-space UI: world positions are screen points, so no camera is involved.
    const glm::vec2 screen = glm::vec2(in_from.GetPosition()) + PivotOffset(in_from);
    // The icon's point is expressed relative to in_to, using in_to's own z so that both lie at one
    // depth. That offset is then added to the present anchored position, giving a target the x and
    // y tweens can use directly.
    const glm::vec2 local = glm::vec2(in_to.InverseTransformPoint(glm::vec3(screen, in_to.GetPosition().z)));
    return in_to.GetAnchoredPosition() + local - PivotOffset(in_to);
}

// ---- Per frame --------------------------------------------------------------------------------

void CurrencyAnimationManager::OnFrame() {
    LocalDirector* director = FindReadyDirector();
    if (director == nullptr) return;
    CurrencyService* service = director->GetService<CurrencyService>();
    // Serves to log a missing service once instead of on every frame.
    if (!m_initialized) {
        m_initialized = true;
        if (service == nullptr) engine::Log::Error("CurrencyAnimationManager::OnFrame", "the scene has no CurrencyService; the counter stays empty");
    }
    if (service == nullptr) return;
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    UpdateGlow(dt);

    // The index advances only when the coin stays. Finish erases an arrived coin from this same
    // vector, so the next coin slides into the current index and would be skipped by an increment.
    for (std::size_t index = 0; index < m_currencyObjects.size();) {
        CurrencyMono* coin = m_currencyObjects[index].Get();
        if (coin == nullptr) {  // destroyed by someone else: it no longer holds coins back
            m_currencyObjects.erase(m_currencyObjects.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (UpdateCoin(*coin, dt, *director, *service)) ++index;
    }

    // Read after the coins are updated, so coins that landed in this frame are already included.
    // The last value starts at -1, which makes an initial amount of 0 get written; later the text
    // is set only on a change.
    const int displayed = service->GetDisplayableAmount();
    if (engine::Text* label = m_currencyCounter.Get(); label != nullptr && displayed != m_lastDisplayedCurrency) {
        m_lastDisplayedCurrency = displayed;
        label->SetText(std::to_string(displayed));
    }
}

void CurrencyAnimationManager::UpdateGlow(float in_dt) {
    engine::RectTransform* glow = RectOf(m_currencyGlow);
    // There is no tween until the first coin arrives, so until then the glow keeps the scale it
    // has in the scene.
    if (!m_iconGlowTween.has_value() || glow == nullptr) return;
    const float scale = m_iconGlowTween->IsFinished() ? m_iconGlowTween->GetEndValue() : m_iconGlowTween->UpdateWithDeltaX(in_dt);
    glow->SetLocalScale(glm::vec3(scale));
}

bool CurrencyAnimationManager::UpdateCoin(CurrencyMono& io_coin, float in_dt, LocalDirector& io_director, CurrencyService& io_service) {
    // The stage test makes this run once per coin, since BeginVanish sets VANISH. Doing it before
    // the tweens advance lets the flight begin in this frame.
    if (io_coin.touched && io_coin.animationStage != CurrencyAnimationStage::VANISH) {
        BeginVanish(io_coin);
        SweepNeighbours(io_coin);
    }
    engine::RectTransform& rect = RectOf(io_coin);
    const glm::vec3 before = rect.GetPosition();
    io_coin.xTween.UpdateWithDeltaX(in_dt);
    io_coin.yTween.UpdateWithDeltaX(in_dt);
    io_coin.scaleTween.UpdateWithDeltaX(in_dt);
    // In the frame where all tweens finish no position is written, so the next stage starts from
    // where the last write left the coin. While floating, only the y tween is restarted, so it
    // alone decides when this is true.
    if (AllFinished(io_coin)) {
        switch (io_coin.animationStage) {
        case CurrencyAnimationStage::VANISH:
            // Finish destroys the coin, so neither it nor rect may be used afterwards; returning
            // here skips the sparkle code.
            Finish(io_coin, io_service);
            return false;
        case CurrencyAnimationStage::FLOAT:
            // Each completed bob adds 0.5 s. Counting from zero, the first gives 0.5 and starts
            // another bob, the second reaches 1.0 and sends the coin to the counter.
            io_coin.floatTime += k_floatingPingPongTime;
            if (io_coin.floatTime >= k_floatingTime) BeginVanish(io_coin);
            else BeginFloat(io_coin);
            break;
        case CurrencyAnimationStage::SPAWN:
            BeginFloat(io_coin);
            break;
        }
    } else {
        rect.SetAnchoredPosition({io_coin.xTween.GetValue(), io_coin.yTween.GetValue()});
        rect.SetLocalScale(glm::vec3(io_coin.scaleTween.GetValue()));
    }

    // Distance adds up over frames, so slow coins also leave sparkles. It is reset to zero, not
    // reduced by the threshold: a move of 12 units in one frame emits one sparkle, and the count
    // restarts even without an emitter.
    io_coin.distanceSinceLastParticle += PlaneDistance(before, rect.GetPosition());
    if (io_coin.distanceSinceLastParticle >= k_sparkleDistanceThreshold) {
        const SparkleEmitterSlot* slot = GetWorld().GetContext().Find<SparkleEmitterSlot>();
        ICoinSparkleEmitter* sparkles = slot != nullptr && slot->m_lookup != nullptr ? slot->m_lookup(io_director) : nullptr;
        if (sparkles != nullptr) sparkles->EmitCoinSparkle(rect.GetPosition());
        io_coin.distanceSinceLastParticle = 0.0f;
    }
    return true;
}

void CurrencyAnimationManager::SweepNeighbours(const CurrencyMono& in_touched) {
    const glm::vec3 at = in_touched.GetTransform().GetPosition();
    for (const engine::Ref<CurrencyMono>& other : m_currencyObjects) {
        CurrencyMono* coin = other.Get();
        // Swept coins enter VANISH directly, so they never run a sweep of their own and one press
        // does not spread from neighbour to neighbour.
        if (coin == nullptr || coin == &in_touched || coin->touched || coin->animationStage == CurrencyAnimationStage::VANISH) continue;
        if (PlaneDistance(coin->GetTransform().GetPosition(), at) > k_touchRadius) continue;
        coin->touched = true;
        BeginVanish(*coin);
    }
}

void CurrencyAnimationManager::BeginFloat(CurrencyMono& io_coin) {
    // The bob starts from the current height and rises by 15 units. The x and scale tweens are
    // left finished.
    const float y = RectOf(io_coin).GetAnchoredPosition().y;
    io_coin.yTween.Initialise(0.0f, k_floatingPingPongTime, y, y + k_floatHeight, EasingType::QUAD_EASE_INOUT, EasingOption::PINGPONG, 1);
    io_coin.animationStage = CurrencyAnimationStage::FLOAT;
}

void CurrencyAnimationManager::BeginVanish(CurrencyMono& io_coin) {
    engine::RectTransform& rect = RectOf(io_coin);
    engine::RectTransform* icon = RectOf(m_currencyIcon);
    const glm::vec2 start = rect.GetAnchoredPosition();
    // Without an icon the coin shrinks where it is, and still reaches Finish so that its
    // transaction completes.
    const glm::vec2 target = icon != nullptr ? SwitchToUIRect(*icon, rect) : start;
    io_coin.SetPressable(false);
    // Restarting all three tweens cuts short an unfinished spawn, including any start delay left.
    // Opposite easing on x and y makes the flight curve.
    io_coin.xTween.Initialise(0.0f, k_vanishingTime, start.x, target.x, EasingType::QUAD_EASE_IN, EasingOption::NORMAL, 1);
    io_coin.yTween.Initialise(0.0f, k_vanishingTime, start.y, target.y, EasingType::QUAD_EASE_OUT, EasingOption::NORMAL, 1);
    io_coin.scaleTween.Initialise(0.0f, k_vanishingTime, 1.0f, 0.0f, EasingType::QUAD_EASE_IN, EasingOption::NORMAL, 1);
    io_coin.animationStage = CurrencyAnimationStage::VANISH;
}

void CurrencyAnimationManager::Finish(CurrencyMono& io_coin, CurrencyService& io_service) {
    // Replacing the tween restarts the pulse for each arrival, even when the previous one is still
    // running.
    m_iconGlowTween.emplace(0.0f, k_iconGlowTime, 0.0f, 2.0f, EasingType::QUAD_EASE_OUT, EasingOption::PINGPONG, 1);
    // The service is told while the coin still exists, because it is given the coin's pointer.
    // Erasing the list entry leaves io_coin valid, as it refers to the component and not to the
    // entry; destruction comes last.
    io_service.NotifyTransactionComplete(&io_coin);
    auto found = std::find_if(m_currencyObjects.begin(), m_currencyObjects.end(),
                              [&](const engine::Ref<CurrencyMono>& in_ref) { return in_ref.Get() == &io_coin; });
    if (found != m_currencyObjects.end()) m_currencyObjects.erase(found);
    GetWorld().Destroy(io_coin.GetObject());
}

} // namespace game
