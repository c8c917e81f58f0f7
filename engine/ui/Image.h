#pragma once
// A UI picture: a sprite (white when none) tinted by the colour, drawn over the rect, or
// nine-sliced by the sprite's border, or partly filled (horizontally, vertically or radially,
// for progress bars and timers); optionally keeping the sprite's aspect inside the rect.
// A scene component on a RectTransform object. Main thread.

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

#include <memory>

namespace engine {

struct Rect;
struct Sprite;

enum class ImageType { SIMPLE, SLICED, FILLED };
enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };

class Image : public Graphic, public ILayoutSource {
public:
    std::shared_ptr<Sprite> m_sprite;
    ImageType m_type = ImageType::SIMPLE;
    FillMethod m_fillMethod = FillMethod::HORIZONTAL;
    // HORIZONTAL: 0 left, 1 right; VERTICAL: 0 bottom, 1 top; RADIAL_360: 0 bottom, 1 right, 2 top, 3 left.
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;

    static void DescribeFields(FieldList<Image>& out_fields);

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> in_sprite) { m_sprite = std::move(in_sprite); }
    float GetFillAmount() const { return m_fillAmount; }
    void SetFillAmount(float in_amount);
    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    void PopulateMesh(UIMesh& out_mesh) override;
    Texture* GetMainTexture() const override;
    glm::vec2 GetPreferredSize() override;

protected:
    bool HasGeometryInputChanged() override { return Inputs() != m_built; }

private:
    // What the geometry is built from, besides the rect and the colour.
    struct BuiltFrom {
        const Sprite* m_sprite = nullptr;
        ImageType m_type = ImageType::SIMPLE;
        FillMethod m_fillMethod = FillMethod::HORIZONTAL;
        int m_fillOrigin = 0;
        float m_fillAmount = -1.0f;
        bool m_fillClockwise = true;
        bool m_preserveAspect = false;
        bool operator==(const BuiltFrom&) const = default;
    };
    BuiltFrom Inputs() const {
        return {m_sprite.get(), m_type, m_fillMethod, m_fillOrigin, m_fillAmount, m_fillClockwise, m_preserveAspect};
    }
    void AddSliced(UIMesh& out_mesh, const Rect& in_rect, const glm::vec4& in_colour) const;
    void AddFilled(UIMesh& out_mesh, const Rect& in_rect, const glm::vec4& in_colour) const;

    BuiltFrom m_built;
};

// A UI picture of a whole texture (or a render texture), with a uv rect to show part of it.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> m_texture;
    glm::vec4 m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height

    static void DescribeFields(FieldList<RawImage>& out_fields);

    void SetTexture(std::shared_ptr<Texture> in_texture) { m_texture = std::move(in_texture); }
    void SetRenderTexture(std::shared_ptr<class RenderTexture> in_target) { m_renderTexture = std::move(in_target); }

    void PopulateMesh(UIMesh& out_mesh) override;
    Texture* GetMainTexture() const override { return m_texture.get(); }
    unsigned GetMainGLTexture() const override;

protected:
    bool HasGeometryInputChanged() override { return m_uvRect != m_builtUVRect; }

private:
    std::shared_ptr<class RenderTexture> m_renderTexture;
    glm::vec4 m_builtUVRect{-1.0f};
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, SIMPLE, SLICED, FILLED);
ENGINE_ENUM_NAMES(engine::FillMethod, HORIZONTAL, VERTICAL, RADIAL_360);
