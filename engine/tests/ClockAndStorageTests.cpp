/*
 * Checks the clock, preferences, file helpers, resource lookup and command-line settings through
 * their public calls. The clock test runs on a hand-stepped time source, while most of the storage
 * tests build a TestWorld, put files under its folders and then restart it or query it. The
 * restart matters where a test is about loading, because the checks after it see what the next run
 * read from disk. Expected complaints are caught by a ScopedLogCapture that is opened before the
 * call that logs them.
 */
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/system/Application.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

TEST(ClockTests, InjectedSourceDrivesEveryClock) {
    auto source = std::make_unique<ManualClockSource>(0.25);
    // The reference is taken before the move because source is null afterwards. The object itself
    // stays where it is, so manual remains valid while the clock owns it.
    ManualClockSource& manual = *source;
    Clock clock(std::move(source));
    clock.BeginFrame();
    EXPECT_EQ(clock.GetDeltaTime(), 0.0f);
    manual.Step();
    // Set before BeginFrame so that the scale already applies to the frame that takes in the 0.25
    // s step.
    clock.SetTimeScale(0.5f);
    const int steps = clock.BeginFrame();
    EXPECT_FLOAT_EQ(clock.GetUnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(clock.GetDeltaTime(), 0.05f);  // capped at 0.1, then scaled
    // The frame brings 0.05 s of game time, which holds two fixed steps of 0.02 s and leaves 0.01
    // s over.
    EXPECT_EQ(steps, 2);
    EXPECT_FLOAT_EQ(clock.GetUnscaledTime(), 0.25f);
    EXPECT_FLOAT_EQ(clock.GetTime(), 0.05f);
    EXPECT_FLOAT_EQ(clock.GetRealtimeSinceStartup(), 0.25f);
    EXPECT_EQ(clock.GetFrameCount(), 2);
    // Between BeginFixedStep and EndFixedStep the delta reads as the fixed step, 0.02, instead of
    // the frame's 0.05, so code run in a fixed step needs no second getter.
    clock.BeginFixedStep();
    EXPECT_FLOAT_EQ(clock.GetDeltaTime(), 0.02f);
    clock.EndFixedStep();
    clock.MarkLevelLoaded();
    manual.Step();
    clock.BeginFrame();
    // The level was marked at game time 0.05. The next 0.25 s step is again capped to 0.1 and
    // halved, so game time reaches 0.10 and the difference is 0.05.
    EXPECT_FLOAT_EQ(clock.GetTimeSinceLevelLoad(), 0.05f);
}

TEST(PreferencesTests, RoundTripAndKinds) {
    TestWorld test;
    Preferences& prefs = test->GetPreferences();
    prefs.SetInt("TotalPlayTimeMins", 42);
    prefs.SetFloat("Volume", 0.5f);
    prefs.SetString("Name", "Mia");
    EXPECT_TRUE(prefs.Save());
    test.Restart();
    // Fetched again after the restart, so the values below come from the new run's preferences and
    // not through the earlier reference.
    Preferences& reloaded = test->GetPreferences();
    EXPECT_EQ(reloaded.GetInt("TotalPlayTimeMins"), 42);
    EXPECT_FLOAT_EQ(reloaded.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(reloaded.GetString("Name"), "Mia");
    EXPECT_EQ(reloaded.GetInt("Name", 7), 7);  // wrong kind answers the default
    EXPECT_TRUE(reloaded.HasKey("Volume"));
    reloaded.DeleteKey("Volume");
    EXPECT_FALSE(reloaded.HasKey("Volume"));
}

TEST(PreferencesTests, DamagedFileIsKeptAside) {
    TestWorld test;
    const std::filesystem::path file = test->GetRoots().m_persistent / "prefs.json";
    // Written while the first run is already up, so this text is met only when the restart loads
    // the preferences.
    ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("{not json")));
    ScopedLogCapture log;
    test.Restart();
    // A file that does not parse leaves no values behind, so the lookup falls back to the caller's
    // default of 3.
    EXPECT_EQ(test->GetPreferences().GetInt("x", 3), 3);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    EXPECT_TRUE(log.Contains("does not parse", LogLevel::WARNING));
}

TEST(FilesTests, SafeRelativePaths) {
    struct Case { const char* m_path; bool m_ok; };
    // A path may not climb above its base: "a/../../b" enters a, returns to the base and then
    // leaves it. Absolute and empty paths are refused too, while a "." part is harmless and
    // passes.
    const Case k_cases[] = {{"saves/a.json", true}, {"a", true},        {"../a.json", false}, {"/etc/a", false},
                            {"a/../../b", false},   {"", false},        {"a/./b", true}};
    for (const Case& c : k_cases) EXPECT_EQ(Files::IsSafeRelativePath(c.m_path), c.m_ok) << c.m_path;
    // The length is given explicitly because a plain C string would end at the null character and
    // be judged as "a". This is also why the case cannot sit in the table above.
    EXPECT_FALSE(Files::IsSafeRelativePath(std::string_view("a\0b", 3)));
}

