// Whole-file reads, atomic writes, kept-aside copies and the save folder of one run.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/SaveFolder.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/stat.h>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A path whose reads fail with an I/O error even for root: this process's own memory file
// read at offset 0, which is never mapped.
void MakeUnreadable(const fs::path& in_path) { fs::create_symlink("/proc/self/mem", in_path); }

// A file of exactly the limit is accepted and one byte more is refused. Each other kind of entry
// must give its own status, so that callers can tell a missing file from one that exists but
// cannot be read.
TEST(FilesTests, ReadsRegularFilesOnlyWithinTheLimit) {
    TestWorld test;
    const fs::path base = test.GetBase();
    ASSERT_TRUE(Files::WriteAtomic(base / "eight", std::string_view("12345678")));
    ASSERT_TRUE(Files::WriteAtomic(base / "nine", std::string_view("123456789")));
    fs::create_directories(base / "folder");
    // Opening a pipe for reading normally blocks until a writer appears. The reader therefore has
    // to recognise it by its type, or this test would hang.
    ASSERT_EQ(::mkfifo((base / "pipe").c_str(), 0600), 0);
    MakeUnreadable(base / "unreadable");

    struct Case { const char* m_name; Files::ReadStatus m_status; };
    // A path that continues below a regular file, "eight/below", counts as missing, just like a
    // plain absent name.
    const Case k_cases[] = {
        {"eight", Files::ReadStatus::OK},          {"nine", Files::ReadStatus::TOO_LARGE},
        {"absent", Files::ReadStatus::MISSING},    {"eight/below", Files::ReadStatus::MISSING},
        {"folder", Files::ReadStatus::NOT_A_FILE}, {"pipe", Files::ReadStatus::NOT_A_FILE},
        {"unreadable", Files::ReadStatus::FAILED},
    };
    for (const Case& c : k_cases) {
        const Files::ReadResult read = Files::Read(base / c.m_name, 8);
        EXPECT_EQ(read.m_status, c.m_status) << c.m_name << ": " << read.m_error;
        // No partial content is handed out: the bytes are empty for every status but OK, even for
        // the file that is one byte too long.
        EXPECT_EQ(read.m_bytes.size(), c.m_status == Files::ReadStatus::OK ? 8u : 0u) << c.m_name;
        // A missing file carries no error text, because absence is an ordinary answer. The other
        // failures must explain themselves.
        EXPECT_EQ(read.m_error.empty(), c.m_status == Files::ReadStatus::OK || c.m_status == Files::ReadStatus::MISSING)
            << c.m_name;
    }

    // The whole-file readers answer nothing with a clear line instead of sizing a folder.
    ScopedLogCapture log;
    EXPECT_FALSE(Files::ReadText(base / "folder"));
    EXPECT_TRUE(log.Contains("a folder, not a file", LogLevel::ERROR));
    EXPECT_EQ(InputScript::Load(base / "folder"), nullptr);
    EXPECT_TRUE(log.Contains("no input is replayed", LogLevel::ERROR));
    EXPECT_FALSE(Files::ReadBytes(base / "unreadable"));
    EXPECT_TRUE(log.Contains("Input/output error", LogLevel::ERROR));
}

