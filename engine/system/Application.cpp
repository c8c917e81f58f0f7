/*
 * Turns the command line into settings, then runs the game from them. ParseArguments fills an
 * AppSettings, which Run reads to open the window, build the World and its helpers, pick the boot
 * scene and loop over frames. Each pass pumps platform events, steps a manual clock if there is
 * one, passes the window size on, runs the world's frame, captures it if asked and presents it.
 * The window outlives a run's World because it belongs to the Application, while the world and its
 * helpers are locals of Run.
 */
#include "engine/system/Application.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/io/Resources.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include <charconv>
#include <cstring>
#include <unistd.h>

namespace engine {
namespace {

// On Linux this link names the running binary, so the folder does not depend on where the program
// was started. If it cannot be read, the current directory stands in.
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

// Succeeds only when the whole text is the number, so "12x" and empty text fail. The
// floating-point branch uses stod, which throws on bad or out-of-range text and accepts "nan" and
// "inf", so callers must check the range themselves.
template <class T> bool ParseNumber(std::string_view in_text, T& out_value) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            out_value = static_cast<T>(std::stod(std::string(in_text), &used));
            return used == in_text.size();
        } catch (...) {
            return false;
        }
    } else {
        const auto result = std::from_chars(in_text.data(), in_text.data() + in_text.size(), out_value);
        return result.ec == std::errc() && result.ptr == in_text.data() + in_text.size();
    }
}

} // namespace

const char* GetUsage() {
    return "usage: makeover [--headless] [--frames N] [--fixed-dt S] [--data DIR] [--scene NAME] [--size WxH]\n"
           "                [--input FILE] [--capture DIR] [--capture-frames N,N,...] [--debug]\n"
           "  --headless     run without a display (offscreen GL, no audio device)\n"
           "  --frames N     quit after N frames\n"
           "  --fixed-dt S   step the clock by S seconds per frame instead of real time\n"
           "  --data DIR     read packaged resources from DIR instead of the data tree beside the program\n"
           "  --scene NAME   start in scene NAME instead of the boot scene\n"
           "  --size WxH     window size in pixels (default 1280x720)\n"
           "  --input FILE   replay the timed pointer and key events of FILE (frame action x y, per line)\n"
           "  --capture DIR  write each frame as DIR/frame_NNNNN.png\n"
           "  --capture-frames N,N,...  only these frames (counted from 0)\n"
           "  --debug        show the developer overlay (frame rate, debug commands)\n";
}

