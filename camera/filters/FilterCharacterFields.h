/*
 * Holds the one list of serialised fields that the character filters have in common, as a template
 * that each filter's DescribeFields instantiates for its own type before adding its own fields.
 */
#pragma once
// The serialised fields every character filter shares, for the field lists of
// FilterCharacter and its subclasses.

#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/Fields.h"

namespace game {

// Defined in a header because each calling source file instantiates it for another T. A new
// serialised member of FilterCharacter needs an entry here; m_attachments,
// m_audioInstanceIDAmbient and m_shaderController are left out as runtime state.
template <class T> void FilterCharacter::DescribeCharacterFields(engine::FieldList<T>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &T::m_analyticsTypeName)
        .Add("m_characterType", &T::m_characterType)
        .Add("m_container", &T::m_container)
        .Add("m_uniformContainer", &T::m_uniformContainer)
        .Add("m_eyeLeft", &T::m_eyeLeft)
        .Add("m_eyeRight", &T::m_eyeRight)
        .Add("m_showMakeup", &T::m_showMakeup)
        .Add("m_makeupLeft", &T::m_makeupLeft)
        .Add("m_makeupRight", &T::m_makeupRight)
        .Add("m_makeupBaseSize", &T::m_makeupBaseSize)
        .Add("m_ambientSoundID", &T::m_ambientSoundID)
        .Add("m_ambientSoundVolume", &T::m_ambientSoundVolume)
        .Add("m_faceWidthReference", &T::m_faceWidthReference)
        .Add("m_faceHeightReference", &T::m_faceHeightReference)
        .Add("m_faceColor", &T::m_faceColor);
}

} // namespace game