TEST(FilesTests, FailedWriteLeavesTheOldFile) {
    TestWorld test;
    const std::filesystem::path file = test.GetBase() / "save.json";
    ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("old")));
    ScopedLogCapture log;
    // The failure is armed for one write only. The first write of "new" fails and keeps "old", and
    // the same call repeated below goes through.
    Files::FailNextWriteForTesting();
    EXPECT_FALSE(Files::WriteAtomic(file, std::string_view("new")));
    EXPECT_EQ(Files::ReadText(file), "old");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    EXPECT_TRUE(Files::WriteAtomic(file, std::string_view("new")));
    EXPECT_EQ(Files::ReadText(file), "new");
}

TEST(ResourcesTests, LookupByPathWithoutExtension) {
    TestWorld test;
    test.WriteData("Metadata/Locks.json", R"({"a": 1})");
    test.WriteData("Text/Note.txt", "hello");
    test.WriteData("Bad/Broken.json", "{");
    Resources& resources = test->GetResources();
    ASSERT_NE(resources.Load<JsonAsset>("Metadata/Locks"), nullptr);
    EXPECT_EQ(resources.Load<JsonAsset>("Metadata/Locks")->m_json["a"], 1);
    EXPECT_EQ(resources.Load<TextAsset>("Text/Note")->m_text, "hello");
    EXPECT_EQ(resources.Load<JsonAsset>("Text/Note"), nullptr);  // not JSON by extension
    ScopedLogCapture log;
    EXPECT_EQ(resources.Load<JsonAsset>("Bad/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("not valid JSON", LogLevel::ERROR));
    // List answers names in the form that Load takes: folder included, extension dropped.
    EXPECT_EQ(resources.List("Metadata"), (std::vector<std::string>{"Metadata/Locks"}));
}

TEST(ArgumentsTests, FlagsAndErrors) {
    struct Case { std::vector<const char*> m_args; bool m_ok; };
    // The first entry stands for the program name. The refused rows cover a flag without its
    // value, a negative count, text that is no number, "nan" and "inf", which common float parsers
    // accept, a size that is too small and an unknown flag.
    const Case k_cases[] = {
        {{"makeover", "--headless", "--frames", "120", "--fixed-dt", "0.0166"}, true},
        {{"makeover", "--frames"}, false},
        {{"makeover", "--frames", "-3"}, false},
        {{"makeover", "--fixed-dt", "zero"}, false},
        {{"makeover", "--fixed-dt", "nan"}, false},
        {{"makeover", "--fixed-dt", "inf"}, false},
        {{"makeover", "--size", "800x600"}, true},
        {{"makeover", "--size", "8x6"}, false},
        {{"makeover", "--wat"}, false},
    };
    for (const Case& c : k_cases) {
        // Fresh settings for each row, so that nothing set by an earlier row can carry over.
        AppSettings settings;
        std::string error;
        EXPECT_EQ(ParseArguments(static_cast<int>(c.m_args.size()), c.m_args.data(), settings, error), c.m_ok)
            << c.m_args.back() << " " << error;
    }
    AppSettings settings;
    std::string error;
    const char* args[] = {"makeover", "--headless", "--frames", "120", "--data", "/tmp/d"};
    ASSERT_TRUE(ParseArguments(6, args, settings, error));
    EXPECT_TRUE(settings.m_headless);
    EXPECT_EQ(settings.m_frames, 120);
    EXPECT_EQ(settings.m_dataDir, "/tmp/d");
}

TEST(ArgumentsTests, BootSceneFromSettings) {
    struct Case { const char* m_settings; const char* m_scene; bool m_logged; };
    // Only a string value names a scene. A value of the wrong kind gives an empty name and an
    // error, while a missing key or a top level that is not an object gives an empty name
    // silently.
    const Case k_cases[] = {
        {R"({"bootScene": "Salon"})", "Salon", false},
        {R"({"bootScene": 5})", "", true},
        {R"(["Salon"])", "", false},
        {R"({})", "", false},
    };
    for (const Case& c : k_cases) {
        TestWorld test;
        test.WriteData("EngineSettings.json", c.m_settings);
        ScopedLogCapture log;
        EXPECT_EQ(GetBootScene(AppSettings{}, test->GetResources()), c.m_scene) << c.m_settings;
        EXPECT_EQ(log.Contains("'bootScene' must be a scene name", LogLevel::ERROR), c.m_logged) << log.GetText();
    }
    TestWorld test;
    AppSettings named;
    // A scene named in the settings is answered directly, here in a world for which the test wrote
    // no EngineSettings.json.
    named.m_bootScene = "Lobby";
    EXPECT_EQ(GetBootScene(named, test->GetResources()), "Lobby");
}

} // namespace
} // namespace engine::testing
