/*
 * Fills in and sorts the objects that hang on a body. SetAccessory copies a bank row into the
 * component, hands the sprite key to the sprite setter, and then sizes a new collider from the
 * sprite the renderer holds, so the sprite step has to come first. Both sorting methods turn a
 * base order into one number and write it to the renderers beneath the object, replacing the
 * orders those had.
 */
#include "character/attachments/PlacedObjects.h"

#include "character/attachments/Attachment.h"
#include "framework/data/UISpriteSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Fields.h"

namespace game {

namespace {

void SetRendererOrders(engine::SceneObject& io_object, int in_order) {
    for (engine::Renderer* renderer : io_object.GetComponentsInChildren<engine::Renderer>(true)) renderer->m_sortingOrder = in_order;
}

} // namespace

void Accessory::Data::DescribeFields(engine::FieldList<Data>& out_fields) {
    out_fields.Add("sprite", &Data::sprite)
        .Add("type", &Data::type)
        .Add("sorting", &Data::sorting)
        .Add("offset", &Data::offset)
        .Add("scaleLimits", &Data::scaleLimits)
        .Add("themeKey", &Data::themeKey);
}

// Type, Sorting, Offset and ScaleLimits are not listed, so they keep their defaults until
// SetAccessory copies a row in.
void Accessory::DescribeFields(engine::FieldList<Accessory>& out_fields) { out_fields.Add("Name", &Accessory::Name); }

void Accessory::SetAccessory(const Data& in_data) {
    Name = in_data.sprite;
    GetObject().SetName("Accessory-" + in_data.sprite);
    Type = in_data.type;
    Sorting = in_data.sorting;
    Offset = in_data.offset;
    ScaleLimits = in_data.scaleLimits;
    if (UISpriteSetter* setter = GetObject().GetComponent<UISpriteSetter>()) setter->SetSprite(in_data.sprite);
    // A collider that fits the new sprite (a unit square until the sprite is there).
    if (engine::Collider* old = m_collider.Get()) GetWorld().Destroy(*old);
    // Catches a collider that m_collider does not know about. The comparison keeps the one handled
    // above from being destroyed twice.
    if (engine::Collider* old = GetObject().GetComponent<engine::Collider>(); old != nullptr && old != m_collider.Get()) GetWorld().Destroy(*old);
    auto* box = GetObject().AddComponent<engine::BoxCollider2D>();
    const engine::SpriteRenderer* renderer = GetObject().GetComponent<engine::SpriteRenderer>();
    if (renderer != nullptr && renderer->GetSprite() != nullptr) box->m_size = renderer->GetSprite()->GetWorldSize();
    m_collider = box;
}

void Accessory::SetSortingOrder(int in_order) {
    // Without an attachment only Sorting decides. The lift is added once even when both conditions
    // hold: for in_order 5 the renderers get 6, or 16 when lifted.
    const bool above = Sorting == AccessorySorting::OVERLAY || (m_attachment != nullptr && m_attachment->FollowsHair());
    SetRendererOrders(GetObject(), in_order + 1 + (above ? k_overlaySortingOffset : 0));
}

void MakeUpSticker::DescribeFields(engine::FieldList<MakeUpSticker>& out_fields) {
    out_fields.Add("ImageName", &MakeUpSticker::ImageName).Add("Atlas", &MakeUpSticker::Atlas).Add("SortingOrder", &MakeUpSticker::SortingOrder);
}

void MakeUpSticker::SetSortingOrder(int in_base) { SetRendererOrders(GetObject(), in_base + SortingOrder); }

} // namespace game
