// The packaged character filter templates, one case a row of the filter table: the row is
// offered (its template packaged, its lock known, not a locked generic one, and showing the
// row's icon), the template carries its filter class and analytics name, its references point
// at parts of the template, every sprite of its parts and its icon are in their atlases, and on
// an upright face every part lands on or round the head.

#include "camera/CameraInstall.h"
#include "camera/filters/FaceInfo.h"
#include "camera/filters/FaceRecognitionFiltersList.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterCharacterGimmicks.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/tests/TestFaces.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "progress/banks/LockBank.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace game {
namespace {

// One row of the table below. Rows are filled by position, so the order of the fields matters.
struct Case {
    const char* m_path;
    const char* m_analyticsName;
    // Holds an instance of Is<T>, so a row can name its expected class without the test knowing
    // the type.
    bool (*m_isClass)(const IFilter*);
    // The parts the filter class moves, which the template must name.
    std::function<std::vector<const engine::SceneObject*>(const engine::SceneObject&)> m_references;
};

// Cases read by their template path in test listings.
void PrintTo(const Case& in_case, std::ostream* out_stream) { *out_stream << in_case.m_path; }

// A null filter gives false, so the test's class assertion also stops a template without a filter
// before the pointer is used. A class derived from T passes too.
template <class T> bool Is(const IFilter* in_filter) { return dynamic_cast<const T*>(in_filter) != nullptr; }

// Keeps a null reference null, so the test can report it as a missing part instead of failing
// here.
template <class T> const engine::SceneObject* ObjectOf(const T* in_component) {
    return in_component != nullptr ? &in_component->GetObject() : nullptr;
}

// Uses the component without a null check, so it may run only after the row's class check has
// passed. A row that lists this function must therefore expect FilterFawnette.
std::vector<const engine::SceneObject*> WigglingParts(const engine::SceneObject& in_object) {
    const auto* filter = in_object.GetComponent<FilterFawnette>();
    return {filter->m_uniformContainer.Get(), filter->m_earLeft.Get(), filter->m_earRight.Get(), filter->m_feather.Get(),
            ObjectOf(filter->m_gemSparkle.Get())};
}

// Has the same precondition as WigglingParts, for FilterRavinia. The eyeLeft/eyeRight and
// leftEye/rightEye pairs are separate references, and a template must fill both.
std::vector<const engine::SceneObject*> CirclingParts(const engine::SceneObject& in_object) {
    const auto* filter = in_object.GetComponent<FilterRavinia>();
    return {filter->m_uniformContainer.Get(), filter->m_moon.Get(),          ObjectOf(filter->m_eyeLeft.Get()),
            ObjectOf(filter->m_eyeRight.Get()), ObjectOf(filter->m_leftEye.Get()), ObjectOf(filter->m_rightEye.Get())};
}

// The path must equal the PrefabPath of a filter list row, and its last part becomes the test's
// name, so that part must be unique. A nullptr in the last column makes an empty function, which
// skips the reference check.
const Case k_cases[] = {
    {"Filters/Character-Seamora", "Seamora", Is<FilterFawnette>, WigglingParts},
    {"Filters/Character-Coralind", "Coralind", Is<FilterRavinia>, CirclingParts},
    {"Filters/Character-Zenobe", "Zenobe", Is<FilterFawnette>, WigglingParts},
    {"Filters/Blinq", "Blinq", Is<FilterRavinia>, CirclingParts},
    {"Filters/Character-Lupetta", "Lupetta", Is<FilterFrostel>, nullptr},
    {"Filters/Gravlad", "Gravlad", Is<FilterMorvella>, nullptr},
    {"Filters/Character-Umbrine", "Umbrine", Is<FilterFawnette>, WigglingParts},
};

class FilterTemplateTests : public ::testing::TestWithParam<Case> {
protected:
    // The files are laid out first, then the component types registered, then the director
    // created, because each stage relies on the one before. A failed assertion here keeps the test
    // body from running, which is why this work is not in a constructor.
    void SetUp() override {
        const char* data = std::getenv("MAKEOVER_DATA_DIR");
        ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
        // The packaged files the templates, their art and the locks come from.
        namespace fs = std::filesystem;
        const fs::path to = m_world.GetBase() / "data";
        // Also creates the data folder itself, which the two copies below need as their parent.
        fs::create_directories(to / "UIAtlas");
        // Without the recursive option this copies the files directly in the folder but not those
        // in its subfolders. A template moved into a subfolder would not arrive here.
        fs::copy(fs::path(data) / "Filters", to / "Filters");
        fs::copy(fs::path(data) / "Metadata", to / "Metadata");
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(data) / "UIAtlas")) {
            const std::string name = entry.path().filename().string();
            // Only atlas files with these two prefixes are brought over. A template that takes a
            // sprite from another atlas would fail to find it here, even if the built data has it.
            if (entry.is_regular_file() && (name.starts_with("GUISelfie") || name.starts_with("SelfieFilters"))) {
                fs::copy_file(entry.path(), to / "UIAtlas" / name);
            }
        }
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("AudioSourcePrefab.json", R"({"name": "AudioSourcePrefab", "active": false, "components": [{"type": "AudioSource"}]})");
        // JSON names components by type string, so both registrations must come before an object
        // is built from the files above.
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        InstallCamera(m_world.GetWorld());
        // Called for its effect of bringing up the director; the step then gives it a frame before
        // the test asks for the locks.
        GlobalDirector::GetInstance();
        m_world.Step();
    }

    engine::testing::TestWorld m_world;
    // Capturing starts with the fixture, before SetUp, so the log check at the end of the test
    // covers the set-up as well.
    engine::ScopedLogCapture m_log;
};