// Flags apply from left to right and a repeated one overrides the earlier. On failure, settings
// from flags already read stay changed, so the caller should not use out_settings after a false.
bool ParseArguments(int in_argc, const char* const* in_argv, AppSettings& out_settings, std::string& out_error) {
    for (int i = 1; i < in_argc; ++i) {
        const std::string_view flag = in_argv[i];
        const bool hasValue = i + 1 < in_argc;
        // Only a peek at the next argument: a branch that uses it must advance i itself, or the
        // value would be read as the next flag.
        const std::string_view value = hasValue ? std::string_view(in_argv[i + 1]) : std::string_view();
        auto needValue = [&]() {
            if (!hasValue) out_error = fmt::format("{} needs a value", flag);
            return hasValue;
        };
        if (flag == "--headless") {
            out_settings.m_headless = true;
        } else if (flag == "--debug") {
            out_settings.m_debug = true;
        } else if (flag == "--frames") {
            if (!needValue()) return false;
            // Zero is accepted and boots the scene without running a frame. The unlimited default
            // of -1 cannot be typed; it comes from leaving the flag out.
            if (!ParseNumber(value, out_settings.m_frames) || out_settings.m_frames < 0) {
                out_error = fmt::format("--frames wants a whole number >= 0, not '{}'", value);
                return false;
            }
            ++i;
        } else if (flag == "--fixed-dt") {
            if (!needValue()) return false;
            // Written so that "nan" fails too.
            if (!ParseNumber(value, out_settings.m_fixedDelta) ||
                !(out_settings.m_fixedDelta > 0.0 && out_settings.m_fixedDelta <= 1.0)) {
                out_error = fmt::format("--fixed-dt wants seconds in (0, 1], not '{}'", value);
                return false;
            }
            ++i;
        } else if (flag == "--data") {
            if (!needValue()) return false;
            out_settings.m_dataDir = std::string(value);
            ++i;
        } else if (flag == "--scene") {
            if (!needValue()) return false;
            out_settings.m_bootScene = std::string(value);
            ++i;
        } else if (flag == "--size") {
            if (!needValue()) return false;
            // "800x600" splits at index 3 into "800" and "600". "800x600x2" fails because "600x2"
            // is not wholly a number. Parsing into locals keeps the settings untouched unless both
            // sides are good.
            const std::size_t x = value.find('x');
            int width = 0, height = 0;
            if (x == std::string_view::npos || !ParseNumber(value.substr(0, x), width) ||
                !ParseNumber(value.substr(x + 1), height) || width < 64 || height < 64 || width > 8192 || height > 8192) {
                out_error = fmt::format("--size wants WIDTHxHEIGHT between 64 and 8192, not '{}'", value);
                return false;
            }
            out_settings.m_window.m_width = width;
            out_settings.m_window.m_height = height;
            ++i;
        } else if (flag == "--input") {
            if (!needValue()) return false;
            out_settings.m_inputScript = std::string(value);
            ++i;
        } else if (flag == "--capture") {
            if (!needValue()) return false;
            out_settings.m_captureDir = std::string(value);
            ++i;
        } else if (flag == "--capture-frames") {
            if (!needValue()) return false;
            // A repeated flag replaces the earlier list instead of adding to it.
            out_settings.m_captureFrames.clear();
            // For "0,10" (size 4) the pieces start at 0 and 2; the last comma is clamped to 4, so
            // start becomes 5 and the loop ends. The <= lets a trailing comma yield one more,
            // empty piece, which is refused.
            for (std::size_t start = 0; start <= value.size();) {
                const std::size_t comma = std::min(value.find(',', start), value.size());
                int64_t frame = 0;
                if (!ParseNumber(value.substr(start, comma - start), frame) || frame < 0) {
                    out_error = fmt::format("--capture-frames wants frame numbers >= 0 separated by commas, not '{}'", value);
                    return false;
                }
                out_settings.m_captureFrames.push_back(frame);
                start = comma + 1;
            }
            ++i;
        } else {
            out_error = fmt::format("unknown flag '{}'", flag);
            return false;
        }
    }
    return true;
}

std::string GetBootScene(const AppSettings& in_settings, Resources& in_resources) {
    if (!in_settings.m_bootScene.empty()) return in_settings.m_bootScene;
    std::shared_ptr<JsonAsset> engineSettings = in_resources.Load<JsonAsset>("EngineSettings");
    // Settings that are missing or not an object give an empty name without a log here; Run
    // reports the failed boot.
    if (engineSettings == nullptr || !engineSettings->m_json.is_object()) return {};
    const auto& json = engineSettings->m_json;
    auto named = json.find("bootScene");
    if (named == json.end()) return {};
    if (!named->is_string()) {
        Log::Error("GetBootScene", "EngineSettings: 'bootScene' must be a scene name, not a {}; no scene named",
                   named->type_name());
        return {};
    }
    return named->get<std::string>();
}

