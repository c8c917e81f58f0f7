#pragma once
// The global service through which the game changes scenes and quits. A request is recorded
// and carried out at the service's next frame update, so code that asks in the middle of a
// frame never has its scene torn down under it. Owned by the global director. Main thread only.

#include "framework/core/Service.h"

#include <string>
#include <string_view>

namespace game {

class SceneService final : public Service {
public:
    // Records the scene unless a change is already pending (the first request wins).
    void LoadScene(std::string_view in_sceneName);
    // Records a quit; it takes precedence over a pending scene change.
    void QuitApplication();
    // Disposes every scene director among the loaded objects.
    void DisposeLocalDirector();

    bool IsQuitRequested() const { return m_quit; }
    const std::string& GetPendingScene() const { return m_nextScene; }

protected:
    void ServiceUpdate() override;

private:
    bool m_quit = false;
    std::string m_nextScene;
};

} // namespace game
