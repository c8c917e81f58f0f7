/*
 * Runs the live world: it owns the root objects, drives each frame through a fixed sequence of
 * stages and component callbacks, and replaces scenes. New objects pass through Place, which hands
 * them to an owner before attaching them. Destroys and LoadScene requests are queued during a
 * frame and carried out near its end, after the late callbacks and before rendering. Callbacks may
 * change the tree or the handler lists while these are being walked, so loops go by index and
 * queues hold handles instead of pointers. Components receive dispatched callbacks only once
 * RunFirstFrames has started them.
 */
#include "engine/core/World.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveFolder.h"
#include "engine/physics/Physics.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/TemplateBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {
namespace {

// The newest world. Each World remembers the one it displaced and puts it back when destroyed, so
// nested worlds have to end in reverse order of creation.
World* s_current = nullptr;

// The scene's place in the list "scenes" of "EngineSettings"; -1 when absent.
int SceneBuildIndex(Resources& io_resources, std::string_view in_scene) {
    const std::shared_ptr<JsonAsset> settings = io_resources.Load<JsonAsset>("EngineSettings");
    if (settings == nullptr) return -1;
    const auto scenes = settings->m_json.find("scenes");
    if (scenes == settings->m_json.end() || !scenes->is_array()) return -1;
    // Entries that are not strings are skipped but still take up a place: in ["Boot", 3, "Menu"]
    // the scene "Menu" has index 2.
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        if ((*scenes)[i].is_string() && (*scenes)[i].get_ref<const std::string&>() == in_scene) return static_cast<int>(i);
    }
    return -1;
}

// Bounds the chain of destroys that cause further destroys. Each link costs one round; whatever is
// still queued after round 16 stays in m_destroyQueue for the next RunDestroys.
constexpr int k_maximumDestroyRounds = 16;

} // namespace

// The callbacks a frame stage sends, as one small table of member calls.
struct ComponentCalls {
    // The calls that take only a component are handed to Dispatch as they are. Pause and Focus
    // carry a value, so their senders wrap them in a lambda. FirstFrame and Destroyed are called
    // directly on single components.
    static void FixedStep(Component& in_c) { in_c.OnFixedStep(); }
    static void Frame(Component& in_c) { in_c.OnFrame(); }
    static void LateFrame(Component& in_c) { in_c.OnLateFrame(); }
    static void FirstFrame(Component& in_c) { in_c.OnFirstFrame(); }
    static void Pause(Component& in_c, bool in_paused) { in_c.OnAppPause(in_paused); }
    static void Focus(Component& in_c, bool in_focused) { in_c.OnAppFocus(in_focused); }
    static void Quit(Component& in_c) { in_c.OnAppQuit(); }
    static void Destroyed(Component& in_c) { in_c.OnDestroyed(); }
};

// Members are initialised in the order the header declares them. m_roots takes over the settings'
// roots first, so the later initialisers read m_roots, and m_saveFolder exists before the
// preferences that are given a reference to it.
World::World(WorldSettings in_settings)
    : m_roots(std::move(in_settings.m_roots)), m_clock(std::move(in_settings.m_clockSource)),
      m_resources(std::make_unique<Resources>(m_roots.m_data)),
      m_saveFolder(std::make_unique<SaveFolder>(m_roots.m_persistent)),
      m_preferences(std::make_unique<Preferences>(m_roots.m_persistent / "prefs.json", *m_saveFolder)),
      m_registry(std::make_unique<ComponentRegistry>()), m_audio(std::make_unique<AudioMixer>()) {
    m_animation = std::make_unique<AnimationSystem>(*this);  // after the stage list they join
    m_physics = std::make_unique<Physics>(*this);
    m_previousCurrent = s_current;
    s_current = this;
}

World::~World() {
    // Scene first, then the persistent objects, each with their callbacks.
    while (!m_sceneRoots.empty()) DestroyNow(*m_sceneRoots.back());
    while (!m_persistentRoots.empty()) DestroyNow(*m_persistentRoots.back());
    // Only after the objects are gone, so that OnDestroyed callbacks can still find context
    // entries through FindCurrent; s_current also still names this world at that point.
    m_context.Clear();
    // Saved after the callbacks above, so preferences they changed are written too.
    m_preferences->Save();
    s_current = m_previousCurrent;
}

