#pragma once
// Stickers and accessories on the enlarged nail: a button places one (at most ten a nail) in
// the middle of the nail, the finger drags the topmost one under it, two fingers pinch and twist
// it, and a release off the nail lets it fall away. Stickers follow the nail view and become the
// nail's decorations when the view writes them back. Owned by FSNails for the scene. Main thread.

#include "activities/nails/NailsActivity.h"

#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

#include <optional>
#include <vector>

namespace game {

class MakeUpSticker;
class NailView;

class NailsActivityStickers final : public INailsActivity {
public:
    static constexpr const char* k_atlas = "NailAccessories";
    static constexpr const char* k_stickerTemplate = "Prefabs/MakeUp/MakeUpSticker";
    static constexpr const char* k_stickerLayer = "Sticker";
    static constexpr const char* k_subTask = "Nails_Stickers";
    static constexpr const char* k_dropSound = "SFX_Tool_Use_STICKERS";
    static constexpr const char* k_removeSound = "SFX_Tool_Use_STICKERS_Remove";

    // in_handSortingOrder: the hand avatar's sorting order, which stickers draw above.
    NailsActivityStickers(INailsActivityHost& in_host, NailView& in_view, int in_handSortingOrder);

    bool SupportsActivityType(NailsActivityType in_type) const override { return in_type == NailsActivityType::STICKERS; }
    void OnStart() override;
    void OnItemSelected(const std::string& in_id, LockBank::LockType in_lockedByType) override;
    void OnUpdate() override;
    void OnStop() override;
    void OnInputDown(glm::vec2 in_screen) override;
    void OnInputDragged(glm::vec2 in_screen) override;
    void OnInputUp() override;

    MakeUpSticker* GetDraggingSticker() const { return m_draggingSticker.Get(); }

private:
    void SetTarget(glm::vec2 in_screen);

    INailsActivityHost& m_host;
    engine::Ref<NailView> m_view;
    int m_handSortingOrder = 0;
    int m_stickerPhysicsLayer = -1;
    engine::Ref<MakeUpSticker> m_draggingSticker;
    glm::vec3 m_targetPos{0.0f};
    std::optional<float> m_previousInputScale;
    std::optional<float> m_previousInputRotation;
    std::string m_subTask;
    std::vector<engine::RaycastHit> m_hits;  // reused by every press
};

} // namespace game