TEST_P(FilterTemplateTests, IsOfferedLoadsWithItsArtAndDressesTheFace) {
    const Case& c = GetParam();
    const auto& rows = FaceRecognitionFiltersList::k_filterDescs;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const FilterDesc& in_row) { return in_row.PrefabPath == c.m_path; });
    // Fatal, as are the lock and object checks below, because the following lines read through
    // what was found.
    ASSERT_NE(row, rows.end());
    const LockBank& locks = LockBank::GetInstance();
    ASSERT_NE(locks.GetLockInfo(row->LockName), nullptr) << row->LockName;
    // Fails only when both hold: a generic lock that is open passes, and so does a closed lock of
    // another type.
    EXPECT_FALSE(locks.GetLockType(row->LockName) == LockBank::LockType::GENERIC && locks.IsLocked(row->LockName));
    EXPECT_EQ(locks.GetLockInfo(row->LockName)->ImageKey, row->ImageKey) << "the lock shows another icon";
    EXPECT_NE(engine::LoadSpriteReference("UIAtlas/GUISelfie:" + std::string(row->ImageKey)), nullptr) << row->ImageKey;

    engine::SceneObject* object = m_world->Instantiate(c.m_path);
    ASSERT_NE(object, nullptr);
    IFilter* filter = object->GetComponent<IFilter>();
    ASSERT_TRUE(c.m_isClass(filter));
    EXPECT_EQ(filter->GetAnalyticsTypeName(), c.m_analyticsName);
    if (c.m_references) {
        for (const engine::SceneObject* part : c.m_references(*object)) EXPECT_NE(part, nullptr) << "a reference finds no part";
    }
    const std::vector<engine::SpriteRenderer*> sprites = object->GetComponentsInChildren<engine::SpriteRenderer>(true);
    EXPECT_GE(sprites.size(), 5u) << "a look of its own, not a tint";
    for (const engine::SpriteRenderer* part : sprites) {
        EXPECT_NE(part->GetSprite(), nullptr) << part->GetObject().GetName();
    }

    // An upright face: every part within a face size of its centre.
    filter->Initialize();
    // Follows the order a filter lives through: initialise, activate, render, then deactivate and
    // kill. The positions below are read after the render, which places the parts.
    filter->Activate();
    FaceMesh mesh;
    testing::MeshOf(mesh, 1);
    filter->Render(mesh, glm::mat4(1.0f));
    const FaceInfo face = FaceInfo::FromMesh(mesh);
    // The limit is 1.2 times the larger side, so a face of 10 x 10 allows parts up to 12 from its
    // centre. Depth is left out of the distance, so parts may be layered in z freely.
    const float reach = 1.2f * std::max(face.width, face.height);
    const std::vector<FilterAttachment*> parts = object->GetComponentsInChildren<FilterAttachment>(true);
    EXPECT_GE(parts.size(), 4u);
    for (const FilterAttachment* part : parts) {
        const glm::vec3 at = part->GetTransform().GetPosition();
        EXPECT_LT(glm::distance(glm::vec2(at), face.centre), reach) << part->GetObject().GetName();
    }
    filter->Deactivate();
    filter->Kill();
    // Checked last so that it also catches sprites the filter asks for while it is activated or
    // rendered, beyond those its renderers held at the start.
    EXPECT_FALSE(m_log.Contains("LoadSpriteReference", engine::LogLevel::WARNING)) << m_log.GetText();
}

// Test names may not contain a hyphen, so "Filters/Character-Seamora" is listed as
// "CharacterSeamora" and "Filters/Blinq" as "Blinq".
INSTANTIATE_TEST_SUITE_P(Rows, FilterTemplateTests, ::testing::ValuesIn(k_cases), [](const auto& in_info) {
    std::string name = std::filesystem::path(in_info.param.m_path).filename().string();
    std::erase(name, '-');
    return name;
});

} // namespace
} // namespace game
