#pragma once
// Places its object at a bone of the skeleton on its parent object, every frame once the
// skeleton's pose is complete: local position (bone world x, y, 0), rotation about z by the
// bone's world rotation, scale (bone world scale x, y, 1). Its object is a child of the
// skeleton's, so skeleton space is its parent space. A scene component. Main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/Fields.h"

#include <string>

namespace engine {

class Bone;
class SkeletonAnimation;

class BoneFollower final : public Component {
public:
    std::string m_boneName;  // serialised

    static void DescribeFields(FieldList<BoneFollower>& out_fields);
    // The followed bone, or null when the parent has no skeleton or no such bone.
    Bone* GetBone() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Follow();

    Ref<SkeletonAnimation> m_skeleton;
    Bone* m_bone = nullptr;   // of m_skeleton's skeleton; used only by its own listener
    int m_listener = 0;
};

} // namespace engine