TEST(FilesTests, KeepAsideKeepsEarlierCopiesAndDropsTheOldest) {
    TestWorld test;
    const fs::path file = test.GetBase() / "Game.json";
    ScopedLogCapture log;
    // Each round moves the earlier copies one place on before the new one takes ".bad". By the
    // fourth round "third" is in ".bad.1", "second" in ".bad.2", and "first" has fallen off the
    // end.
    for (const char* content : {"first", "second", "third", "fourth"}) {
        ASSERT_TRUE(Files::WriteAtomic(file, std::string_view(content)));
        // The newest copy gets the plain ".bad" name each time, and the returned path names it. An
        // empty path means that nothing was moved.
        EXPECT_EQ(Files::KeepAside(file), fs::path(file.string() + ".bad")) << content;
        EXPECT_FALSE(fs::exists(file)) << content;
    }
    EXPECT_EQ(Files::ReadText(file.string() + ".bad"), "fourth");
    EXPECT_EQ(Files::ReadText(file.string() + ".bad.1"), "third");
    EXPECT_EQ(Files::ReadText(file.string() + ".bad.2"), "second");
    EXPECT_FALSE(fs::exists(file.string() + ".bad.3"));
    EXPECT_TRUE(Files::KeepAside(file).empty());  // nothing to keep

    // A copy that cannot be moved on stops the whole step: the file stays where it was.
    fs::remove(file.string() + ".bad.2");
    // A folder with something in it cannot be replaced by renaming a file onto it, so ".bad.1" has
    // nowhere to go. The plain file of that name had to be removed first, or the folder could not
    // be created.
    fs::create_directories(file.string() + ".bad.2/full");
    ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("fifth")));
    EXPECT_TRUE(Files::KeepAside(file).empty());
    EXPECT_EQ(Files::ReadText(file), "fifth");
    // The newest earlier copy has not moved either, so a failed attempt costs neither the file nor
    // this copy.
    EXPECT_EQ(Files::ReadText(file.string() + ".bad"), "fourth");
    EXPECT_TRUE(log.Contains("not kept aside", LogLevel::ERROR));
}

