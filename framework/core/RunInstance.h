#pragma once
// One instance per run of a plain class (a data bank, the run's settings), kept in the running
// World's context, so a new World (a restart of the game, the next test) starts afresh. The
// class's GetInstance() is a short wrapper over these. Main thread only.

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <memory>

namespace game {

// The instance of the running World, or null when it has not been created yet.
template <class T> T* FindRunInstance() { return engine::World::FindCurrent<T>(); }

// Creates the instance and stores it before the caller loads it, so that banks that ask for
// each other while loading find it. Without a World (a caller's mistake) it is a detached one
// that nothing else finds.
template <class T> T& CreateRunInstance() {
    if (engine::World* world = engine::World::Current()) return world->GetContext().Emplace<T>();
    engine::Log::Error("CreateRunInstance", "no world runs; the instance is created detached and stays empty");
    static std::unique_ptr<T> s_detached = std::make_unique<T>();
    return *s_detached;
}

template <class T> void ResetRunInstance() {
    if (engine::World* world = engine::World::Current()) world->GetContext().Reset<T>();
}

} // namespace game
