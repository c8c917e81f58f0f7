#pragma once
// Runs the game: opens the window (or the headless surface), creates the World, loads the
// boot scene and drives frames until quit, the window closes or the frame budget runs out.
// Lives for the whole run, on the main thread.

#include "engine/system/Window.h"

#include <SDL_events.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Resources;
class World;

struct AppSettings {
    bool m_headless = false;
    int64_t m_frames = -1;         // quit after this many frames; -1 runs until quit
    double m_fixedDelta = 0.0;     // > 0: the clock steps by this much per frame
    std::filesystem::path m_dataDir;  // empty: "data" beside the executable
    std::string m_bootScene;       // empty: the one named in "EngineSettings"
    std::filesystem::path m_inputScript;   // replayed input (engine/input/InputScript.h); empty: none
    std::filesystem::path m_captureDir;    // frames written as PNG here; empty: none
    std::vector<int64_t> m_captureFrames;  // frames to capture (from 0); empty: every frame
    bool m_debug = false;          // the developer overlay (engine/debug/DebugOverlay.h)
    WindowSettings m_window;
};

// Parses the command line. False with a message for a flag it does not know or a bad value.
bool ParseArguments(int in_argc, const char* const* in_argv, AppSettings& out_settings, std::string& out_error);
// The flags, for --help.
const char* GetUsage();
// The scene to boot: the command line's, else the one "EngineSettings" names; empty when
// neither names one (a "bootScene" that is not a text is logged).
std::string GetBootScene(const AppSettings& in_settings, Resources& in_resources);

class Application {
public:
    using Setup = std::function<void(World&)>;
    using EventHandler = std::function<void(const SDL_Event&)>;

    // in_setup registers component types and services before the boot scene loads.
    int Run(const AppSettings& in_settings, const Setup& in_setup);

    // Engine systems that read platform events (input) add themselves here.
    void AddEventHandler(EventHandler in_handler) { m_eventHandlers.push_back(std::move(in_handler)); }
    Window& GetWindow() { return m_window; }

private:
    void PumpEvents(World& io_world);

    Window m_window;
    std::vector<EventHandler> m_eventHandlers;
    bool m_paused = false;
};

} // namespace engine
