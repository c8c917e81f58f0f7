#pragma once
// The event scene's pictures: every texture the photo shoot took, destroyed together when the
// gift box presents, when the event's main screen becomes active again or when the scene ends.
// A scene service; main thread only.

#include "framework/core/Service.h"

#include <memory>
#include <vector>

namespace engine {
class Texture;
}

namespace game {

class EventPhotoService final : public Service {
public:
    ~EventPhotoService() override;

    void RegisterTexture(std::shared_ptr<engine::Texture> in_texture);
    void CleanTextures();
    std::size_t GetTextureCount() const { return m_photoTextures.size(); }

protected:
    void OnUnregister() override { CleanTextures(); }

private:
    std::vector<std::shared_ptr<engine::Texture>> m_photoTextures;
};

} // namespace game
