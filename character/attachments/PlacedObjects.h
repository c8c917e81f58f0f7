#pragma once
// The components of the objects that hang on a body, as the character's attachment containers
// know them: an accessory made from the accessory bank, and a sticker (also a ring or a nail
// touch area) showing one image of a sprite atlas. The container that placed an object owns
// its attachment; the component only points at it, valid while that container holds it.
// Scene components; main thread only.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <string>

namespace game {

class Attachment;

class Accessory final : public engine::Component {
public:
    // One row of the accessory bank ("Metadata/AccessoryBank"); only the key is read here.
    struct Data {
        std::string sprite;
        static void DescribeFields(engine::FieldList<Data>& out_fields);
    };

    std::string Name;  // serialised: the bank's sprite key
    static void DescribeFields(engine::FieldList<Accessory>& out_fields);

    Attachment* GetAttachment() const { return m_attachment; }
    void SetAttachment(Attachment* in_attachment) { m_attachment = in_attachment; }
    // Takes the bank row: the key, and the object's name "Accessory-" + key.
    void SetAccessory(const Data& in_data);
    // Its renderers draw at in_order + 1.
    void SetSortingOrder(int in_order);

private:
    Attachment* m_attachment = nullptr;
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
