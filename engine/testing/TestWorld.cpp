/*
 * Gives each test its own folder and a World over it that moves only when stepped. The folder
 * lasts as long as the object, while Restart replaces the World and its clock.
 */
#include "engine/testing/TestWorld.h"

#include "engine/EngineComponents.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <atomic>
#include <unistd.h>

namespace engine::testing {

// Process id plus serial keeps parallel test runs apart; leftovers under a reused id are deleted
// first.
TestWorld::TestWorld(double in_frameStep) : m_frameStep(in_frameStep) {
    static std::atomic<int> s_serial{0};
    m_base = std::filesystem::temp_directory_path() /
             ("makeover-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_serial++));
    std::filesystem::remove_all(m_base);
    std::filesystem::create_directories(m_base / "data");
    Restart();
}

TestWorld::~TestWorld() {
    m_world.reset();
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_base, error);
}

// The old world goes before the new one opens the same files. References taken from GetWorld or
// GetClock dangle afterwards.
void TestWorld::Restart() {
    m_world.reset();
    auto clock = std::make_unique<ManualClockSource>(m_frameStep);
    m_clock = clock.get();
    m_world = std::make_unique<World>(WorldSettings{Roots::Under(m_base, m_base / "data"), std::move(clock)});
    RegisterEngineComponents(m_world->GetComponentRegistry());
}

void TestWorld::WriteData(std::string_view in_relativePath, std::string_view in_text) {
    Files::WriteAtomic(m_base / "data" / std::string(in_relativePath), in_text);
    m_world->GetResources().Rescan();
}

void TestWorld::Step(int in_frames) {
    for (int i = 0; i < in_frames; ++i) {
        m_clock->Step();
        m_world->Frame();
    }
}

} // namespace engine::testing
