#pragma once
// One lock of hair: a chain of segments hanging from a root, stepped at the engine's fixed rate
// as a position-based rope and re-meshed every frame as a ribbon. Owned by its HairRoot
// (through a unique_ptr); it reads its root and head only through the HairStrandContext the
// root refreshes, and keeps the head's texture set alive through a shared_ptr until it is
// destroyed. Main thread only.

#include "hair/sim/HairSegment.h"
#include "hair/sim/HairStrandContext.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine { class Mesh; }

namespace game {

class HairStrandColumn;
enum class HairPatternType : int;
class HairTextureSet;

// One hit of a touch point on a root or strand, as the hit tests fill it.
struct HairInputData {
    bool m_hasStrand = false;
    int m_segment = -1;        // index in the strand's chain; -1 for a bare root
    float m_length = 0.0f;     // from the root to the hit along the strand
    float m_distance = 0.0f;   // from the touch point to the hit
};

class HairStrand {
public:
    using HairState = HairSegment::HairState;

    static constexpr float k_maxSegmentLength = 1.0f;
    static constexpr float k_simulationSolveIterations = 2.0f;
    static constexpr float k_rootPivotFactor = 0.5f;
    static constexpr int k_sliceCrossDivisions = 5;
    static constexpr int k_sliceQuadCount = 4;
    static constexpr float k_idealSliceLength = 0.2f;
    static constexpr int k_numRootSlices = 5;
    static constexpr float k_preRootGeometryScaleBase = 1.0f;
    static constexpr float k_preRootGeometryScaleExtension = 0.0f;
    static constexpr glm::vec4 k_wetColour{0.6f, 0.6f, 0.6f, 1.0f};

    // An empty strand; HairFactory fills it. in_tex may be null (no texture column: widths 1).
    HairStrand(float in_maxLength, float in_minCutLength, std::shared_ptr<HairTextureSet> in_tex, int in_index);
    ~HairStrand();
    HairStrand(const HairStrand&) = delete;
    HairStrand& operator=(const HairStrand&) = delete;

    // --- Root and head, as last refreshed by the root
    HairStrandContext& GetContext() { return m_context; }
    const HairStrandContext& GetContext() const { return m_context; }
    HairStrandType GetType() const { return m_context.m_hasRoot ? m_context.m_type : HairStrandType::COUNT; }
    float GetMotionDamping() const { return m_context.m_hasRoot ? m_context.m_motionDamping : 0.0f; }

    // --- Structure (each renumbers and marks the structure changed)
    void InsertSegment(const HairSegment& in_segment, int in_index);
    void RemoveSegment(int in_index);
    void RemoveRange(int in_start, int in_count);
    void RenumberSegments();
    void RecalculateLength();
    void RecalculateWeights();
    void SetStructureChanged() { StructureChanged = true; }
    void SetPegAngles(std::shared_ptr<const std::vector<float>> in_angles);
    void SetFlexAngles(std::shared_ptr<const std::vector<float>> in_angles);
    void SetMousseFlexAngles(std::shared_ptr<const std::vector<float>> in_angles);

    // --- Queries
    int GetSegmentCount() const { return static_cast<int>(m_segments.size()); }
    // The chain, root first. Valid until the next structural edit.
    std::span<HairSegment> GetSegments() { return m_segments; }
    std::span<const HairSegment> GetSegments() const { return m_segments; }
    HairSegment& GetSegment(int in_index) { return m_segments[static_cast<std::size_t>(in_index)]; }
    const HairSegment& GetSegment(int in_index) const { return m_segments[static_cast<std::size_t>(in_index)]; }
    // Index of the segment that holds in_length, from in_fromIndex (tip excluded); -1 past the end.
    int GetSegmentAtLength(float in_length, int in_fromIndex = 0) const;
    // Half-width of the ribbon at a distance from the root.
    float GetWidth(float in_length) const;
    float GetLength() const { return Length; }
    float GetMaxLength() const { return MaxLength; }
    float GetMinCutLength() const { return MinCutLength; }
    HairStrandColumn* GetColumn() const { return m_column; }
    const std::shared_ptr<HairTextureSet>& GetTextureSet() const { return m_tex; }

    // --- Whole-strand setters
    void SetHairState(HairState in_state);
    void SetLinearDamping(float in_damping);
    void SetAngularConstraintDamping(float in_damping);
    void ResetVelocity();
    void RecordStyledAngle();

    // --- Layout
    void InitializeStrandPosition(float in_angle);
    void InitializeStrandPositionFromAngles();

    // --- Fixed step: ranges rebuilt when the structure changed, then Simulate.
    void FixedStep(float in_dt);
    // Root tracking, integration, two distance passes, joint limits, velocities; nothing for
    // a step that is not positive.
    void Simulate(float in_dt);
    void RecalculateFreedomRanges();

