#pragma once
// The editable stubble of a head: the skeleton shows a region of the body atlas, and this keeps
// a texture of its own twice that region's height, the pattern (red = luminance index, alpha =
// mask) below and the painted stubble above, saved as the character's stubble PNG. Painting
// goes into the saved half and is copied into the body atlas region. Owned by the hair head;
// the texture is held in the texture service under this object's owner label. Main thread.

#include "character/texture/TextureRegion.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <string>

namespace game {

class CustomisableTexture;
class CustomisableTextureService;

class HairStubbleTexture {
public:
    static constexpr const char* k_regionPattern = "pattern";
    static constexpr const char* k_regionSaving = "saving";

    // The stubble texture from the saved PNG (else the packaged source), sized to the target
    // region's width and twice its height; in_target is the body atlas region the skeleton shows.
    HairStubbleTexture(CustomisableTextureService& io_service, const std::string& in_sourcePath,
                       const std::string& in_persistencePath, TextureRegion& in_target, bool in_displayOnly);
    HairStubbleTexture(const HairStubbleTexture&) = delete;
    HairStubbleTexture& operator=(const HairStubbleTexture&) = delete;

    // Paints both halves from the pattern when in_forceNew or the texture was made blank, else
    // shows the saved half in the body atlas. Nothing when display-only.
    void Initialize(std::span<const glm::vec4> in_colours, bool in_forceNew);
    void Colour(std::span<const glm::vec4> in_palette, glm::vec2 in_uv);
    // Raises (or, negative, lowers) the stubble's alpha within the pattern's mask.
    void Alpha(float in_alpha, glm::vec2 in_uv);
    // Alpha 1 where stubble shows, 0 where it is shaved to nothing.
    glm::vec4 GetAverageColour(glm::vec2 in_uv);
    bool Save();
    void ConvertToDisplayOnly();
    void UnloadTextures();
    const std::string& GetLabelForReference() const { return m_label; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    CustomisableTexture* GetTexture() const { return m_texture; }
    float GetTextureScale() const { return 1.0f; }
    bool IsDisplayOnly() const { return m_displayOnly; }

private:
    // Prepares the rectangle a brush of this size covers at in_uv in all three regions; answers
    // the brush's offset inside it.
    glm::ivec2 PrepareRectangle(const TextureRegion::Brush& in_brush, glm::vec2 in_uv);
    void PushPaint();

    CustomisableTextureService* m_service;
    std::string m_label;
    CustomisableTexture* m_texture = nullptr;  // held in the service under m_label
    TextureRegion* m_pattern = nullptr;
    TextureRegion* m_saving = nullptr;
    TextureRegion* m_display = nullptr;
    TextureRegion::Brush m_alphaBrush;
    TextureRegion::Brush m_colorBrush;
    int m_width = 0;
    int m_height = 0;
    bool m_displayOnly = false;
};

} // namespace game
