#pragma once
// A World for tests: its roots in a fresh temporary folder, its clock stepped by hand, and
// helpers to write packaged resources into its data tree. Used by every module's tests.

#include "engine/core/Clock.h"
#include "engine/core/World.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine::testing {

class TestWorld {
public:
    // in_frameStep: seconds the clock advances before each Step() frame.
    explicit TestWorld(double in_frameStep = 0.02);
    ~TestWorld();

    World& GetWorld() { return *m_world; }
    World* operator->() { return m_world.get(); }
    ManualClockSource& GetClock() { return *m_clock; }
    const std::filesystem::path& GetBase() const { return m_base; }

    // Writes a file under the data tree ("Prefabs/Thing.json") and re-indexes the resources.
    void WriteData(std::string_view in_relativePath, std::string_view in_text);
    // Advances the clock by one step and runs one frame; n times.
    void Step(int in_frames = 1);
    // Rebuilds the World over the same folders (a restart of the game).
    void Restart();

private:
    std::filesystem::path m_base;
    ManualClockSource* m_clock = nullptr;
    double m_frameStep;
    std::unique_ptr<World> m_world;
};

} // namespace engine::testing
