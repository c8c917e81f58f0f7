#pragma once
// The running game world: the scene tree (persistent objects and the loaded scene's), the
// frame loop in its fixed order, clocks, resources, stored preferences and the component
// registry used by templates. One World exists while the game (or a test) runs; it owns
// everything in the tree. Main thread only.

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/WorldContext.h"
#include "engine/io/Roots.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationSystem;
class AudioMixer;
class Component;
class ComponentRegistry;
class Physics;
class Preferences;
class Resources;
class SaveFolder;
class SceneObject;

struct WorldSettings {
    Roots m_roots;
    std::unique_ptr<ClockSource> m_clockSource;  // null: the steady clock
};

class World {
public:
    // Engine systems hook into the frame at these points (input, after each fixed step's
    // OnFixedStep calls, animation, rendering).
    enum class Stage { INPUT, FIXED_STEP, ANIMATE, RENDER };
    using StageHandler = std::function<void()>;

    explicit World(WorldSettings in_settings);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that currently runs, for code that is not a component (banks, utilities).
    static World* Current();
    // The running world's context entry of type T, or null (no world runs, or no such entry).
    template <class T> static T* FindCurrent() {
        World* world = Current();
        return world != nullptr ? world->m_context.Find<T>() : nullptr;
    }

    Clock& GetClock() { return m_clock; }
    Resources& GetResources() { return *m_resources; }
    Preferences& GetPreferences() { return *m_preferences; }
    // The persistent folder, locked for this run, and the files in it that must not be written.
    SaveFolder& GetSaveFolder() { return *m_saveFolder; }
    ComponentRegistry& GetComponentRegistry() { return *m_registry; }
    AudioMixer& GetAudio() { return *m_audio; }
    AnimationSystem& GetAnimation() { return *m_animation; }
    Physics& GetPhysics() { return *m_physics; }
    const Roots& GetRoots() const { return m_roots; }
    // This run's systems, singletons and registration slots (WorldContext.h).
    WorldContext& GetContext() { return m_context; }

    // --- Objects
    // A new empty object under in_parent (null: a root of the loaded scene).
    SceneObject& CreateObject(std::string in_name, SceneObject* in_parent = nullptr, bool in_rectTransform = false);
    // A copy of the template at a resource path ("Prefabs/UI/UICurtain"), named like the
    // template. Null (and a log line) when the template is missing or does not parse.
    SceneObject* Instantiate(std::string_view in_templatePath, SceneObject* in_parent = nullptr);
    // The same from a template already in memory; in_source names it in log lines.
    SceneObject* InstantiateJson(const nlohmann::ordered_json& in_template, std::string_view in_source,
                                 SceneObject* in_parent = nullptr);
    // Destroys at the end of this frame (children and components with it).
    void Destroy(SceneObject& in_object);
    void Destroy(Component& in_component);
    // Keeps a root object (and its subtree) across scene loads.
    void MakePersistent(SceneObject& in_object);

    // --- Scenes
    // Replaces the loaded scene by "Scenes/<name>" after the current frame.
    void LoadScene(std::string in_name);
    // Loads at once (start-up and tests). Answers false, keeping the current scene, when the
    // scene file is missing or does not parse.
    bool LoadSceneNow(std::string_view in_name);
    bool IsSceneLoadPending() const { return !m_pendingScene.empty(); }
    const std::string& GetActiveSceneName() const { return m_sceneName; }
    // The loaded scene's place in the packaged list "scenes" of "EngineSettings"; -1 when it
    // is not listed (or before the first scene).
    int GetActiveSceneBuildIndex() const { return m_sceneBuildIndex; }
    std::span<const std::unique_ptr<SceneObject>> GetSceneRoots() const { return m_sceneRoots; }
    std::span<const std::unique_ptr<SceneObject>> GetPersistentRoots() const { return m_persistentRoots; }

    // --- Queries over the whole tree (persistent objects first), depth first
    template <class T> T* FindComponent(bool in_includeInactive = false) const;
    template <class T> std::vector<T*> FindComponents(bool in_includeInactive = false) const;
    // First active object with this name.
    SceneObject* FindObject(std::string_view in_name) const;

