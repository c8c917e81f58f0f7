#pragma once
// Puts a saved hair head and its accessories onto a face filter and keeps them on the face: the
// character (a brand selfie look, the active customer or an archived customer) is bound to the
// filter's hair head without an avatar, its back hair (which would hide the face) is dropped,
// the front roots are layered by depth, the saved accessories hang on the head or on their
// strands, and every frame the head goes to the top of the face. Owned by its filter; main
// thread only.

#include "character/attachments/Attachment.h"
#include "engine/core/Ref.h"
#include "progress/game/Characters.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class Character;
class FilterAttachment;
class HairHead;
struct CharacterAttachmentsData;
struct FaceInfo;

class FilterHairController {
public:
    static constexpr int k_hairSortingOrderBase = 50;
    static constexpr float k_hairZScale = 0.1f;
    // Depth by a root's HairIndex: the two front fringes rise towards their middle.
    static constexpr std::array<float, 32> k_hairZValues{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0,
                                                         9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0};
    static constexpr int k_accessoryOverlaySortingBase = 82;
    static constexpr int k_accessorySurfaceSortingBase = 48;

    // A character's selfie look.
    FilterHairController(Characters in_character, HairHead* in_head, FilterAttachment* in_hairAttachment);
    // A negative index: the active customer (the next one is activated first when none is);
    // otherwise the archived customer "Archive" + index.
    FilterHairController(int in_archiveIndex, HairHead* in_head, FilterAttachment* in_hairAttachment);
    ~FilterHairController();
    FilterHairController(const FilterHairController&) = delete;
    FilterHairController& operator=(const FilterHairController&) = delete;

    void Activate();
    void Deactivate();
    void Render(const FaceInfo& in_info, const glm::mat4& in_matrix);
    void Kill();

    // The bound character; null when none could be loaded (the filter then shows no hair).
    const std::shared_ptr<Character>& GetCharacter() const { return m_character; }
    std::size_t GetAccessoryCount() const { return m_accessoryAttachments.size(); }

private:
    struct PlacedAccessory {
        engine::Ref<engine::SceneObject> m_object;
        std::unique_ptr<Attachment> m_attachment;
    };

    void SetUp(std::shared_ptr<Character> in_character, const std::string& in_hairTextureFile);
    void InitializeRoots();
    void InitializeAccessories(const CharacterAttachmentsData* in_data);

    engine::Ref<HairHead> m_hairHead;
    engine::Ref<FilterAttachment> m_hairAttachment;
    std::shared_ptr<Character> m_character;
    std::vector<PlacedAccessory> m_accessoryAttachments;
};

} // namespace game
