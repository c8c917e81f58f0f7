/*
 * Holds shared references to the shoot's textures until they are destroyed together.
 */
#include "camera/event/EventPhotoService.h"

#include "engine/render/Texture.h"

namespace game {

EventPhotoService::~EventPhotoService() { CleanTextures(); }

void EventPhotoService::RegisterTexture(std::shared_ptr<engine::Texture> in_texture) {
    if (in_texture != nullptr) m_photoTextures.push_back(std::move(in_texture));
}

void EventPhotoService::CleanTextures() {
    // Destroy acts on the shared texture itself, so frames still showing it are affected too.
    for (const std::shared_ptr<engine::Texture>& texture : m_photoTextures) texture->Destroy();
    m_photoTextures.clear();
}

} // namespace game
