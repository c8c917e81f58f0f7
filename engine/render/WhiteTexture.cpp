#include "engine/render/WhiteTexture.h"

#include "engine/render/Texture.h"

namespace engine {

Texture& GetWhiteTexture() {
    static Texture* s_white = [] {
        auto* texture = new Texture(4, 4);  // lives to the end of the process
        texture->SetName("White");
        texture->Fill({255, 255, 255, 255});
        return texture;
    }();
    return *s_white;
}

} // namespace engine
