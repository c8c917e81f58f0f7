#pragma once
// The hair records that a character file carries under "HairData": the head, one record per
// root keyed by its hair index, the strand of a root and its segments and texture column. Plain
// records for now; the hair head builds them from its roots and applies them back. Main thread.

#include "engine/serial/EnumNames.h"

#include <glm/vec2.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine { template <class T> class FieldList; }

namespace game {

// Texture direction of a strand's column: NORMAL reads the pattern as painted, H_MIRRORED
// flips it left to right.
enum class HairTextureMode { NORMAL = 0, H_MIRRORED = 1 };

// Lateral wave of a strand's mesh.
struct HairShapeCurve {
    float offset = 0.0f;
    float frequency = 0.0f;
    float scale = 0.0f;
    static void DescribeFields(engine::FieldList<HairShapeCurve>& out_fields);
};

// A strand's texture column: styles at both ends, length and pattern phase in rows, and the
// width profile (32-bit little-endian floats in Base64).
struct HairStrandTexData {
    int32_t RootStyle = 0;
    int32_t EndStyle = 0;
    int32_t Length = 0;
    int32_t PatternOffset = 0;
    std::string WidthsBase64;
    static void DescribeFields(engine::FieldList<HairStrandTexData>& out_fields);
};

// One segment, root to tip: its length, state number (LockedFromRoot 0, Locked 1, Stiff 2,
// Free 3) and angle in degrees.
struct HairSegmentData {
    float Length = 0.0f;
    int32_t State = 0;
    float Angle = 0.0f;
    static void DescribeFields(engine::FieldList<HairSegmentData>& out_fields);
};

struct HairStrandData {
    std::vector<HairSegmentData> Segments;
    HairStrandTexData StrandTex;
    std::optional<std::vector<float>> PegAngles;
    std::optional<std::vector<float>> FlexAngles;
    bool RestingOnPeg = false;
    static void DescribeFields(engine::FieldList<HairStrandData>& out_fields);
};

struct HairRootData {
    std::string Name;
    float PosX = 0.0f, PosY = 0.0f, PosZ = 0.0f;
    float RotX = 0.0f, RotY = 0.0f, RotZ = 0.0f, RotW = 0.0f;
    std::string HairTexture;  // never set; kept for old files
    int32_t HairIndex = 0;
    std::string StyleAtlas;  // never set; kept for old files
    int32_t MirrorIndex = -1;
    float HairSide = 0.0f;
    int32_t StrandType = 0;
    std::string HairLayer;  // never set; kept for old files
    int32_t LayerIndex = 0;
    float Length = 0.0f;
    float MaxLength = 0.0f;
    float MinCutLength = 2.0f;
    float SegmentResolutionModifier = 0.0f;
    float WidthMultiplier = 0.0f;
    int32_t SortingOrder = 0;
    std::optional<std::vector<float>> PegAngles;
    std::optional<std::vector<float>> FlexAngles;
    float CreationAngle = 0.0f;
    std::optional<HairStrandData> Strand;  // none for a bare (shaved) root
    HairTextureMode TextureMode = HairTextureMode::NORMAL;
    HairShapeCurve ShapeCurve;
    static void DescribeFields(engine::FieldList<HairRootData>& out_fields);
};

// The head: roots by the decimal text of their hair index, the root clippers and the
// locked-hair values.
struct HairHeadData {
    std::map<std::string, HairRootData> Roots;
    bool RootClippersStored = false;
    glm::vec2 InnerRootClipperOrigin{0.0f};
    float InnerRootClipperRadius = 0.0f;
    glm::vec2 InnerRootClipperScale{0.0f};
    float InnerRootClipperDivergence = 0.0f;
    glm::vec2 OuterRootClipperOrigin{0.0f};
    float OuterRootClipperRadius = 0.0f;
    glm::vec2 OuterRootClipperScale{0.0f};
    float LockedHairStiffnessAtRoot = 0.05f;
    float LockedHairStiffnessAttenuation = 0.8f;
    float LockedHairVelocityDamping = 0.9f;
    static void DescribeFields(engine::FieldList<HairHeadData>& out_fields);
};

} // namespace game

ENGINE_ENUM_NAMES(game::HairTextureMode, NORMAL, H_MIRRORED);
