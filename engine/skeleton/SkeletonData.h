#pragma once
// Parsed skeleton data, shared by every live Skeleton made from it and never changed by them:
// bones in parent-first order, slots in setup draw order, skins with their region and mesh
// attachments, animations and event names. Read from our JSON format by ReadSkeletonData
// (SkeletonJson.h, format in SkeletonFormat.md); atlas regions are bound by BindAtlas
// (SkeletonAtlas.h). Shared through std::shared_ptr; main thread.

#include "engine/skeleton/Animation.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct BoneData {
    std::string m_name;
    int m_index = 0;
    int m_parent = -1;           // always a lower index
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_rotation = 0.0f;     // degrees, anticlockwise
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_length = 0.0f;
    bool m_inheritRotation = true;
    bool m_inheritScale = true;
};

struct SlotData {
    std::string m_name;
    int m_index = 0;
    int m_bone = 0;
    int m_attachment = -1;       // setup attachment name id, -1 for none
    glm::vec4 m_color{1.0f};
};

enum class AttachmentType { REGION, MESH };

// A vertex of a weighted mesh leans on several bones: its position in each bone's space.
struct VertexWeight {
    int m_bone = 0;
    glm::vec2 m_position{0.0f};
    float m_weight = 0.0f;
};

// A picture drawn by a slot: a region (a rectangle placed on the slot's bone) or a mesh
// (triangles whose vertices sit on the slot's bone, or lean on several bones with weights).
struct Attachment {
    std::string m_name;
    std::string m_region;                  // atlas region name
    AttachmentType m_type = AttachmentType::REGION;
    glm::vec4 m_color{1.0f};
    std::vector<glm::vec2> m_regionUVs;    // per vertex, 0..1 in the upright region image (v up)
    std::vector<uint32_t> m_triangles;
    std::vector<glm::vec2> m_positions;    // unweighted: per vertex, in the slot's bone space
    std::vector<VertexWeight> m_weights;   // weighted: m_weightStart[v] .. m_weightStart[v + 1]
    std::vector<int> m_weightStart;
    // Filled by BindAtlas.
    int m_page = -1;
    std::vector<glm::vec2> m_uvs;          // per vertex, in the page

    int GetVertexCount() const { return static_cast<int>(m_regionUVs.size()); }
    bool IsWeighted() const { return !m_weightStart.empty(); }
};

// Attachments by (slot, attachment name). Skins combine: AddSkin copies entries over.
class Skin {
public:
    explicit Skin(std::string in_name = {}) : m_name(std::move(in_name)) {}
    const std::string& GetName() const { return m_name; }
    void SetAttachment(int in_slot, int in_nameId, const Attachment* in_attachment);
    // Null when this skin has nothing under that key.
    const Attachment* GetAttachment(int in_slot, int in_nameId) const;
    void AddSkin(const Skin& in_other);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

private:
    static uint64_t Key(int in_slot, int in_nameId) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(in_slot)) << 32) | static_cast<uint32_t>(in_nameId);
    }
    std::string m_name;
    std::unordered_map<uint64_t, const Attachment*> m_entries;
};

struct EventData {
    std::string m_name;
    int m_int = 0;
    float m_float = 0.0f;
    std::string m_string;
};

class SkeletonData {
public:
    std::string m_name;
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<std::unique_ptr<Attachment>> m_attachments;  // stable addresses for skins
    std::vector<Skin> m_skins;                              // "default" first when present
    std::vector<EventData> m_events;
    std::vector<Animation> m_animations;
    std::vector<std::string> m_attachmentNames;             // name ids

    // Lookups by name (hashed); -1 or null when absent.
    int FindBone(std::string_view in_name) const;
    int FindSlot(std::string_view in_name) const;
    const Skin* FindSkin(std::string_view in_name) const;
    const Skin* GetDefaultSkin() const { return m_defaultSkin; }
    const Animation* FindAnimation(std::string_view in_name) const;
    int FindEvent(std::string_view in_name) const;
    int FindAttachmentName(std::string_view in_name) const;
    // The id of a name, added when new (loading only).
    int InternAttachmentName(std::string_view in_name);
    // Rebuilds the lookup tables after the vectors were filled (loading only).
    void BuildIndex();

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view in_text) const { return std::hash<std::string_view>{}(in_text); }
    };
    using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
    static int Find(const NameMap& in_map, std::string_view in_name);

    NameMap m_boneIndex;
    NameMap m_slotIndex;
    NameMap m_skinIndex;
    NameMap m_animationIndex;
    NameMap m_eventIndex;
    NameMap m_attachmentNameIndex;
    const Skin* m_defaultSkin = nullptr;
};

} // namespace engine