    // --- Frame update: the mesh, then the update listeners.
    void FrameUpdate();
    void UpdateMesh();
    glm::vec2 CalculateBezierPoint(int in_segment, float in_t) const;
    glm::vec2 CalculateBezierTangent(int in_segment, float in_t) const;
    // The last mesh, relative to the root's world position. Valid until the next mesh update.
    std::span<const glm::vec3> GetMeshVertices() const { return {m_meshVertices.data(), m_usedVertices}; }
    std::span<const glm::vec2> GetMeshUVs() const { return {m_meshUVs.data(), m_usedVertices}; }
    std::span<const glm::vec4> GetMeshColours() const { return {m_meshColours.data(), m_usedVertices}; }
    std::span<const uint32_t> GetMeshTriangles() const { return m_meshTriangles; }
    std::span<const glm::vec2> GetDrawingPoints() const { return m_drawingPoints; }
    std::span<const float> GetDrawingPointDistances() const { return m_drawingPointDistance; }
    int GetCurrentMeshSlices() const { return m_currentMeshSlices; }
    float GetPreRootLength() const { return m_preRootGeometryLengthScaled; }
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return m_mesh; }

    // Listeners called after every mesh update; a strand with listeners is not interactable.
    int AddUpdateListener(std::function<void(HairStrand&)> in_listener);
    void RemoveUpdateListener(int in_id);
    bool IsInteractable() const { return m_listeners.empty(); }

    // --- Editing (HairStrandEdit.cpp)
    bool CalculateHairInputData(glm::vec2 in_point, HairInputData& out_hit, float in_widthRadius, float in_endRadius) const;
    bool Cut(float in_length, bool in_feathered);
    void Grow(float in_length);
    void LineUpSegments(glm::vec2 in_target, int in_count);
    // Painting the column at distances from the root (column positions count from the tip).
    void Style(HairPatternType in_style, float in_pos);
    void Color(float in_length, const std::array<glm::vec4, 8>& in_color, bool in_fine);
    void Color(float in_min, float in_max, const std::array<glm::vec4, 8>& in_color, bool in_fine);
    // Colour of the column at a distance from the root, alpha 1 (grey without a column).
    glm::vec4 GetAverageColorAtLength(float in_length) const;
    void LockSegmentsInsideHardZone(float in_length);
    void LockSegments(float in_length);

    // --- Records
    HairStrandData CreateData() const;
    void ApplyData(const HairStrandData& in_data);
    // Unlinks the segments and drops the texture and mesh.
    void DestroyStrand();

    // --- Fields the tools read and set
    int Index = 0;
    int Layer = 0;
    bool DisableAngularConstraints = false;
    bool DisableVelocity = false;
    bool StructureChanged = false;
    bool RestingOnPeg = false;
    bool DisablePassiveDry = false;
    bool IsDry = false;
    float RootAngle = 0.0f;
    float HeadTangentAngle = 0.0f;
    float TangentRelativeAngle = 0.0f;
    std::shared_ptr<const std::vector<float>> PegAngles;
    std::shared_ptr<const std::vector<float>> FlexAngles;
    std::shared_ptr<const std::vector<float>> MousseFlexAngles;

private:
    void SetSegmentPositionFromAngle(int in_index);
    void UpdateRootTracking();
    void SimulationSolve(int in_index);
    bool SimulationEnforceJointLimits(int in_index);
    void SimulationEnforceJointLimitsDistanceOnly(int in_index);
    // StyledAngle of a segment from its angle: relative to the head when locked from the root.
    void StoreStyledAngle(HairSegment& io_segment) const;
    void SetLockedFromRoot(HairSegment& io_segment) const;
    // Lays segments from in_first on out straight along their angles, at rest.
    void PlaceFrom(int in_first);

    void CalculateControlPoints();
    void CalculateDrawingPoints();
    void CalculateVertices();
    void CalculateUVs();
    void CalculateColours();
    // Rebuilds the index list when the slice count changed; true when it did.
    bool CalculateTriangles();
    void ApplyRootClippers();
    void ConstrainRootsWithSphere(glm::vec2 in_origin, float in_radius, glm::vec2 in_scale, glm::vec2 in_invScale,
                                  bool in_outside, int in_index, int in_directionIndex, float in_weight);
    void CalculatePreRootLength();
    void EnsureVertexCapacity(int in_rows);

    std::vector<HairSegment> m_segments;
    float Length = 0.0f;
    float MaxLength = 0.0f;
    float MinCutLength = 0.0f;
    float m_invMaxLength = 0.0f;
    std::shared_ptr<HairTextureSet> m_tex;
    HairStrandColumn* m_column = nullptr;  // inside *m_tex; null without a texture set
    HairStrandContext m_context;

    std::shared_ptr<engine::Mesh> m_mesh;
    std::vector<glm::vec3> m_meshVertices;
    std::vector<glm::vec2> m_meshUVs;
    std::vector<glm::vec4> m_meshColours;
    std::vector<uint32_t> m_meshTriangles;
    std::size_t m_usedVertices = 0;
    int m_currentMeshSlices = 0;
    float m_preRootGeometryLength = 0.0f;
    float m_preRootGeometryLengthScaled = 0.0f;
    float m_bezierControlPointDistance = 1.0f / 3.0f;
    std::vector<glm::vec2> m_controlPoints;
    std::vector<glm::vec2> m_drawingPoints;
    std::vector<float> m_drawingPointDistance;

    struct Listener { int m_id; std::function<void(HairStrand&)> m_call; };
    std::vector<Listener> m_listeners;
    int m_nextListenerId = 1;
};

} // namespace game
