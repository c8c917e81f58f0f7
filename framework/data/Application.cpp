/*
 * Answers each folder query from roots fetched anew, so a path follows whichever World is current
 * at the call.
 */
#include "framework/data/Application.h"

#include "engine/core/World.h"
#include "engine/io/Roots.h"

namespace game {
namespace {

// Looked up on each call and returned by value, so callers hold no reference into a World that may
// end.
engine::Roots CurrentRoots() {
    if (const engine::World* world = engine::World::Current()) return world->GetRoots();
    return engine::Roots::FromEnvironment("data");
}

} // namespace

std::filesystem::path Application::persistentDataPath() { return CurrentRoots().m_persistent; }
std::filesystem::path Application::temporaryCachePath() { return CurrentRoots().m_cache; }
std::filesystem::path Application::streamingAssetsPath() { return CurrentRoots().m_data; }
std::filesystem::path Application::dataPath() { return CurrentRoots().m_data; }
bool Application::isPlaying() { return engine::World::Current() != nullptr; }

} // namespace game
