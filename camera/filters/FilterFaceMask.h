#pragma once
// Face masks: the player's face cut out of the camera image and shown inside a fixed picture.
// The mask is a quad of the mask art drawn with the "Camera/FaceMask" shader, which shows
// "_Face" (the camera image) through the second texture coordinates wherever the art is
// transparent; each frame those coordinates frame the face. The picture stays where the
// template puts it. A mask may loop music that resumes where it stopped. FilterHydrelle shows
// the same face in a second head. Main thread.

#include "camera/filters/IFilter.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace engine {
class Mesh;
class MeshRenderer;
struct Sprite;
}

namespace game {

struct FaceInfo;

class FilterFaceMask : public IFilter {
public:
    static constexpr const char* k_maskShader = "Camera/FaceMask";
    using QuadUVs = std::array<glm::vec2, 4>;  // bottom-left, bottom-right, top-left, top-right

    // Serialised.
    engine::Ref<engine::MeshRenderer> m_renderer;
    std::shared_ptr<engine::Sprite> m_art;  // the mask picture; transparent where the face shows
    glm::vec2 m_uvOffset{0.0f};             // in half face sizes
    glm::vec2 m_uvScale{1.0f};
    std::string m_ambientSoundID;

    FilterFaceMask();
    ~FilterFaceMask() override;

    static void DescribeFields(engine::FieldList<FilterFaceMask>& out_fields);
    // The face region of a W x H camera frame, in texture coordinates.
    static void UpdateUVs(QuadUVs& out_uvs, const FaceInfo& in_info, glm::vec2 in_frameSize, glm::vec2 in_scale,
                          glm::vec2 in_offset);

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
    void Refresh() override;
    virtual void OnFilterDestroy() {}

    int64_t GetMusicTimeSample() const { return m_musicTimeSample; }

protected:
    template <class T> static void DescribeMaskFields(engine::FieldList<T>& out_fields);
    void OnDestroyed() override;
    // The quad of in_art on in_renderer's object, drawn by a mask material; null without both.
    static std::shared_ptr<engine::Mesh> MakeQuad(engine::MeshRenderer* io_renderer, const std::shared_ptr<engine::Sprite>& in_art);
    // The face values the mask shader reads, on in_renderer's own block.
    void ApplyBlock(engine::MeshRenderer& io_renderer, const FaceMesh& in_faceMesh) const;

    std::shared_ptr<engine::Mesh> m_mesh;
    QuadUVs m_uvs{};
    int64_t m_musicTimeSample = 0;
    int m_audioInstanceID = std::numeric_limits<int>::min();
};

class FilterHydrelle final : public FilterFaceMask {
public:
    // Serialised.
    engine::Ref<engine::MeshRenderer> m_rendererSecondHead;
    std::shared_ptr<engine::Sprite> m_artSecondHead;

    static void DescribeFields(engine::FieldList<FilterHydrelle>& out_fields);
    void Initialize() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
    void Refresh() override;
    void OnFilterDestroy() override;

private:
    std::shared_ptr<engine::Mesh> m_meshSecondHead;
    QuadUVs m_uvsSecondHead{};
};

} // namespace game