World* World::Current() { return s_current; }

// --- Objects

SceneObject* World::Place(std::unique_ptr<SceneObject> in_object, SceneObject* in_parent) {
    // The raw pointer is taken before ownership moves away and stays good, because only the
    // unique_ptr moves, not the object.
    SceneObject* object = in_object.get();
    if (in_parent != nullptr) {
        in_parent->AdoptChild(std::move(in_object));
    } else {
        m_sceneRoots.push_back(std::move(in_object));
    }
    // Below a parent that is not attached itself, the object stays unattached as well. Roots are
    // attached at once, after they are in their list.
    const bool attached = in_parent == nullptr || in_parent->m_attached;
    if (attached) object->Attach();
    return object;
}

SceneObject& World::CreateObject(std::string in_name, SceneObject* in_parent, bool in_rectTransform) {
    return *Place(std::make_unique<SceneObject>(*this, std::move(in_name), in_rectTransform), in_parent);
}

SceneObject* World::Instantiate(std::string_view in_templatePath, SceneObject* in_parent) {
    // Held until the build is finished, since InstantiateJson reads the template by reference.
    std::shared_ptr<JsonAsset> asset = m_resources->Load<JsonAsset>(in_templatePath);
    if (asset == nullptr) {
        Log::Error("World::Instantiate", "template '{}' not found in '{}'; nothing instantiated", in_templatePath,
                   m_roots.m_data.string());
        return nullptr;
    }
    return InstantiateJson(asset->m_json, in_templatePath, in_parent);
}

SceneObject* World::InstantiateJson(const nlohmann::ordered_json& in_template, std::string_view in_source,
                                    SceneObject* in_parent) {
    std::unique_ptr<SceneObject> object = TemplateBuilder(*this).Build(in_template, in_source);
    if (object == nullptr) return nullptr;
    // The copy is named like the template unless the template names its root.
    if (!in_template.contains("name")) {
        // "Prefabs/UI/UICurtain" gives "UICurtain"; a source without a slash is used whole. The
        // name is set before Place, so the object is attached under its final name.
        const std::size_t slash = in_source.rfind('/');
        object->SetName(std::string(slash == std::string_view::npos ? in_source : in_source.substr(slash + 1)));
    }
    const bool persistent = in_template.value("persistent", false);
    SceneObject* placed = Place(std::move(object), in_parent);
    // A persistent template does not stay under in_parent: MakePersistent moves it to the root and
    // logs a warning. The returned pointer remains valid through that move.
    if (persistent) MakePersistent(*placed);
    return placed;
}

void World::Destroy(SceneObject& in_object) {
    // The flag keeps an object from being queued twice, however often it is asked for in a frame.
    if (in_object.m_destroyPending) return;
    in_object.m_destroyPending = true;
    m_destroyQueue.push_back(in_object.GetHandle());
}

void World::Destroy(Component& in_component) {
    if (in_component.m_destroyPending) return;
    in_component.m_destroyPending = true;
    m_destroyQueue.push_back(in_component.GetHandle());
}

void World::MakePersistent(SceneObject& in_object) {
    if (in_object.m_persistent) return;
    if (in_object.GetParent() != nullptr) {
        Log::Warning("World::MakePersistent", "'{}' is not a root object; moved to the root to persist",
                     in_object.GetName());
        in_object.GetTransform().SetParent(nullptr, true);
    }
    // m_persistent is still false here, so the object has to be among the scene roots. RootListOf
    // and AdoptRoot choose the list by that flag, so the flag and the list must change together.
    auto slot = std::find_if(m_sceneRoots.begin(), m_sceneRoots.end(),
                             [&](const auto& in_owned) { return in_owned.get() == &in_object; });
    ENGINE_CHECK_OR_RETURN(slot != m_sceneRoots.end(), "World::MakePersistent");
    // Ownership is taken out before the erase, which would otherwise delete the object along with
    // its slot.
    std::unique_ptr<SceneObject> owned = std::move(*slot);
    m_sceneRoots.erase(slot);
    owned->m_persistent = true;
    m_persistentRoots.push_back(std::move(owned));
}

