// Object templates and scenes, over every engine and framework component type. A JSON array,
// or an object with an "objects" member, is loaded as a scene (its objects are placed and run
// one frame); anything else is built as a template. Two packaged templates let inputs nest
// ("Prefabs/Leaf", "Prefabs/Pair").

#include "FuzzSupport.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/serial/TemplateBuilder.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"

#include <fstream>

namespace {

class Target {
public:
    Target() {
        fuzz::SilenceLog();
        game::RegisterFrameworkComponents(m_test->GetComponentRegistry());
        m_test.WriteData("Prefabs/Leaf.json", R"({"name": "Leaf", "rect": true, "components": [{"type": "Image"}]})");
        m_test.WriteData("Prefabs/Pair.json",
                         R"({"children": [{"template": "Prefabs/Leaf"}, {"template": "Prefabs/Leaf", "name": "B"}]})");
        m_test.WriteData("Scenes/Empty.json", R"({"objects": []})");
        m_test.WriteData("Scenes/Fuzz.json", R"({"objects": []})");
    }

    void Template(const engine::Json& in_json) { engine::TemplateBuilder(m_test.GetWorld()).Build(in_json, "Fuzz"); }

    // Rewritten in place (no re-index), then loaded; the next input starts from an empty scene.
    void Scene(std::string_view in_text) {
        std::ofstream(m_test.GetBase() / "data/Scenes/Fuzz.json", std::ios::binary | std::ios::trunc) << in_text;
        m_test->GetResources().Unload<engine::JsonAsset>("Scenes/Fuzz");
        if (!m_test->LoadSceneNow("Fuzz")) return;
        for (const std::unique_ptr<engine::SceneObject>& root : m_test->GetPersistentRoots()) m_test->Destroy(*root);
        m_test.Step();
        m_test->LoadSceneNow("Empty");
    }

private:
    engine::testing::TestWorld m_test;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, std::size_t in_size) {
    static Target s_target;  // for the whole run; its folder goes at exit
    const std::string_view text = fuzz::AsText(in_data, in_size);
    const engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;
    if (json.is_array() || (json.is_object() && json.contains("objects"))) {
        s_target.Scene(text);
    } else {
        s_target.Template(json);
    }
    return 0;
}
