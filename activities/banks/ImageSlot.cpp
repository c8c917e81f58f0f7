/*
 * Binds a slot's two texts to the field names used when it is serialised.
 */
#include "activities/banks/ImageSlot.h"

#include "engine/serial/Fields.h"

namespace game {

void ImageSlot::DescribeFields(engine::FieldList<ImageSlot>& out_fields) {
    out_fields.Add("Attachment", &ImageSlot::Attachment).Add("Image", &ImageSlot::Image);
}

} // namespace game
