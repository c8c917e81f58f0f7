#pragma once
// One slot of a make-up item or a garment: the atlas region it writes and the image it writes.

#include <string>

namespace engine { template <class T> class FieldList; }

namespace game {

struct ImageSlot {
    std::string Attachment;  // region of the avatar's atlas (texture-swap items and garments)
    std::string Image;       // image written into it, or a painted item's texture path
    static void DescribeFields(engine::FieldList<ImageSlot>& out_fields);
};

} // namespace game
