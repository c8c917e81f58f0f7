#pragma once
// The camera help of the Selfie scene, shown while there is no camera image: the help panel's
// message follows the camera permission (restricted or denied, granted but no image yet, not
// asked), the permission button shows only while it can help, and the camera-switch button
// only on a device with a front and a back camera. Main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

namespace engine {
class SceneObject;
}

namespace game {

class TextLocalisationMono;

class FaceRecognitionHelp final : public engine::Component {
public:
    static constexpr const char* k_authorizeKey = "TEXT_WINKLET_AUTHORIZE";
    static constexpr const char* k_restrictedKey = "TEXT_WINKLET_RESTRICTED";
    static constexpr const char* k_noCamerakey = "TEXT_WINKLET_NO_CAMERA";

    // Serialised.
    engine::Ref<TextLocalisationMono> m_message;
    engine::Ref<engine::SceneObject> m_authorizeButton;

    static void DescribeFields(engine::FieldList<FaceRecognitionHelp>& out_fields);

protected:
    void OnFrame() override;

private:
    int m_previousStatus = 0;
};

// On a button: asks for the camera permission when it is not granted.
class FaceRecognitionAuthorize final : public engine::Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    int m_listener = -1;
};

// On a button: switches between the front and the back camera.
class FaceRecognitionChangeCamera final : public engine::Component {
protected:
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    int m_listener = -1;
};

} // namespace game
