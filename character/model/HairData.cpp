/*
 * Binds each hair record's members to the names they carry in the character file. The records
 * nest: the head holds a map of roots, a root may hold a strand, and a strand holds its segments
 * and texture column, each described by its own DescribeFields. The quoted names are the file
 * format, so a C++ member can be renamed freely, but a changed string no longer matches the files
 * already saved.
 */
#include "character/model/HairData.h"

#include "character/model/detail/SavedVectors.h"

namespace game {

// These three names start with a small letter, unlike those of the other hair records; the
// spelling is part of the file.
void HairShapeCurve::DescribeFields(engine::FieldList<HairShapeCurve>& out_fields) {
    out_fields.Add("offset", &HairShapeCurve::offset).Add("frequency", &HairShapeCurve::frequency).Add("scale", &HairShapeCurve::scale);
}

// Length and PatternOffset are whole rows here, whereas the Length of a segment or a root is a
// float.
void HairStrandTexData::DescribeFields(engine::FieldList<HairStrandTexData>& out_fields) {
    out_fields.Add("RootStyle", &HairStrandTexData::RootStyle)
        .Add("EndStyle", &HairStrandTexData::EndStyle)
        .Add("Length", &HairStrandTexData::Length)
        .Add("PatternOffset", &HairStrandTexData::PatternOffset)
        .Add("WidthsBase64", &HairStrandTexData::WidthsBase64);
}

void HairSegmentData::DescribeFields(engine::FieldList<HairSegmentData>& out_fields) {
    out_fields.Add("Length", &HairSegmentData::Length).Add("State", &HairSegmentData::State).Add("Angle", &HairSegmentData::Angle);
}

// PegAngles and FlexAngles are optional, so a strand without them is distinct from one whose lists
// are empty. The root record has a pair under the same names; the two pairs are separate members.
void HairStrandData::DescribeFields(engine::FieldList<HairStrandData>& out_fields) {
    out_fields.Add("Segments", &HairStrandData::Segments)
        .Add("StrandTex", &HairStrandData::StrandTex)
        .Add("PegAngles", &HairStrandData::PegAngles)
        .Add("FlexAngles", &HairStrandData::FlexAngles)
        .Add("RestingOnPeg", &HairStrandData::RestingOnPeg);
}

// Position and rotation are stored as seven single numbers, not as vector objects like those of
// the head. HairTexture, StyleAtlas and HairLayer stay listed although nothing sets them, because
// older files carry these names.
void HairRootData::DescribeFields(engine::FieldList<HairRootData>& out_fields) {
    out_fields.Add("Name", &HairRootData::Name)
        .Add("PosX", &HairRootData::PosX)
        .Add("PosY", &HairRootData::PosY)
        .Add("PosZ", &HairRootData::PosZ)
        .Add("RotX", &HairRootData::RotX)
        .Add("RotY", &HairRootData::RotY)
        .Add("RotZ", &HairRootData::RotZ)
        .Add("RotW", &HairRootData::RotW)
        .Add("HairTexture", &HairRootData::HairTexture)
        .Add("HairIndex", &HairRootData::HairIndex)
        .Add("StyleAtlas", &HairRootData::StyleAtlas)
        .Add("MirrorIndex", &HairRootData::MirrorIndex)
        .Add("HairSide", &HairRootData::HairSide)
        .Add("StrandType", &HairRootData::StrandType)
        .Add("HairLayer", &HairRootData::HairLayer)
        .Add("LayerIndex", &HairRootData::LayerIndex)
        .Add("Length", &HairRootData::Length)
        .Add("MaxLength", &HairRootData::MaxLength)
        .Add("MinCutLength", &HairRootData::MinCutLength)
        .Add("SegmentResolutionModifier", &HairRootData::SegmentResolutionModifier)
        .Add("WidthMultiplier", &HairRootData::WidthMultiplier)
        .Add("SortingOrder", &HairRootData::SortingOrder)
        .Add("PegAngles", &HairRootData::PegAngles)
        .Add("FlexAngles", &HairRootData::FlexAngles)
        .Add("CreationAngle", &HairRootData::CreationAngle)
        .Add("Strand", &HairRootData::Strand)
        .Add("TextureMode", &HairRootData::TextureMode)
        .Add("ShapeCurve", &HairRootData::ShapeCurve);
}

// The two-component members go through AddSavedVector, which writes an object: an origin of (0.5,
// 2) becomes {"x": 0.5, "y": 2}. That helper takes the list as an argument, so the chain of Add
// calls stops and starts again around each of them.
void HairHeadData::DescribeFields(engine::FieldList<HairHeadData>& out_fields) {
    out_fields.Add("Roots", &HairHeadData::Roots).Add("RootClippersStored", &HairHeadData::RootClippersStored);
    detail::AddSavedVector(out_fields, "InnerRootClipperOrigin", &HairHeadData::InnerRootClipperOrigin);
    out_fields.Add("InnerRootClipperRadius", &HairHeadData::InnerRootClipperRadius);
    detail::AddSavedVector(out_fields, "InnerRootClipperScale", &HairHeadData::InnerRootClipperScale);
    out_fields.Add("InnerRootClipperDivergence", &HairHeadData::InnerRootClipperDivergence);
    detail::AddSavedVector(out_fields, "OuterRootClipperOrigin", &HairHeadData::OuterRootClipperOrigin);
    out_fields.Add("OuterRootClipperRadius", &HairHeadData::OuterRootClipperRadius);
    detail::AddSavedVector(out_fields, "OuterRootClipperScale", &HairHeadData::OuterRootClipperScale);
    // The defaults of these three in the record are not zero (0.05, 0.8 and 0.9), so a record
    // built without setting them still holds usable locked-hair values.
    out_fields.Add("LockedHairStiffnessAtRoot", &HairHeadData::LockedHairStiffnessAtRoot)
        .Add("LockedHairStiffnessAttenuation", &HairHeadData::LockedHairStiffnessAttenuation)
        .Add("LockedHairVelocityDamping", &HairHeadData::LockedHairVelocityDamping);
}

} // namespace game
