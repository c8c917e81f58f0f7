#pragma once
// Base of every face filter: the root component of a filter template, driven by the face
// recognition service in a fixed order (Initialize once, Activate and Deactivate as the face
// comes and goes, Render every frame while active, Kill once before the object is destroyed,
// Refresh when the camera session is ready again). Every operation is empty here. Main thread.

#include "engine/core/Component.h"

#include <glm/mat4x4.hpp>

#include <string>

namespace game {

class FaceMesh;

class IFilter : public engine::Component {
public:
    std::string m_analyticsTypeName;  // serialised: the filter's name in its timed analytics event

    const std::string& GetAnalyticsTypeName() const { return m_analyticsTypeName; }

    virtual void Initialize() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    // in_matrix maps face-mesh coordinates onto the displayed camera image.
    virtual void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
        (void)in_faceMesh;
        (void)in_matrix;
    }
    virtual void Kill() {}
    virtual void Refresh() {}
};

} // namespace game
