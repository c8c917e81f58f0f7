/*
 * Ties a named strip of the gradient texture to a region whose work array painters edit in place;
 * CreateTextureRegion must run before Save has any effect.
 */
#include "character/texture/ColourGradient.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"
#include "engine/serial/Fields.h"

namespace game {

void ColourGradient::DescribeFields(engine::FieldList<ColourGradient>& out_fields) {
    out_fields.Add("Name", &ColourGradient::Name).Add("Row", &ColourGradient::Row).Add("Size", &ColourGradient::Size);
}

std::span<Colour> ColourGradient::Colors() const { return _region != nullptr ? _region->GetWorkArray() : std::span<Colour>(); }

void ColourGradient::CreateTextureRegion(CustomisableTexture& in_tex) {
    // Texture rows count from the bottom: with h 64, Row 5 and Size 2, y is 58, covering image
    // rows 5 and 4.
    _region = in_tex.CreateRegion(0, in_tex.h() - 1 - Row, in_tex.w(), Size, Name, false);
    _region->PrepareDefaultWorkRegion();
}

void ColourGradient::Save() {
    if (_region == nullptr) return;
    _region->MarkWorkArrayModified();
    _region->PushWorkArray(false);
}

} // namespace game
