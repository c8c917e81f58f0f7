/*
 * Forwards a serialised sound id to the global director's AudioService, looked up again on each
 * call so that no pointer outlives a disposed director.
 */
#include "framework/media/SoundComponent.h"

#include "engine/serial/Fields.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

namespace game {

void SoundComponent::DescribeFields(engine::FieldList<SoundComponent>& out_fields) {
    out_fields.Add("m_soundID", &SoundComponent::m_soundID);
}

void SoundComponent::Play2DSound() {
    if (!GlobalDirector::IsGlobalDirectorReady()) return;
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(m_soundID, 0);
}

} // namespace game
