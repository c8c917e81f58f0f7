#pragma once
// The selfie camera's shaders, registered with the engine by name:
//   "Camera/ImageLow", "Camera/ImageHigh": the camera image from "_MainTex", with the keywords
//     BEAUTIFY (soft skin: an edge-keeping blur), DEFORM (bigger eyes round "_Deform_Points"
//     with "_Deform_Radius_Amount") and TINT (an ellipse "_Tint_Position_Radius" turned by
//     "_Tint_Rotation", tinted towards "_Tint_Color" while keeping the shading measured by
//     "_Tint_Luminance_Min/Max/Average"). The high one blurs with three times the taps.
//   "Camera/FaceMask": mask art from "_MainTex" over the camera image "_Face" read through the
//     second texture coordinates, the face's light stretched by "_Min", "_Max" and "_Average".
// Process-wide, like the engine's built-in shaders; registering again does nothing.

namespace game {

inline constexpr const char* k_cameraImageLowShader = "Camera/ImageLow";
inline constexpr const char* k_cameraImageHighShader = "Camera/ImageHigh";
inline constexpr const char* k_faceMaskShader = "Camera/FaceMask";

void RegisterCameraShaders();

} // namespace game
