#pragma once
// Pins a scene object (an accessory, foam, a drop) to a strand at a distance from its root, so
// that it rides and turns with the hair. Holds the strand's root by weak handle with the
// strand's generation: once the strand is shaved, replaced or cut above it, the attachment
// falls free. Owned by whoever placed the object. Main thread only.

#include "character/attachments/Attachment.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace game {

class HairRoot;
class HairStrand;

class HairAttachment final : public Attachment {
public:
    explicit HairAttachment(engine::Transform& in_transform) : Attachment(in_transform) {}
    HairAttachment(engine::Transform& in_transform, HairRoot& in_root, float in_length);

    // Binds to the root's current strand at a length (FREE when there is none there).
    void AttachToStrand(HairRoot& in_root, float in_length);
    // Binds without changing the state or offsets (a saved accessory restores those itself).
    void SetStrand(HairRoot& in_root, float in_length);
    // The strand it rides, or null once it is gone.
    HairStrand* GetStrand() const;
    float Length = 0.0f;

    void UpdateAttachment() override;
    bool FollowsHair() const override { return true; }
    // A saved accessory rides the same strand again: HAIR, its root's hair index and the length.
    void WriteTarget(CharacterAttachmentData& io_entry) const override;

private:
    // The segment holding Length and the parameter within it; false when it is gone or the tip.
    bool FindSegment(int& out_segment, float& out_t) const;

    engine::Ref<HairRoot> m_root;
    uint32_t m_strandGeneration = 0;
};

} // namespace game
