#pragma once
// A shared white disc with a soft edge (alpha falls off smoothly to the rim): the default look
// of particles and the cross-section of trails. Made once per process; main thread.

namespace engine {
class Texture;
Texture& GetSoftDotTexture();
} // namespace engine
