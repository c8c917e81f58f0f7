/*
 * Tells the serializer which key belongs to which member of each saved aspect. Records nest: an
 * attachment entry is described once and serves both accessories and stickers.
 */
#include "character/model/CharacterRecords.h"

#include "character/model/detail/SavedVectors.h"

namespace game {

void CharacterBodyData::DescribeFields(engine::FieldList<CharacterBodyData>& out_fields) {
    out_fields.Add("Clothing", &CharacterBodyData::Clothing);
}

void CharacterMakeUpData::DescribeFields(engine::FieldList<CharacterMakeUpData>& out_fields) {
    out_fields.Add("MakeUp", &CharacterMakeUpData::MakeUp);
}

void CharacterHandData::DescribeFields(engine::FieldList<CharacterHandData>& out_fields) {
    out_fields.Add("Rings", &CharacterHandData::Rings);
}

void CharacterAttachmentData::DescribeFields(engine::FieldList<CharacterAttachmentData>& out_fields) {
    using A = CharacterAttachmentData;
    // These keys start in lower case, unlike "Clothing" or "Rings"; they must stay exactly so to
    // match saved files.
    out_fields.Add("name", &A::name).Add("atlas", &A::atlas).Add("sortingOrder", &A::sortingOrder).Add("attachmentType", &A::attachmentType);
    detail::AddSavedVector(out_fields, "positionOffset", &A::positionOffset);
    // Rotation has its own helper, so it is not interchangeable with the position and scale calls
    // around it.
    detail::AddSavedRotation(out_fields, "rotationOffset", &A::rotationOffset);
    detail::AddSavedVector(out_fields, "scaleOffset", &A::scaleOffset);
    out_fields.Add("boneName", &A::boneName).Add("strandIndex", &A::strandIndex).Add("strandLength", &A::strandLength);
}

void CharacterAttachmentsData::DescribeFields(engine::FieldList<CharacterAttachmentsData>& out_fields) {
    out_fields.Add("accessories", &CharacterAttachmentsData::accessories).Add("stickers", &CharacterAttachmentsData::stickers);
}

// Points all of the nail's accessories and stickers at one bone, overwriting the names they had; a
// nail without attachments is left alone.
void CharacterNailsData::Nail::RenameAttachmentBones(const std::string& in_bone) {
    if (!Attachments) return;
    // The list holds pointers so that the loop edits the nail's own entries; listing the
    // containers by value would rename copies.
    for (auto* list : {&Attachments->accessories, &Attachments->stickers}) {
        for (CharacterAttachmentData& entry : *list) entry.boneName = in_bone;
    }
}

void CharacterNailsData::Nail::DescribeFields(engine::FieldList<Nail>& out_fields) {
    out_fields.Add("Shape", &Nail::Shape).Add("Tip", &Nail::Tip).Add("Attachments", &Nail::Attachments);
}

void CharacterNailsData::DescribeFields(engine::FieldList<CharacterNailsData>& out_fields) {
    out_fields.Add("Nails", &CharacterNailsData::Nails);
}

} // namespace game