TEST(FilesTests, ConcurrentWritersNeverTearAFile) {
    TestWorld test;
    const fs::path file = test.GetBase() / "Game.json";
    constexpr std::size_t k_size = 256 * 1024;
    constexpr int k_writers = 4;
    // The file exists at full size before any thread starts, so a reader that finds it missing or
    // short has caught a faulty replacement and not a late start.
    ASSERT_TRUE(Files::WriteAtomic(file, std::string(k_size, 'a')));
    std::atomic<int> running = k_writers;
    std::vector<std::thread> writers;
    for (int w = 0; w < k_writers; ++w) {
        // w is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference, which holds because the threads are joined before those variables
        // go out of scope.
        writers.emplace_back([&, w] {
            // Each writer fills the file with its own single letter, 'a' to 'd', so a mix of two
            // writes shows as two different letters in one read.
            const std::string content(k_size, static_cast<char>('a' + w));
            for (int round = 0; round < 20; ++round) Files::WriteAtomic(file, content);
            --running;
        });
    }
    int torn = 0;
    // The main thread reads for as long as a writer is still at work. Each writer lowers the count
    // once, after its 20 rounds.
    while (running > 0) {
        const std::optional<std::string> read = Files::ReadText(file);
        // The order of the tests matters: the content is touched only once the read has succeeded,
        // and front() only once the size is known to be k_size and therefore not zero.
        if (!read || read->size() != k_size || read->find_first_not_of(read->front()) != std::string::npos) ++torn;
    }
    // Joined before the folder is searched, so that no writer is still using a temporary file, and
    // because destroying a joinable thread ends the program.
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(torn, 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(test.GetBase())) {
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
}

TEST(SaveFolderTests, ASecondGameOnOneFolderSavesNothing) {
    TestWorld first;
    const Roots roots = first->GetRoots();
    ScopedLogCapture log;
    {
        // A second world on the same roots, while the first still holds the save folder. The inner
        // scope ends it before the first is checked again, so its teardown is covered too.
        World second(WorldSettings{roots, nullptr});
        EXPECT_TRUE(log.Contains("another game is running", LogLevel::ERROR));
        EXPECT_FALSE(second.GetSaveFolder().IsHeld());
        EXPECT_FALSE(second.GetSaveFolder().MayChange(roots.m_persistent / "ShriekSaveData" / "Game.json"));
        // The refusal covers the persistent folder only. Files in the cache may still be changed
        // without holding it.
        EXPECT_TRUE(second.GetSaveFolder().MayChange(roots.m_cache / "thumb.png"));
        second.GetPreferences().SetInt("x", 2);
        EXPECT_FALSE(second.GetPreferences().Save());
    }
    // Neither the refused save nor the teardown of the second world may have written the file.
    EXPECT_FALSE(fs::exists(roots.m_persistent / "prefs.json"));
    EXPECT_TRUE(first->GetSaveFolder().IsHeld());
    first->GetPreferences().SetInt("x", 1);
    EXPECT_TRUE(first->GetPreferences().Save());
    // A restart releases the folder before the next run takes it.
    first.Restart();
    EXPECT_TRUE(first->GetSaveFolder().IsHeld());
    EXPECT_EQ(first->GetPreferences().GetInt("x"), 1);
}

TEST(SaveFolderTests, LeftoverTemporariesAreRemovedAtStart) {
    TestWorld test;
    const fs::path folder = test->GetRoots().m_persistent / "ShriekSaveData";
    ASSERT_TRUE(Files::WriteAtomic(folder / "Game.json", std::string_view("{}")));
    ASSERT_TRUE(Files::WriteAtomic(folder / "Game.json.4242.7.tmp.part", std::string_view("{\"torn")));
    // Leaves cut-off text under a name ending in ".tmp", as an interrupted write would. The
    // restart has to remove it without touching the complete Game.json beside it.
    fs::rename(folder / "Game.json.4242.7.tmp.part", folder / "Game.json.4242.7.tmp");
    test.Restart();
    EXPECT_FALSE(fs::exists(folder / "Game.json.4242.7.tmp"));
    EXPECT_EQ(Files::ReadText(folder / "Game.json"), "{}");
}

TEST(PreferencesTests, UnreadableFileIsLeftAsItIsAndNotSaved) {
    struct Case { const char* m_name; void (*m_make)(const fs::path&); const char* m_logged; };
    const Case k_cases[] = {
        {"a folder", [](const fs::path& in_file) { fs::create_directories(in_file / "inside"); }, "a folder, not a file"},
        {"an I/O error", MakeUnreadable, "Input/output error"},
    };
    for (const Case& c : k_cases) {
        TestWorld test;
        const fs::path file = test->GetRoots().m_persistent / "prefs.json";
        // Made while the first run is up. That run has already loaded its preferences, so the
        // restart is what meets the bad entry.
        c.m_make(file);
        // symlink_status does not follow links, so the second row records a symlink and not the
        // type of its target. The comparison at the end would then notice a link replaced by a
        // regular file.
        const fs::file_type made = fs::symlink_status(file).type();
        ScopedLogCapture log;
        test.Restart();
        EXPECT_TRUE(log.Contains(c.m_logged, LogLevel::ERROR)) << c.m_name;
        EXPECT_TRUE(log.Contains("not saved this run", LogLevel::ERROR)) << c.m_name;
        test->GetPreferences().SetInt("x", 1);
        // What is on disk could not be read, so it may still hold settings. Save must fail instead
        // of replacing it.
        EXPECT_FALSE(test->GetPreferences().Save()) << c.m_name;
        // A further restart covers the end of that run as well: shutting down must not write what
        // Save refused to write.
        test.Restart();
        EXPECT_EQ(fs::symlink_status(file).type(), made) << c.m_name;
        // Unlike a file that reads but does not parse, an unreadable one is not moved to ".bad".
        EXPECT_FALSE(fs::exists(file.string() + ".bad")) << c.m_name;
    }
}

TEST(PreferencesTests, DamagedFileThatCannotBeKeptAsideIsNotSavedOver) {
    TestWorld test;
    const fs::path file = test->GetRoots().m_persistent / "prefs.json";
    ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("{damaged")));
    ASSERT_TRUE(Files::WriteAtomic(file.string() + ".bad", std::string_view("old")));
    ASSERT_TRUE(Files::WriteAtomic(file.string() + ".bad.1", std::string_view("older")));
    // With all three places taken and the last one a folder that is not empty, no copy can move on
    // and the damaged file cannot be put aside.
    fs::create_directories(file.string() + ".bad.2/full");
    ScopedLogCapture log;
    test.Restart();
    EXPECT_TRUE(log.Contains("could not be kept aside", LogLevel::ERROR));
    test->GetPreferences().SetInt("x", 1);
    EXPECT_FALSE(test->GetPreferences().Save());
    // The damaged text is still the only copy, so it must survive both the restart and the refused
    // save.
    EXPECT_EQ(Files::ReadText(file), "{damaged");
}

} // namespace
} // namespace engine::testing
