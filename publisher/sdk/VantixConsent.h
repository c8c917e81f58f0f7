#pragma once
// The SDK's consent over the plug-in's privacy settings: the stored consent ("npa" on the
// stand-in), whether the settings panel offers privacy settings, and opening them, which
// shows our own privacy text screen (no page leaves the game). Owned by VantixMgr. Main thread.

namespace engine {
class World;
}

namespace game {

class VantixConsent {
public:
    enum class ConsentType { PA = 0, NPA = 1, UA = 2, NE = 3, UNKNOWN = 4 };

    explicit VantixConsent(engine::World& io_world) : m_world(io_world) {}
    ConsentType GetConsent() const;
    // True when the player's consent is NPA or PA.
    bool ShouldShowPrivacyPolicyOption() const;
    // Pushes the privacy text screen on the scene's flow; false when the flow cannot take it now.
    bool ShowPrivacySettings();

private:
    engine::World& m_world;
};

} // namespace game
