#pragma once
// Lets a scene object play a sound from an id set in its template or scene; scene data may bind
// Play2DSound to a control or an animation event. Owned by its object. Main thread only.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <string>

namespace game {

class SoundComponent final : public engine::Component {
public:
    std::string m_soundID;  // serialised

    static void DescribeFields(engine::FieldList<SoundComponent>& out_fields);

    // Plays m_soundID in 2D from its start, once the global director is ready with an AudioService.
    void Play2DSound();
};

} // namespace game