    // --- The frame
    // One frame: input, clocks, fixed steps, first frames, frames, animation, late frames,
    // deferred destroys and scene load, rendering.
    void Frame();
    void SendAppPause(bool in_paused);
    void SendAppFocus(bool in_focused);
    // Sends OnAppQuit to every live component (once).
    void SendAppQuit();
    void RequestQuit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }

    int AddStageHandler(Stage in_stage, StageHandler in_handler);
    void RemoveStageHandler(int in_id);

    // --- Used by SceneObject and Component
    // Counts changes to the tree's shape: objects placed, moved, reordered, activated,
    // deactivated or destroyed, components going live or not. A cache over a subtree (the UI
    // canvas) compares it to know whether the pointers it keeps still hold.
    uint64_t GetStructureVersion() const { return m_structureVersion; }
    void NoteStructureChanged() { ++m_structureVersion; }
    void QueueFirstFrame(Component& in_component);
    void AdoptRoot(std::unique_ptr<SceneObject> in_object);
    std::vector<std::unique_ptr<SceneObject>>& RootListOf(const SceneObject& in_object);

private:
    template <class F> void ForEachObject(F&& in_visit, bool in_includeInactive) const;
    template <class F> static bool VisitObject(const SceneObject& in_object, F& in_visit, bool in_includeInactive);
    template <class Call> void Dispatch(Call in_call);
    template <class Call> static void DispatchObject(SceneObject& in_object, Call& in_call);
    SceneObject* Place(std::unique_ptr<SceneObject> in_object, SceneObject* in_parent);
    void RunFirstFrames();
    void RunDestroys();
    void ApplySceneLoad();
    void DestroyNow(SceneObject& in_object);
    void DestroyNow(Component& in_component);
    void RunStage(Stage in_stage);

    struct StageEntry {
        int m_id;
        Stage m_stage;
        StageHandler m_handler;
    };

    uint64_t m_structureVersion = 0;
    Roots m_roots;
    Clock m_clock;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<SaveFolder> m_saveFolder;  // before the preferences, which are written in it
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<ComponentRegistry> m_registry;
    std::unique_ptr<AudioMixer> m_audio;
    std::unique_ptr<AnimationSystem> m_animation;
    std::unique_ptr<Physics> m_physics;
    std::vector<std::unique_ptr<SceneObject>> m_persistentRoots;
    std::vector<std::unique_ptr<SceneObject>> m_sceneRoots;
    std::vector<Handle> m_firstFrameQueue;
    std::vector<Handle> m_destroyQueue;
    std::vector<StageEntry> m_stageHandlers;          // id 0: removed while a stage ran
    std::vector<StageEntry> m_addedStageHandlers;     // added while a stage ran
    int m_stageDepth = 0;
    std::string m_sceneName;
    int m_sceneBuildIndex = -1;
    std::string m_pendingScene;
    int m_nextStageId = 1;
    bool m_quitRequested = false;
    bool m_quitSent = false;
    World* m_previousCurrent = nullptr;
    WorldContext m_context;  // emptied in ~World after the objects, before the systems above
};

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class F> bool World::VisitObject(const SceneObject& in_object, F& in_visit, bool in_includeInactive) {
    if (!in_includeInactive && !in_object.IsActiveInHierarchy()) return true;
    if (!in_visit(in_object)) return false;
    for (std::size_t i = 0; i < in_object.GetChildCount(); ++i) {
        if (!VisitObject(in_object.GetChild(i), in_visit, in_includeInactive)) return false;
    }
    return true;
}

template <class F> void World::ForEachObject(F&& in_visit, bool in_includeInactive) const {
    for (const std::unique_ptr<SceneObject>& root : m_persistentRoots) {
        if (!VisitObject(*root, in_visit, in_includeInactive)) return;
    }
    for (const std::unique_ptr<SceneObject>& root : m_sceneRoots) {
        if (!VisitObject(*root, in_visit, in_includeInactive)) return;
    }
}

template <class T> T* World::FindComponent(bool in_includeInactive) const {
    T* found = nullptr;
    ForEachObject([&](const SceneObject& in_object) {
        found = in_object.GetComponent<T>();
        return found == nullptr;
    }, in_includeInactive);
    return found;
}

template <class T> std::vector<T*> World::FindComponents(bool in_includeInactive) const {
    std::vector<T*> found;
    ForEachObject([&](const SceneObject& in_object) {
        in_object.GetComponents<T>(found);
        return true;
    }, in_includeInactive);
    return found;
}

} // namespace engine
