#include "framework/media/SoundComponent.h"

#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

namespace game {

void SoundComponent::Play2DSound() {
    if (!GlobalDirector::IsGlobalDirectorReady()) return;
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(m_soundID, 0);
}

} // namespace game
