// The packaged templates of the selfie list's character rows: each row is offered with an icon
// and a lock that shows that icon, its template loads as its filter class with every part's
// sprite found in the filter atlas, its references point at parts of the template, and shown on
// a face every part is drawn round it.

#include "camera/filters/FaceRecognitionFiltersList.h"
#include "camera/filters/FaceRecognitionFilterButton.h"
#include "camera/filters/FaceInfo.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/tests/TestFaces.h"
#include "camera/filters/FilterCharacterGimmicks.h"
#include "camera/CameraInstall.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;

fs::path PackagedRoot() {
    const char* root = std::getenv("MAKEOVER_DATA_DIR");
    return root != nullptr ? fs::path(root) : fs::path("data");
}

std::string ReadPackaged(const fs::path& in_relativePath) {
    std::ifstream file(PackagedRoot() / in_relativePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The atlas text and its pages.
void CopyAtlas(engine::testing::TestWorld& io_world, const std::string& in_name) {
    io_world.WriteData("UIAtlas/" + in_name + ".atlas", ReadPackaged("UIAtlas/" + in_name + ".atlas"));
    for (const fs::directory_entry& entry : fs::directory_iterator(PackagedRoot() / "UIAtlas")) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".png" && (file == in_name + ".png" || file.starts_with(in_name + "_"))) {
            io_world.WriteData("UIAtlas/" + file, ReadPackaged(fs::path("UIAtlas") / file));
        }
    }
}

const FilterDesc* FindRow(std::string_view in_prefab) {
    const auto& rows = FaceRecognitionFiltersList::k_filterDescs;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const FilterDesc& in_row) { return in_row.PrefabPath == in_prefab; });
    return row != rows.end() ? &*row : nullptr;
}

struct Case {
    const char* m_prefab;
    const char* m_icon;
    std::function<bool(engine::SceneObject&)> m_isItsClass;
    std::function<std::vector<engine::SceneObject*>(engine::SceneObject&)> m_references;
};

template <class T> bool Has(engine::SceneObject& in_object) { return in_object.GetComponent<T>() != nullptr; }

std::vector<engine::SceneObject*> WigglingParts(engine::SceneObject& in_object) {
    const auto* filter = in_object.GetComponent<FilterFawnette>();
    return {filter->m_uniformContainer.Get(), filter->m_earLeft.Get(), filter->m_earRight.Get(), filter->m_feather.Get(),
            filter->m_gemSparkle.Get() != nullptr ? &filter->m_gemSparkle->GetObject() : nullptr};
}

std::vector<engine::SceneObject*> CirclingParts(engine::SceneObject& in_object) {
    const auto* filter = in_object.GetComponent<FilterRavinia>();
    return {filter->m_uniformContainer.Get(), filter->m_moon.Get(),
            filter->m_eyeLeft.Get() != nullptr ? &filter->m_eyeLeft->GetObject() : nullptr,
            filter->m_eyeRight.Get() != nullptr ? &filter->m_eyeRight->GetObject() : nullptr,
            filter->m_leftEye.Get() != nullptr ? &filter->m_leftEye->GetObject() : nullptr,
            filter->m_rightEye.Get() != nullptr ? &filter->m_rightEye->GetObject() : nullptr};
}

TEST(FilterTemplateTests, CharacterRowsAreOfferedAndTheirTemplatesLoadWithAllTheirArt) {
    const std::vector<Case> cases = {
        {"Filters/Character-Zenobe", "WinkletZenobe", Has<FilterFawnette>, WigglingParts},
        {"Filters/Blinq", "WinkletVoltage", Has<FilterRavinia>, CirclingParts},
        {"Filters/Character-Seamora", "WinkletSeamora", Has<FilterFawnette>, WigglingParts},
        {"Filters/Character-Coralind", "WinkletCoralind", Has<FilterRavinia>, CirclingParts},
    };
    engine::testing::TestWorld world;
    world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    world.WriteData("AudioSourcePrefab.json", R"({"name": "AudioSourcePrefab", "active": false, "components": [{"type": "AudioSource"}]})");
    RegisterFrameworkComponents(world->GetComponentRegistry());
    InstallCamera(world.GetWorld());
    CopyAtlas(world, "SelfieFilters");
    CopyAtlas(world, "GUISelfie");
    const nlohmann::json locks = nlohmann::json::parse(ReadPackaged("Metadata/Locks.json"), nullptr, false);
    ASSERT_TRUE(locks.is_array());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_prefab);
        const FilterDesc* row = FindRow(c.m_prefab);
        ASSERT_NE(row, nullptr) << "not a row of the list";
        EXPECT_EQ(row->ImageKey, c.m_icon);
        // The button's icon, and the lock showing the same one.
        world.WriteData("Icon.json", std::string(R"({"components": [{"type": "SpriteRenderer", "m_sprite": "UIAtlas/GUISelfie:)") +
                                         c.m_icon + R"("}]})");
        engine::SceneObject* icon = world->Instantiate("Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon->GetComponent<engine::SpriteRenderer>()->GetSprite(), nullptr) << "no icon " << c.m_icon;
        const auto lock = std::find_if(locks.begin(), locks.end(), [&](const nlohmann::json& in_lock) {
            return in_lock.value("Name", "") == row->LockName;
        });
        ASSERT_NE(lock, locks.end()) << "no lock " << row->LockName;
        EXPECT_EQ(lock->value("ImageKey", ""), c.m_icon);

        const std::string relative = std::string(c.m_prefab) + ".json";
        const std::string text = ReadPackaged(relative);
        ASSERT_FALSE(text.empty()) << "not packaged";
        world.WriteData(relative, text);
        engine::SceneObject* filter = world->Instantiate(c.m_prefab);
        ASSERT_NE(filter, nullptr);
        ASSERT_TRUE(c.m_isItsClass(*filter));
        EXPECT_FALSE(filter->GetComponent<IFilter>()->m_analyticsTypeName.empty());
        for (engine::SceneObject* part : c.m_references(*filter)) EXPECT_NE(part, nullptr) << "a reference finds no part";
        std::vector<engine::SpriteRenderer*> sprites;
        filter->GetComponentsInChildren(sprites, true);
        EXPECT_GE(sprites.size(), 5u) << "a look of its own, not a tint";
        // Shown on a face, every part is drawn round it.
        IFilter* shown = filter->GetComponent<IFilter>();
        shown->Initialize();
        shown->Activate();
        FaceMesh mesh;
        for (int frame = 1; frame <= 3; ++frame) {
            world.Step();
            testing::MeshOf(mesh, frame);
            shown->Render(mesh, glm::mat4(1.0f));
        }
        const FaceInfo face = FaceInfo::FromMesh(mesh);
        for (const engine::SpriteRenderer* sprite : sprites) {
            const std::string name = sprite->GetObject().GetName();
            EXPECT_NE(sprite->GetSprite(), nullptr) << "'" << name << "' has no sprite";
            EXPECT_TRUE(sprite->GetObject().IsActiveInHierarchy()) << "'" << name << "' is hidden";
            const glm::vec3 at = sprite->GetTransform().GetPosition();
            EXPECT_LT(glm::length(glm::vec2(at) - face.centre), 1.2f * face.height) << "'" << name << "' is far from the face";
        }
        shown->Deactivate();
        shown->Kill();
        world->Destroy(*filter);
        world->Destroy(*icon);
    }
}

} // namespace
} // namespace game
