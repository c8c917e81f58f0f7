#pragma once
// A named row of colours of the shared gradient texture: hair colours, lipsticks, brows, lids,
// nail polish, skin tones. The gradient is a region of that texture whose work array holds its
// colours for the whole run; painters read and change them there, and Save writes them back.
// Owned by ColourGradientBank. Main thread only.

#include "character/texture/Colour.h"

#include "engine/serial/FieldsFwd.h"

#include <span>
#include <string>

namespace game {

class CustomisableTexture;
class TextureRegion;

class ColourGradient {
public:
    std::string Name;
    int Row = 0;   // image row counted from the top edge of the gradient image
    int Size = 1;  // rows spanned: Row, Row - 1, ...

    static void DescribeFields(engine::FieldList<ColourGradient>& out_fields);

    // The gradient's region of the gradient texture (null until CreateTextureRegion).
    TextureRegion* Region() const { return _region; }
    // One colour per image column, left to right (row Row first when Size > 1); empty without
    // a region. Valid for the whole run; writes change what painters see at once.
    std::span<Colour> Colors() const;

    // The region at image row Row, the texture's full width and Size rows, its colours pulled.
    void CreateTextureRegion(CustomisableTexture& in_tex);
    // Writes the colours back into the texture, keeping the work array.
    void Save();

private:
    TextureRegion* _region = nullptr;
};

} // namespace game
