#pragma once
// The enlarged nail of the single-nail view: a quad showing the edited nail's display region,
// hit-tested through the "CharacterCamera" camera to give positions inside the nail, and the
// nail's stickers and accessories as a working copy that goes back to the hand avatar as bone
// attachments of that nail. A scene component on an object with a mesh filter, a mesh renderer
// and a mesh collider; lives as long as the scene. Main thread only.

#include "character/attachments/CharacterAttachments.h"
#include "character/model/CharacterRecords.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>

namespace engine {
class Camera;
class Material;
class Mesh;
class MeshCollider;
class MeshFilter;
class MeshRenderer;
template <class T> class FieldList;
} // namespace engine

namespace game {

class TextureRegion;

class NailView final : public engine::Component {
public:
    static constexpr const char* k_cameraObject = "CharacterCamera";
    static constexpr float k_rayDistance = 1000.0f;

    // Serialised.
    float NailMeshWidth = 0.396f;
    glm::vec2 NailMeshOrigin{0.5f, 0.5f};

    // A quad of width in_width (height from the region's aspect) around its pivot, at in_depth,
    // with the corners of the region's UV rectangle (x, y, w, h), lower left first.
    struct Quad {
        std::array<glm::vec3, 4> m_positions{};
        std::array<glm::vec2, 4> m_uvs{};
        float m_height = 0.0f;
    };
    static constexpr std::array<uint32_t, 6> k_quadTriangles{0, 2, 1, 1, 2, 3};
    static Quad BuildQuad(float in_width, glm::vec2 in_origin, int in_regionW, int in_regionH, glm::vec4 in_uvRect, float in_depth);
    // A texture coordinate of the quad as a position inside the region (0..1 on each axis).
    static glm::vec2 ToRegionUV(glm::vec2 in_textureCoord, glm::vec4 in_uvRect);
    // The record with every accessory and sticker following in_bone as a BONE attachment.
    static CharacterAttachmentsData ConvertForBone(CharacterAttachmentsData in_data, const std::string& in_bone);

    static void DescribeFields(engine::FieldList<NailView>& out_fields);

    // Once: the camera, the mesh components and the attachments container.
    void InitComponents();
    // The edited nail's display region; null keeps the last texture and mesh (the hand view hides it).
    void SetNailTexture(TextureRegion* in_region);
    void SetBoneReplacement(std::string in_bone) { m_boneReplacement = std::move(in_bone); }
    const std::string& GetBoneReplacement() const { return m_boneReplacement; }
    // Shows a nail's saved decorations on the enlarged nail (none: nothing).
    void SetAttachments(const CharacterAttachmentsData* in_data);
    CharacterAttachmentsData GetAttachmentDataConvertedForHandAvatar() const;
    // False (uv 0, 0) off the nail or without a region.
    bool ConvertScreenPositionToUV(glm::vec2 in_screen, glm::vec2& out_uv) const;
    void Enable(bool in_enable);
    void UpdateAttachments();
    void UpdateSortingOrder(int in_order);

    CharacterAttachments& GetAttachments() { return m_attachments; }
    float GetNailMeshHeight() const { return m_nailMeshHeight; }
    glm::vec4 GetRegionUVs() const { return m_regionUVs; }

private:
    void CreateMesh();

    CharacterAttachments m_attachments{CharacterAttachments::AttachmentPolicy::ALLOW_ALL};
    TextureRegion* m_nailRegion = nullptr;  // owned by the hand avatar's nail layer
    glm::vec4 m_regionUVs{0.0f};
    float m_nailMeshHeight = 0.0f;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::MeshFilter> m_filter;
    engine::Ref<engine::MeshRenderer> m_renderer;
    engine::Ref<engine::MeshCollider> m_collider;
    std::string m_boneReplacement;
    bool m_initialised = false;
};

} // namespace game
