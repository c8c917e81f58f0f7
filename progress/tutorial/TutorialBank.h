#pragma once
// Every tutorial of the game: feeds each message to all of them in bank order, releases those
// whose dependencies are complete, picks the one tutorial to show (VisibleTutorial) and tells
// listeners of every change. The packaged "Tutorial/Tutorials" is merged under the player's
// saved "Tutorials.json" on first use. A singleton created on first use that lives for the
// whole run. Main thread only.

#include "progress/detail/NamedList.h"
#include "progress/tutorial/Tutorial.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class TutorialBank {
public:
    static constexpr const char* k_initialTutorialFilePath = "Tutorial/Tutorials";
    static constexpr const char* k_persistentTutorialFilePath = "Tutorials";

    // Told of every state change of every tutorial (the analytics service).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnTutorialStarted(const Tutorial& in_tutorial) = 0;
        virtual void OnTutorialCancelled(const Tutorial& in_tutorial) = 0;
        virtual void OnTutorialPostponed(const Tutorial& in_tutorial) = 0;
        virtual void OnTutorialCompleted(const Tutorial& in_tutorial) = 0;
        virtual void OnTutorialAbandoned(const Tutorial& in_tutorial) = 0;
    };

    static TutorialBank& GetInstance();
    static void ResetInstance();

    bool LoadPersistentTutorials();
    bool LoadInitialTutorials();
    // Writes every tutorial, enciphered, as "Tutorials.json"; false when the write failed (logged).
    bool SavePersistentTutorials();
    // Rebuilds the waiting and active lists from the states and picks the visible tutorial.
    void Init();

    // A listener must be removed before it is destroyed.
    void AddListener(Listener* in_listener) { m_listeners.push_back(in_listener); }
    void RemoveListener(Listener* in_listener);

    void ProcessMessage(std::string_view in_message);
    // COUNT when no tutorial has that name.
    Tutorial::TutorialState GetTutorialState(std::string_view in_name) const;
    void ProcessDependencies();
    void UpdateActiveTutorialPriority();
    void AddToActiveTutorials(Tutorial* in_tutorial);
    void RemoveFromActiveTutorials(Tutorial* in_tutorial);
    void AddToTutorialsWithDependencies(Tutorial* in_tutorial) { m_tutorialsWithDependencies.push_back(in_tutorial); }
    void RemoveFromTutorialsWithDependencies(Tutorial* in_tutorial);

    // Called by the tutorials on their transitions.
    void OnTutorialStarted(Tutorial& in_tutorial);
    void OnTutorialCancelled(Tutorial& in_tutorial);
    void OnTutorialCompleted(Tutorial& in_tutorial);
    void OnTutorialAbandoned(Tutorial& in_tutorial);
    void OnTutorialPostponed(Tutorial& in_tutorial);

    // The tutorial to show; null when none. Valid for the whole run.
    Tutorial* GetVisibleTutorial() const { return m_visibleTutorial; }
    void SetVisibleTutorial(Tutorial* in_tutorial) { m_visibleTutorial = in_tutorial; }
    Tutorial* GetTutorial(std::string_view in_name) { return m_tutorials.Find(in_name); }

private:
    template <class F> void Notify(F in_call) {
        // A copy: a listener may remove itself while it is told.
        const std::vector<Listener*> listeners = m_listeners;
        for (Listener* listener : listeners) in_call(*listener);
    }

    detail::NamedList<Tutorial> m_tutorials;
    Tutorial* m_visibleTutorial = nullptr;
    std::vector<Tutorial*> m_tutorialsWithDependencies;
    std::vector<Tutorial*> m_activeTutorials;
    std::vector<Listener*> m_listeners;
};

} // namespace game
