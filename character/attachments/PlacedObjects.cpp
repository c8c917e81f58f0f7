#include "character/attachments/PlacedObjects.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/serial/Fields.h"

namespace game {

namespace {

void SetRendererOrders(engine::SceneObject& io_object, int in_order) {
    for (engine::Renderer* renderer : io_object.GetComponentsInChildren<engine::Renderer>(true)) renderer->m_sortingOrder = in_order;
}

} // namespace

void Accessory::Data::DescribeFields(engine::FieldList<Data>& out_fields) { out_fields.Add("sprite", &Data::sprite); }

void Accessory::DescribeFields(engine::FieldList<Accessory>& out_fields) { out_fields.Add("Name", &Accessory::Name); }

void Accessory::SetAccessory(const Data& in_data) {
    Name = in_data.sprite;
    GetObject().SetName("Accessory-" + in_data.sprite);
}

void Accessory::SetSortingOrder(int in_order) { SetRendererOrders(GetObject(), in_order + 1); }

void MakeUpSticker::DescribeFields(engine::FieldList<MakeUpSticker>& out_fields) {
    out_fields.Add("ImageName", &MakeUpSticker::ImageName).Add("Atlas", &MakeUpSticker::Atlas).Add("SortingOrder", &MakeUpSticker::SortingOrder);
}

void MakeUpSticker::SetSortingOrder(int in_base) { SetRendererOrders(GetObject(), in_base + SortingOrder); }

} // namespace game