void World::AdoptRoot(std::unique_ptr<SceneObject> in_object) {
    (in_object->m_persistent ? m_persistentRoots : m_sceneRoots).push_back(std::move(in_object));
}

std::vector<std::unique_ptr<SceneObject>>& World::RootListOf(const SceneObject& in_object) {
    return in_object.m_persistent ? m_persistentRoots : m_sceneRoots;
}

SceneObject* World::FindObject(std::string_view in_name) const {
    SceneObject* found = nullptr;
    ForEachObject([&](const SceneObject& in_object) {
        // The visitor answers false on a match, which ends the whole walk. Inactive objects are
        // passed over together with everything below them.
        if (in_object.GetName() == in_name) found = const_cast<SceneObject*>(&in_object);
        return found == nullptr;
    }, false);
    return found;
}

// --- Destruction

void World::DestroyNow(SceneObject& in_object) {
    // Disable the whole subtree first, then tell every component, then delete.
    in_object.m_dying = true;
    in_object.RefreshHierarchy();
    // The components are gathered before any is told, so the callbacks run over a fixed list and
    // not over a tree they may be changing. Components that were never created get no OnDestroyed.
    std::vector<Component*> created;
    auto collect = [&created](const SceneObject& in_visited) {
        for (const std::unique_ptr<Component>& component : in_visited.m_components) {
            if (component->m_created) created.push_back(component.get());
        }
        return true;
    };
    // Inactive objects are included; otherwise the walk would stop at the first disabled object
    // and its components would miss OnDestroyed.
    VisitObject(in_object, collect, true);
    for (Component* component : created) ComponentCalls::Destroyed(*component);

    // Looked up after the callbacks, since these may have changed the list. Erasing the slot
    // deletes the object with its subtree, so in_object must not be used below.
    std::vector<std::unique_ptr<SceneObject>>& owner = in_object.OwnerList();
    auto slot = std::find_if(owner.begin(), owner.end(), [&](const auto& in_owned) { return in_owned.get() == &in_object; });
    if (slot != owner.end()) owner.erase(slot);
    NoteStructureChanged();
}

void World::DestroyNow(Component& in_component) {
    // Same order as for objects: take the component out of play, tell it, then delete it. The
    // owning object itself stays.
    in_component.m_dying = true;
    in_component.RefreshLive();
    if (in_component.m_created) ComponentCalls::Destroyed(in_component);
    std::vector<std::unique_ptr<Component>>& owner = in_component.GetObject().m_components;
    auto slot = std::find_if(owner.begin(), owner.end(), [&](const auto& in_owned) { return in_owned.get() == &in_component; });
    if (slot != owner.end()) owner.erase(slot);
    NoteStructureChanged();
}

void World::RunDestroys() {
    // OnDestroyed may ask for more destroys; they go in the same frame, within a bound.
    for (int round = 0; round < k_maximumDestroyRounds && !m_destroyQueue.empty(); ++round) {
        std::vector<Handle> queue;
        // Swapping leaves m_destroyQueue empty to collect what the callbacks of this round ask
        // for; those handles are handled in the next round, and the list being walked does not
        // change.
        queue.swap(m_destroyQueue);
        for (Handle handle : queue) {
            Object* target = Object::Resolve(handle);
            if (target == nullptr) continue;  // went with an ancestor
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                DestroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyNow(*component);
            }
        }
    }
}

// --- Scenes

void World::LoadScene(std::string in_name) { m_pendingScene = std::move(in_name); }

