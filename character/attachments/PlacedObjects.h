#pragma once
// The components of the objects that hang on a body, as the character's attachment containers
// know them: an accessory made from the accessory bank, and a sticker (also a ring or a nail
// touch area) showing one image of a sprite atlas. The container that placed an object owns
// its attachment; the component only points at it, valid while that container holds it.
// Scene components; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine { class Collider; }

namespace game {

class Attachment;

class Accessory final : public engine::Component {
public:
    // Where it may attach, and whether it draws over the hair of its own layer.
    enum class AccessoryType { BOTH = 0, HAIR = 1, HEAD = 2 };
    enum class AccessorySorting { SURFACE = 0, OVERLAY = 1 };
    static constexpr int k_overlaySortingOffset = 10;

    // One row of the accessory bank ("Metadata/AccessoryBank").
    struct Data {
        std::string sprite;  // the atlas key, the accessory's name and its lock
        AccessoryType type = AccessoryType::BOTH;
        AccessorySorting sorting = AccessorySorting::SURFACE;
        glm::vec2 offset{0.0f};          // added to the finger while dragged
        glm::vec2 scaleLimits{1.0f};     // smallest and largest pinch scale
        std::string themeKey;            // promotion theme; empty when none
        static void DescribeFields(engine::FieldList<Data>& out_fields);
    };

    std::string Name;  // serialised: the bank's sprite key
    AccessoryType Type = AccessoryType::BOTH;
    AccessorySorting Sorting = AccessorySorting::SURFACE;
    glm::vec2 Offset{0.0f};
    glm::vec2 ScaleLimits{1.0f};
    static void DescribeFields(engine::FieldList<Accessory>& out_fields);

    Attachment* GetAttachment() const { return m_attachment; }
    void SetAttachment(Attachment* in_attachment) { m_attachment = in_attachment; }
    // The collider that picks it up; null before SetAccessory.
    engine::Collider* GetCollider() const { return m_collider.Get(); }
    // Takes the bank row: the key, the object's name "Accessory-" + key, the record's placing,
    // the sprite, and a new box collider that fits it.
    void SetAccessory(const Data& in_data);
    // Its renderers draw at in_order + 1, and 10 higher when it overlays or rides a strand.
    void SetSortingOrder(int in_order);

private:
    Attachment* m_attachment = nullptr;
    engine::Ref<engine::Collider> m_collider;
};

class MakeUpSticker final : public engine::Component {
public:
    std::string ImageName;  // serialised
    std::string Atlas;      // serialised
    int SortingOrder = 0;   // serialised: its own offset over the base order
    static void DescribeFields(engine::FieldList<MakeUpSticker>& out_fields);

    Attachment* GetAttachment() const { return m_attachment; }
    void SetAttachment(Attachment* in_attachment) { m_attachment = in_attachment; }
    // The renderers below it draw at in_base + SortingOrder.
    void SetSortingOrder(int in_base);

private:
    Attachment* m_attachment = nullptr;
};

} // namespace game

ENGINE_ENUM_NAMES(game::Accessory::AccessoryType, BOTH, HAIR, HEAD);
ENGINE_ENUM_NAMES(game::Accessory::AccessorySorting, SURFACE, OVERLAY);
