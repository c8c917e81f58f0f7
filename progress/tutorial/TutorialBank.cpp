/*
 * Holds the tutorials and keeps three views of them in step: those waiting for dependencies, the
 * active ones and the visible one. Loading fills the list, then Init gives each tutorial its bank
 * pointer and rebuilds the views from the stored states. From there a message goes to each
 * tutorial, a tutorial that changes calls back into an OnTutorial method, and that method updates
 * the views before it tells the listeners. A completion also runs the dependency pass, which may
 * start further tutorials inside the same call.
 */
#include "progress/tutorial/TutorialBank.h"

#include "progress/detail/SaveFile.h"

#include "engine/core/Log.h"
#include "framework/core/RunInstance.h"
#include "framework/data/JsonUtils.h"

#include <algorithm>

namespace game {

namespace {

// COUNT is a marker and not a state: 0 to 5 pass, 6 and negative numbers do not.
bool IsKnownState(const Tutorial& in_tutorial) {
    return in_tutorial.StateIndex >= 0 && in_tutorial.StateIndex < static_cast<int32_t>(Tutorial::TutorialState::COUNT);
}
} // namespace

TutorialBank& TutorialBank::GetInstance() {
    if (TutorialBank* existing = FindRunInstance<TutorialBank>()) return *existing;
    TutorialBank& bank = CreateRunInstance<TutorialBank>();
    detail::LoadBank(bank, &TutorialBank::LoadPersistentTutorials, &TutorialBank::LoadInitialTutorials,
                     &TutorialBank::SavePersistentTutorials);
    // After loading, because Init stores pointers to the tutorials in the list.
    bank.Init();
    return bank;
}

void TutorialBank::ResetInstance() { ResetRunInstance<TutorialBank>(); }

bool TutorialBank::LoadPersistentTutorials() {
    return detail::LoadSaved<std::vector<Tutorial>>(k_persistentTutorialFilePath, [&](std::vector<Tutorial>& in_saved) {
        for (Tutorial& tutorial : in_saved) {
            if (!IsKnownState(tutorial)) {
                engine::Log::Warning("TutorialBank::LoadPersistentTutorials",
                                     "tutorial '{}' has no state {}; the packaged one is used", tutorial.Name, tutorial.StateIndex);
                // Skipping it leaves the name free, so LoadInitialTutorials can put the packaged
                // tutorial in its place.
                continue;
            }
            m_tutorials.Put(std::move(tutorial));
        }
    });
}

bool TutorialBank::LoadInitialTutorials() {
    if (auto packaged = detail::LoadPackaged<std::vector<Tutorial>>(k_initialTutorialFilePath)) {
        for (Tutorial& tutorial : *packaged) {
            // A name already in the list keeps the saved tutorial whole, triggers and presentation
            // included, so the saved ones have to be loaded first. Of two packaged tutorials with
            // one name, the first stays.
            if (tutorial.Name.empty() || m_tutorials.Contains(tutorial.Name)) continue;
            // Any state written in the packaged data is overwritten: the starting state follows
            // from the dependencies alone.
            tutorial.SetState(tutorial.Dependencies.empty() ? Tutorial::TutorialState::WAITING_FOR_TRIGGER
                                                            : Tutorial::TutorialState::WAITING_FOR_DEPENDENCIES);
            m_tutorials.Put(std::move(tutorial));
        }
    }
    return true;
}

bool TutorialBank::SavePersistentTutorials() {
    return detail::SaveEnciphered(k_persistentTutorialFilePath, m_tutorials.Values(), "TutorialBank::SavePersistentTutorials",
                                  "tutorials");
}

void TutorialBank::Init() {
    m_tutorialsWithDependencies.clear();
    m_activeTutorials.clear();
    m_tutorials.ForEach([&](Tutorial& io_tutorial) {
        // Each tutorial gets its bank before ProcessDependencies runs, since a tutorial released
        // there may start at once and must be able to report it.
        io_tutorial.SetTutorialBank(this);
        if (io_tutorial.GetState() == Tutorial::TutorialState::WAITING_FOR_DEPENDENCIES) m_tutorialsWithDependencies.push_back(&io_tutorial);
        // A tutorial saved while active becomes active again without a start being reported.
        if (io_tutorial.GetState() == Tutorial::TutorialState::ACTIVE) m_activeTutorials.push_back(&io_tutorial);
    });
    ProcessDependencies();
    UpdateActiveTutorialPriority();
}

void TutorialBank::RemoveListener(Listener* in_listener) { std::erase(m_listeners, in_listener); }

void TutorialBank::ProcessMessage(std::string_view in_message) {
    // Bank order matters when one message has a chain of effects. If A stands before B and B
    // depends on A, a message that completes A releases B, and B then receives the same message
    // and may start on it. With B first, B has already ignored it and needs another one.
    m_tutorials.ForEach([&](Tutorial& io_tutorial) { io_tutorial.ProcessTutorialMessage(in_message); });
}

Tutorial::TutorialState TutorialBank::GetTutorialState(std::string_view in_name) const {
    const Tutorial* tutorial = m_tutorials.Find(in_name);
    return tutorial == nullptr ? Tutorial::TutorialState::COUNT : tutorial->GetState();
}

void TutorialBank::ProcessDependencies() {
    // From the last entry to the first: a released tutorial may start and complete others.
    for (std::size_t i = m_tutorialsWithDependencies.size(); i-- > 0;) {
        // A listener told of a start may cause further completions, and their nested passes
        // shorten this list. With three entries, releasing index 2 could end with the list empty;
        // index 1 is then out of range and is skipped.
        if (i >= m_tutorialsWithDependencies.size()) continue;
        Tutorial* tutorial = m_tutorialsWithDependencies[i];
        // Only COMPLETED counts, so an abandoned, cancelled or unknown name keeps the tutorial
        // waiting. An empty dependency list counts as met.
        const bool met = std::all_of(tutorial->Dependencies.begin(), tutorial->Dependencies.end(), [&](const std::string& in_name) {
            return GetTutorialState(in_name) == Tutorial::TutorialState::COMPLETED;
        });
        if (!met) continue;
        // Leaves the list before it may start, so a nested pass does not release it twice.
        RemoveFromTutorialsWithDependencies(tutorial);
        tutorial->OnDependenciesMet();
    }
}

void TutorialBank::UpdateActiveTutorialPriority() {
    Tutorial* best = nullptr;
    int32_t bestPriority = -1;
    for (Tutorial* tutorial : m_activeTutorials) {
        // Starting from -1 with a strict comparison leaves out negative priorities and lets the
        // earliest started win a tie: for 0, 2, 2 and -1 the second is chosen. With no candidate
        // the visible tutorial becomes null.
        if (tutorial->Priority > bestPriority) {
            best = tutorial;
            bestPriority = tutorial->Priority;
        }
    }
    m_visibleTutorial = best;
}

void TutorialBank::AddToActiveTutorials(Tutorial* in_tutorial) {
    m_activeTutorials.push_back(in_tutorial);
    UpdateActiveTutorialPriority();
}

void TutorialBank::RemoveFromActiveTutorials(Tutorial* in_tutorial) {
    std::erase(m_activeTutorials, in_tutorial);
    UpdateActiveTutorialPriority();
}

void TutorialBank::RemoveFromTutorialsWithDependencies(Tutorial* in_tutorial) { std::erase(m_tutorialsWithDependencies, in_tutorial); }

void TutorialBank::OnTutorialStarted(Tutorial& in_tutorial) {
    // The visible tutorial is chosen again before the listeners are told, so they can already ask
    // for it.
    AddToActiveTutorials(&in_tutorial);
    Notify([&](Listener& io_listener) { io_listener.OnTutorialStarted(in_tutorial); });
}

void TutorialBank::OnTutorialCancelled(Tutorial& in_tutorial) {
    // The active list needs no change, as messages cancel a tutorial only while it waits for its
    // trigger.
    RemoveFromTutorialsWithDependencies(&in_tutorial);
    Notify([&](Listener& io_listener) { io_listener.OnTutorialCancelled(in_tutorial); });
}

void TutorialBank::OnTutorialCompleted(Tutorial& in_tutorial) {
    RemoveFromActiveTutorials(&in_tutorial);
    // Tutorials released here start (and are reported) before this completion is reported.
    ProcessDependencies();
    Notify([&](Listener& io_listener) { io_listener.OnTutorialCompleted(in_tutorial); });
}

void TutorialBank::OnTutorialAbandoned(Tutorial& in_tutorial) {
    // No dependency pass here: abandoning satisfies nobody's dependency.
    RemoveFromActiveTutorials(&in_tutorial);
    Notify([&](Listener& io_listener) { io_listener.OnTutorialAbandoned(in_tutorial); });
}

void TutorialBank::OnTutorialPostponed(Tutorial& in_tutorial) {
    // It is not put back among those with dependencies, since these were met before it started.
    RemoveFromActiveTutorials(&in_tutorial);
    Notify([&](Listener& io_listener) { io_listener.OnTutorialPostponed(in_tutorial); });
}

} // namespace game