bool World::LoadSceneNow(std::string_view in_name) {
    const std::string path = "Scenes/" + std::string(in_name);
    // Kept alive for the whole function: objects points into this asset's JSON and is read again
    // when the new objects are placed.
    std::shared_ptr<JsonAsset> scene = m_resources->Load<JsonAsset>(path);
    const Json* objects = nullptr;
    if (scene != nullptr && scene->m_json.is_object()) {
        if (auto member = scene->m_json.find("objects"); member != scene->m_json.end()) objects = &*member;
    }
    if (objects == nullptr || !objects->is_array()) {
        Log::Error("World::LoadSceneNow", "scene '{}' not found or has no \"objects\" list; staying in '{}'", in_name,
                   m_sceneName);
        return false;
    }
    // Build everything before the old scene goes, so a broken scene leaves the old one running.
    std::vector<std::unique_ptr<SceneObject>> built;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        std::unique_ptr<SceneObject> object = TemplateBuilder(*this).Build((*objects)[i], path);
        if (object == nullptr) {
            Log::Error("World::LoadSceneNow", "scene '{}' has a broken object (objects[{}]); staying in '{}'", in_name,
                       i, m_sceneName);
            return false;
        }
        built.push_back(std::move(object));
    }
    while (!m_sceneRoots.empty()) DestroyNow(*m_sceneRoots.back());
    // Carries out destroys requested by the old scene's callbacks before anything of the new scene
    // is placed.
    RunDestroys();

    // Name, index and level time are set before the first Place, so code that runs while objects
    // are attached already sees the new scene.
    m_sceneName = std::string(in_name);
    m_sceneBuildIndex = SceneBuildIndex(*m_resources, in_name);
    m_clock.MarkLevelLoaded();
    std::vector<SceneObject*> placed;
    for (std::size_t i = 0; i < built.size(); ++i) {
        // built and objects run in parallel, as every entry was built or the load was given up, so
        // index i means the same object in both.
        const bool persistent = (*objects)[i].value("persistent", false);
        SceneObject* object = Place(std::move(built[i]), nullptr);
        if (persistent) MakePersistent(*object);
    }
    Log::Info("World::LoadSceneNow", "scene '{}' loaded", m_sceneName);
    return true;
}

void World::ApplySceneLoad() {
    if (m_pendingScene.empty()) return;
    // The request is taken out before loading. A LoadScene call made during the load is thus kept
    // for the next frame, and a failed load is not tried again.
    const std::string name = std::move(m_pendingScene);
    m_pendingScene.clear();
    LoadSceneNow(name);
}

// --- The frame

template <class Call> void World::DispatchObject(SceneObject& in_object, Call& in_call) {
    // An inactive object ends the descent, so its children are not reached either.
    if (!in_object.m_activeInHierarchy) return;
    // Indices, not iterators: a callback may add components or children.
    for (std::size_t i = 0; i < in_object.m_components.size(); ++i) {
        // The reference survives growth of the vector, which moves the unique_ptrs but not the
        // components.
        Component& component = *in_object.m_components[i];
        if (component.m_live && component.m_started) in_call(component);
    }
    for (std::size_t i = 0; i < in_object.m_children.size(); ++i) DispatchObject(*in_object.m_children[i], in_call);
}

template <class Call> void World::Dispatch(Call in_call) {
    for (std::size_t i = 0; i < m_persistentRoots.size(); ++i) DispatchObject(*m_persistentRoots[i], in_call);
    for (std::size_t i = 0; i < m_sceneRoots.size(); ++i) DispatchObject(*m_sceneRoots[i], in_call);
}

void World::QueueFirstFrame(Component& in_component) { m_firstFrameQueue.push_back(in_component.GetHandle()); }

void World::RunFirstFrames() {
    // Components that become live during this loop are started in it as well.
    for (std::size_t i = 0; i < m_firstFrameQueue.size(); ++i) {
        // The cast needs no check because QueueFirstFrame, which fills this queue, accepts only
        // components.
        auto* component = static_cast<Component*>(Object::Resolve(m_firstFrameQueue[i]));
        if (component == nullptr) continue;
        // Cleared even if the component is not live now, because its entry is about to leave the
        // queue.
        component->m_startQueued = false;
        if (!component->m_live || component->m_started) continue;
        // Set before the callback, so the component already counts as started while OnFirstFrame
        // runs.
        component->m_started = true;
        ComponentCalls::FirstFrame(*component);
    }
    m_firstFrameQueue.clear();
}

