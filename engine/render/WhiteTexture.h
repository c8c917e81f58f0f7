#pragma once
// A shared 4x4 opaque white texture: what images without a sprite and materials without a
// main texture sample. Main thread.

namespace engine {
class Texture;
Texture& GetWhiteTexture();
} // namespace engine