// Returns 0 after a normal quit and 1 when the window, the input script or the boot scene fails.
// The locals are destroyed in reverse order, overlay and pipeline before the world, and all of
// them while the window's GL context is still open.
int Application::Run(const AppSettings& in_settings, const Setup& in_setup) {
    WindowSettings windowSettings = in_settings.m_window;
    windowSettings.m_headless = in_settings.m_headless;
    if (!m_window.Open(windowSettings)) return 1;

    WorldSettings worldSettings;
    worldSettings.m_roots = Roots::FromEnvironment(ExecutableFolder() / "data");
    // Replaces the data root only; the save location stays as the environment set it.
    if (!in_settings.m_dataDir.empty()) worldSettings.m_roots.m_data = in_settings.m_dataDir;
    // A borrowed pointer: the source itself moves into the world. Null means the clock is not
    // stepped by hand.
    ManualClockSource* manualClock = nullptr;
    if (in_settings.m_fixedDelta > 0.0) {
        auto source = std::make_unique<ManualClockSource>(in_settings.m_fixedDelta);
        manualClock = source.get();
        worldSettings.m_clockSource = std::move(source);
    }
    World world(std::move(worldSettings));
    Log::Info("Application::Run", "data '{}', saves '{}'", world.GetRoots().m_data.string(),
              world.GetRoots().m_persistent.string());
    // Declared after the world so it closes first: the callback never sees a dead mixer.
    AudioDevice audioDevice;
    if (!in_settings.m_headless) audioDevice.Open(world.GetAudio());
    Input input(world);
    // The handler holds a reference to a local, so every return below must remove it first.
    // pop_back takes the newest handler, so this one has to be the last in the list at that point.
    AddEventHandler([&input](const SDL_Event& in_event) { input.HandleEvent(in_event); });
    if (!in_settings.m_inputScript.empty()) {
        std::unique_ptr<InputScript> script = InputScript::Load(in_settings.m_inputScript);
        if (script == nullptr) {
            m_eventHandlers.pop_back();
            return 1;
        }
        input.SetScript(std::move(script));
    }
    RenderPipeline pipeline(world);
    pipeline.SetScreenClearColor({0.98f, 0.86f, 0.92f, 1.0f});
    // After the pipeline: it draws over the finished frame.
    std::optional<DebugOverlay> overlay;
    if (in_settings.m_debug) overlay.emplace(world);
    if (in_setup) in_setup(world);

    const std::string bootScene = GetBootScene(in_settings, world.GetResources());
    if (bootScene.empty() || !world.LoadSceneNow(bootScene)) {
        Log::Error("Application::Run", "no boot scene could load (named '{}'); check the data tree", bootScene);
        m_eventHandlers.pop_back();
        return 1;
    }

    // A negative budget never ends the loop; a budget of 3 runs frames 0, 1 and 2.
    for (int64_t frame = 0; in_settings.m_frames < 0 || frame < in_settings.m_frames; ++frame) {
        PumpEvents(world);
        // Checked straight after the events, so a quit among them stops the run before another
        // frame is drawn.
        if (world.IsQuitRequested()) break;
        // Frame 0 runs at the clock's starting time. With a step of 0.02, frame 3 comes after
        // three steps, at 0.06 s, so a captured frame number maps to a fixed time.
        if (manualClock != nullptr && frame > 0) manualClock->Step();
        // Read again before each frame, so a resize just pumped reaches Screen before the world
        // uses it.
        m_window.RefreshSize();
        Screen::SetSize(m_window.GetWidth(), m_window.GetHeight());
        world.Frame();
        const std::vector<int64_t>& frames = in_settings.m_captureFrames;
        // Captured before Present, since a swap leaves the back buffer's content undefined. An
        // empty list captures every frame; frame 42 becomes frame_00042.png.
        if (!in_settings.m_captureDir.empty() &&
            (frames.empty() || std::find(frames.begin(), frames.end(), frame) != frames.end())) {
            pipeline.CaptureScreenshot(in_settings.m_captureDir / fmt::format("frame_{:05d}.png", frame));
        }
        m_window.Present();
    }
    // Sent while input, pipeline and overlay still exist, so whatever reacts to the quit can still
    // use them.
    world.SendAppQuit();
    m_eventHandlers.pop_back();  // the input handler; input goes with this run
    Log::Info("Application::Run", "quit after {} frames", world.GetClock().GetFrameCount());
    return 0;
}

// Empties the whole queue, even after a quit request, which Run checks once this returns. Each
// event updates the world's state first and then goes to every handler, including events the
// switch has already dealt with.
void Application::PumpEvents(World& io_world) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: io_world.RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The assignment in the argument sets the flag and passes its new value. Backgrounding
            // and minimizing share m_paused, so when both arrive the world gets a single pause,
            // and a single resume later.
            if (!m_paused) io_world.SendAppPause(m_paused = true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (m_paused) io_world.SendAppPause(m_paused = false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) io_world.SendAppFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) io_world.SendAppFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !m_paused) io_world.SendAppPause(m_paused = true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && m_paused) io_world.SendAppPause(m_paused = false);
            break;
        default: break;
        }
        for (const EventHandler& handler : m_eventHandlers) handler(event);
    }
}

} // namespace engine
