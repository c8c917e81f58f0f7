#pragma once
// The application's folders as the rest of the framework sees them: the engine's roots of the
// running World (or, with no World, the roots the environment gives). Static; main thread.

#include <filesystem>

namespace game {

class Application {
public:
    // Root of the player's saves (the engine's persistent root).
    static std::filesystem::path persistentDataPath();
    // Root of data that may be thrown away (the engine's cache root).
    static std::filesystem::path temporaryCachePath();
    // The packaged data tree.
    static std::filesystem::path streamingAssetsPath();
    static std::filesystem::path dataPath();
    // Whether a World runs.
    static bool isPlaying();
};

} // namespace game
