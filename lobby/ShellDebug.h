#pragma once
// Whether the run shows the developer's shortcuts (the hub's "skip", the lobby's ad test
// buttons): runs started with --debug. Set once per World by InstallLobby; tests set it too.

namespace game {

struct ShellDebugFlag {
    bool m_enabled = false;
};

// The running World's flag; false with no World.
bool IsShellDebugRun();

} // namespace game