void World::RunStage(Stage in_stage) {
    // A handler may add or remove handlers (a skeleton made by another's callback): adds wait
    // in m_addedStageHandlers and removes leave a cleared id, so the running std::function and
    // the vector it lives in stay put until the stage is over.
    ++m_stageDepth;
    for (std::size_t i = 0; i < m_stageHandlers.size(); ++i) {
        if (m_stageHandlers[i].m_id != 0 && m_stageHandlers[i].m_stage == in_stage) m_stageHandlers[i].m_handler();
    }
    // A stage run from inside a handler leaves the tidying to the outermost one, whose loop is
    // still using the vector.
    if (--m_stageDepth > 0) return;
    std::erase_if(m_stageHandlers, [](const StageEntry& in_entry) { return in_entry.m_id == 0; });
    // A handler added during ANIMATE misses that stage but is in the list by RENDER of the same
    // frame.
    for (StageEntry& added : m_addedStageHandlers) m_stageHandlers.push_back(std::move(added));
    m_addedStageHandlers.clear();
}

void World::Frame() {
    RunStage(Stage::INPUT);
    const int fixedSteps = m_clock.BeginFrame();
    // Without a sound device, sources still advance by the real time this frame took.
    m_audio->AdvanceWithoutDevice(m_clock.GetUnscaledDeltaTime());
    // The count may be zero or more than one. Fixed steps come before RunFirstFrames, so a
    // component waiting to be started gets none of this frame's steps, while one that goes live
    // during a step is started right after them.
    for (int step = 0; step < fixedSteps; ++step) {
        m_clock.BeginFixedStep();
        Dispatch(&ComponentCalls::FixedStep);
        RunStage(Stage::FIXED_STEP);
        m_clock.EndFixedStep();
    }
    RunFirstFrames();
    Dispatch(&ComponentCalls::Frame);
    RunStage(Stage::ANIMATE);
    Dispatch(&ComponentCalls::LateFrame);
    RunDestroys();
    // After the destroys, so the old scene's pending ones are done first. Components of the new
    // scene get OnFirstFrame in the next frame at the earliest.
    ApplySceneLoad();
    RunStage(Stage::RENDER);
}

void World::SendAppPause(bool in_paused) {
    Dispatch([in_paused](Component& in_c) { ComponentCalls::Pause(in_c, in_paused); });
    // Only when pausing, and after the callbacks, so that values they store are written as well.
    if (in_paused) m_preferences->Save();
}

void World::SendAppFocus(bool in_focused) {
    Dispatch([in_focused](Component& in_c) { ComponentCalls::Focus(in_c, in_focused); });
}

void World::SendAppQuit() {
    if (m_quitSent) return;
    // Set before the dispatch, so a callback that calls SendAppQuit again returns at once.
    m_quitSent = true;
    Dispatch(&ComponentCalls::Quit);
    m_preferences->Save();
}

int World::AddStageHandler(Stage in_stage, StageHandler in_handler) {
    // Ids start at 1, which leaves 0 free to mark removed entries.
    const int id = m_nextStageId++;
    (m_stageDepth > 0 ? m_addedStageHandlers : m_stageHandlers).push_back({id, in_stage, std::move(in_handler)});
    return id;
}

void World::RemoveStageHandler(int in_id) {
    std::erase_if(m_addedStageHandlers, [in_id](const StageEntry& in_entry) { return in_entry.m_id == in_id; });
    if (m_stageDepth > 0) {
        // Erasing here could destroy the std::function that is running. With id 0 the entry is
        // skipped for the rest of the stage, and the outermost RunStage drops it.
        for (StageEntry& entry : m_stageHandlers) if (entry.m_id == in_id) entry.m_id = 0;
        return;
    }
    std::erase_if(m_stageHandlers, [in_id](const StageEntry& in_entry) { return in_entry.m_id == in_id; });
}

} // namespace engine
