// Files, the enciphered container and JSON records: what the save files of the game rely on.

#include "framework/data/EncryptionUtils.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/RuntimeFileUtils.h"

#include "SaveSecrets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace game::tests {
// JSON holds these by name, not by number, so text such as PURPLE that names no value makes the
// whole record unreadable.
enum class Colour { NONE = -1, RED, GREEN, COUNT };

// A record with one member of each kind the save files need: integers, an enum, a map and a list.
// Its defaults matter, because members absent from the JSON keep them.
struct SampleRecord {
    // Written as the value of "__type" when type hints are asked for, and compared with it on
    // reading.
    static constexpr std::string_view k_jsonTypeName = "SampleRecord";
    // Not zero, so that a default that was kept can be told from a value that was merely zeroed.
    int m_count = 7;
    int64_t m_big = 0;
    Colour m_colour = Colour::NONE;
    std::map<std::string, int> m_amounts;
    std::vector<std::string> m_names;
    // The order of these calls is the order of the members in the JSON text, which
    // MappingOfRecords compares character by character.
    static void DescribeFields(engine::FieldList<SampleRecord>& out_fields) {
        out_fields.Add("m_count", &SampleRecord::m_count)
            .Add("m_big", &SampleRecord::m_big)
            .Add("m_colour", &SampleRecord::m_colour)
            .Add("m_amounts", &SampleRecord::m_amounts)
            .Add("m_names", &SampleRecord::m_names);
    }
    // Compares every member, so a round trip that loses any one of them fails.
    bool operator==(const SampleRecord&) const = default;
};
} // namespace game::tests

// Stands at global scope with the qualified enum name, which is why the namespace is closed above
// and opened again below.
ENGINE_ENUM_NAMES(game::tests::Colour, NONE, RED, GREEN, COUNT);

namespace game::tests {
namespace {

namespace fs = std::filesystem;
using Location = RuntimeFileUtils::Location;

// The large number is 2^53 + 1; a reader that went through a double would return 9007199254740992.
// The map is filled with zeta first to show that the output is sorted by key.
SampleRecord MakeSample() {
    SampleRecord record;
    record.m_count = 42;
    record.m_big = 9007199254740993LL;  // not representable as a double
    record.m_colour = Colour::GREEN;
    record.m_amounts = {{"zeta", 1}, {"alpha", 2}};
    record.m_names = {"Ana", "Bea"};
    return record;
}

// A view, not a copy: the text has to outlive the span.
std::span<const uint8_t> Bytes(std::string_view in_text) {
    return {reinterpret_cast<const uint8_t*>(in_text.data()), in_text.size()};
}

// GoogleTest builds a new fixture for each test, so each starts with its own TestWorld. Tests that
// are not about the save folder use plain TEST and do without one.
class SaveFileTest : public ::testing::Test {
protected:
    engine::testing::TestWorld m_world;
    // Spelled out from the base folder instead of asking RuntimeFileUtils, so the tests can check
    // the paths it builds.
    fs::path SaveFolder() const { return m_world.GetBase() / "persistent" / "ShriekSaveData"; }
    // Looks at the last extension only and does not enter subfolders: Player.json.tmp counts,
    // Player.json.tmp.keep does not.
    bool HasTemporaryFiles() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(SaveFolder())) {
            if (entry.path().extension() == ".tmp") return true;
        }
        return false;
    }
};

TEST_F(SaveFileTest, LocationsSitOnTheEngineRoots) {
    // The parts are joined without a separator, so a name and its extension can be passed apart.
    EXPECT_EQ(fs::path(RuntimeFileUtils::BuildLocationFilePath(Location::PERSISTENT, {"Game", ".json"})),
              SaveFolder() / "Game.json");
    EXPECT_EQ(fs::path(RuntimeFileUtils::BuildLocationFilePath(Location::CACHE, {"a/b.png"})),
              m_world.GetBase() / "cache" / "ShriekCacheData" / "a/b.png");
    // Nothing has been saved yet, so the folder must exist from the start of the world.
    EXPECT_TRUE(fs::is_directory(SaveFolder()));
    // An absolute location gets no root in front; its parts are just joined.
    EXPECT_EQ(RuntimeFileUtils::BuildLocationFilePath(Location::ABSOLUTE, {"/tmp/x", ".json"}), "/tmp/x.json");
}

TEST_F(SaveFileTest, UnsafeRelativePathsAreRefused) {
    // The second path looks local but climbs one level above its start. The explicit length of 10
    // keeps the NUL inside the last string, which would otherwise end at "Game".
    const std::string k_paths[] = {"../Game.json", "a/../../b", "/etc/passwd", std::string("Game\0.json", 10)};
    for (const std::string& path : k_paths) {
        // A new capture for each path, so a message about an earlier path cannot satisfy the
        // check.
        engine::ScopedLogCapture log;
        EXPECT_EQ(RuntimeFileUtils::BuildLocationFilePath(Location::PERSISTENT, {path}), "") << path;
        EXPECT_FALSE(RuntimeFileUtils::SaveToFile("{}", path, Location::CACHE)) << path;
        EXPECT_FALSE(RuntimeFileUtils::ReadFromFile(path, Location::PERSISTENT)) << path;
        EXPECT_TRUE(log.Contains("refused", engine::LogLevel::ERROR)) << path;
    }
    EXPECT_FALSE(fs::exists(m_world.GetBase() / "persistent" / "Game.json"));
}

TEST(EncryptionTest, ContainerSizesFollowThePlaintextLength) {
    struct Case { std::size_t m_plain; std::size_t m_file; };
    // A file is the marker (26 bytes), one byte for the IV length, the IV (16) and the padded
    // text. Padding adds 1 to 16 bytes, so 15 bytes fill one block (26 + 1 + 16 + 16 = 59), while
    // 16 need a second one (75). For 100 bytes the text grows to 112, which gives 155.
    const Case k_cases[] = {{0, 59}, {1, 59}, {15, 59}, {16, 75}, {17, 75}, {100, 155}};
    for (const Case& c : k_cases) {
        const std::vector<uint8_t> plain(c.m_plain, 'x');
        // Encrypt returns the body without the marker; whoever writes the file puts the marker in
        // front.
        const std::vector<uint8_t> body = EncryptionUtils::Encrypt(plain, "k4m9tq2wx7hd3p");
        EXPECT_EQ(EncryptionUtils::k_encryptionHeader.size() + body.size(), c.m_file) << c.m_plain;
        ASSERT_FALSE(body.empty());
        // The first byte of the body is the length of the IV that follows.
        EXPECT_EQ(body[0], 16);
        EXPECT_EQ(EncryptionUtils::Decrypt(body, "k4m9tq2wx7hd3p"), plain);
    }
    EXPECT_EQ(EncryptionUtils::k_encryptionHeader.size(), 26u);
}

TEST(EncryptionTest, KeyAddsEachPassPhraseCharacterToTheBase) {
    const std::array<uint8_t, 32>& base = save_secrets::k_aesBase;
    const std::string shortPhrase = "k4m9tq2wx7hd3p";
    const std::array<uint8_t, 32> key = EncryptionUtils::GenerateAESKey(shortPhrase);
    for (std::size_t i = 0; i < 32; ++i) {
        // The phrase has 14 characters and repeats over the 32 key bytes, so key byte 14 uses the
        // first character again. Sums wrap at 256.
        EXPECT_EQ(key[i], static_cast<uint8_t>(base[i] + shortPhrase[i % 14])) << i;
    }
    // A phrase longer than the key wraps: its first bytes receive two additions.
    const std::string longPhrase(40, '\x90');
    // Of the 40 characters the last eight land on bytes 0 to 7 again. Byte 0 therefore gains 2 *
    // 0x90 = 288, which is 32 after wrapping, while byte 8 gains 0x90 once.
    const std::array<uint8_t, 32> wrapped = EncryptionUtils::GenerateAESKey(longPhrase);
    EXPECT_EQ(wrapped[0], static_cast<uint8_t>(base[0] + 2 * 0x90));
    EXPECT_EQ(wrapped[8], static_cast<uint8_t>(base[8] + 0x90));
    EXPECT_EQ(EncryptionUtils::GenerateAESKey(""), base);
}

TEST(EncryptionTest, SubRangesAndWrongKeys) {
    const std::string text = "..{\"a\":1}..";
    // Offset 2 and length 7 cut out the JSON between the dots; the dots themselves must not be
    // enciphered.
    const std::vector<uint8_t> body = EncryptionUtils::Encrypt(Bytes(text), 2, 7, "phrase");
    const std::optional<std::vector<uint8_t>> plain = EncryptionUtils::Decrypt(body, "phrase");
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "{\"a\":1}");
    // A wrong key almost always breaks the padding; when it does not, the bytes differ.
    const std::optional<std::vector<uint8_t>> wrong = EncryptionUtils::Decrypt(body, "other");
    // The order matters: the bytes are compared only when deciphering gave a result.
    EXPECT_TRUE(!wrong || *wrong != *plain);
}

TEST_F(SaveFileTest, EncipheredSavesDifferOnlyInTheirIv) {
    ASSERT_TRUE(RuntimeFileUtils::SaveToFileEncrypted("{\"m_count\":1}", "A.json", Location::PERSISTENT));
    // This call gets no flag and still has to encipher, as the equal sizes and the equal text
    // blocks below show.
    ASSERT_TRUE(RuntimeFileUtils::SaveToFilePossiblyEncrypted("{\"m_count\":1}", "B.json", Location::PERSISTENT));
    const std::vector<uint8_t> a = *RuntimeFileUtils::ReadFromBinaryFile("A.json", Location::PERSISTENT);
    const std::vector<uint8_t> b = *RuntimeFileUtils::ReadFromBinaryFile("B.json", Location::PERSISTENT);
    // The text is 13 bytes and pads to one block: 26 + 1 + 16 + 16 = 59.
    ASSERT_EQ(a.size(), 59u);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_EQ(std::string(a.begin(), a.begin() + 26), "Pozfyr cgbwdy AMNVWHNMKKM!");
    EXPECT_EQ(a[26], 16);
    // Bytes 27 to 42 are the IV, which is new for each save.
    EXPECT_NE(std::vector<uint8_t>(a.begin() + 27, a.begin() + 43), std::vector<uint8_t>(b.begin() + 27, b.begin() + 43));
    // The text starts at byte 43 and is the same in both files, so the IV is stored but does not
    // enter the enciphering. Changing that would change the file format.
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 43, a.end()), std::vector<uint8_t>(b.begin() + 43, b.end()));
    EXPECT_EQ(RuntimeFileUtils::ReadFromFilePossiblyEncrypted("A.json", Location::PERSISTENT), "{\"m_count\":1}");
}

TEST_F(SaveFileTest, RecordsReadBackIdenticalPlainAndEnciphered) {
    const SampleRecord record = MakeSample();
    // The second round overwrites the plain file with an enciphered one under the same name.
    for (bool encrypt : {false, true}) {
        ASSERT_TRUE(RuntimeFileUtils::SaveDataToJsonFile("Sample", Location::PERSISTENT, record, false, false, {}, encrypt));
        // ReadFromFile does not decipher, so the text still begins with the marker when the file
        // is enciphered.
        const std::optional<std::string> raw = RuntimeFileUtils::ReadFromFile("Sample.json", Location::PERSISTENT);
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->starts_with(EncryptionUtils::k_encryptionHeader), encrypt);
        // Neither reader is told whether the data is enciphered; they have to find out from the
        // content.
        EXPECT_EQ(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Sample", Location::PERSISTENT), record) << encrypt;
        EXPECT_EQ(JsonUtils::ParseJsonFileFromBuffer<SampleRecord>(*raw), record) << encrypt;
    }
    // A successful read must not set the file aside.
    EXPECT_FALSE(fs::exists(SaveFolder() / "Sample.json.bad"));
}

// Each case must give no data and a warning, move the file to Game.json.bad byte for byte and
// leave the name free for a new save.
TEST_F(SaveFileTest, DamagedFilesReadAsNoDataAndAreKeptAside) {
    const std::string marker(EncryptionUtils::k_encryptionHeader);
    std::vector<uint8_t> good(marker.begin(), marker.end());
    // Enciphered with the phrase the game itself uses, so each case fails because of its damage
    // and not because of a wrong key.
    const std::vector<uint8_t> body = EncryptionUtils::Encrypt(Bytes("{\"m_count\":3}"), EncryptionUtils::GetSavePassPhrase());
    good.insert(good.end(), body.begin(), body.end());

    struct Case { const char* m_name; std::vector<uint8_t> m_bytes; };
    std::vector<Case> cases;
    std::vector<uint8_t> bytes = good;
    // Byte 26 follows the marker and holds the IV length, which is 16 in a good file.
    bytes[26] = 8;
    cases.push_back({"bad IV length", bytes});
    bytes = good;
    // 59 bytes become 58, which leaves 15 bytes of text where a block needs 16.
    bytes.pop_back();
    cases.push_back({"body not whole blocks", bytes});
    // ECB: the block of sixteen zero bytes, put last, deciphers to a padding byte of 0.
    const std::vector<uint8_t> zeros = EncryptionUtils::Encrypt(std::vector<uint8_t>(16, 0), EncryptionUtils::GetSavePassPhrase());
    bytes.assign(marker.begin(), marker.end());
    // 17 bytes are the length byte and the IV, and 16 the first block. The padding block that
    // followed is cut off, so the last deciphered byte is 0, while valid padding ends in 1 to 16.
    bytes.insert(bytes.end(), zeros.begin(), zeros.begin() + 17 + 16);
    cases.push_back({"bad padding", bytes});
    // There is not even a byte for the IV length.
    cases.push_back({"marker only", std::vector<uint8_t>(marker.begin(), marker.end())});
    const std::string notJson = "{\"m_count\": oops";
    cases.push_back({"plain text that is not JSON", std::vector<uint8_t>(notJson.begin(), notJson.end())});
    // Valid JSON this time: a value that cannot be mapped counts as damage just as broken syntax
    // does.
    const std::string badEnum = "{\"m_colour\":\"PURPLE\"}";
    cases.push_back({"unknown enum name", std::vector<uint8_t>(badEnum.begin(), badEnum.end())});

    for (const Case& c : cases) {
        // Each round replaces the fresh record the round before left under this name.
        ASSERT_TRUE(RuntimeFileUtils::SaveToFile(c.m_bytes, "Game.json", Location::PERSISTENT));
        engine::ScopedLogCapture log;
        EXPECT_FALSE(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Game", Location::PERSISTENT)) << c.m_name;
        EXPECT_TRUE(log.Contains("Game.json", engine::LogLevel::WARNING)) << c.m_name;
        // The file is moved, not copied.
        EXPECT_FALSE(fs::exists(SaveFolder() / "Game.json")) << c.m_name;
        // The newest damaged file takes the plain .bad name, even though the previous case left
        // one there.
        EXPECT_EQ(engine::Files::ReadBytes(SaveFolder() / "Game.json.bad"), c.m_bytes) << c.m_name;
        // The caller's fresh record now goes in beside the kept file.
        ASSERT_TRUE(RuntimeFileUtils::SaveDataToJsonFile("Game", Location::PERSISTENT, SampleRecord{}, false, false, {}, true));
        EXPECT_EQ(engine::Files::ReadBytes(SaveFolder() / "Game.json.bad"), c.m_bytes) << c.m_name;
    }
}

// What becomes of a save that cannot be used, and whether the caller's fresh record may go in.
TEST_F(SaveFileTest, AFileThatCannotBeUsedIsKeptAsideOrLeftAlone) {
    using State = FileStore::FileState;
    const fs::path file = SaveFolder() / "Game.json";
    // Writes straight through the engine, so setting up a case does not depend on the functions
    // under test. A failed assertion leaves only this lambda, not the test.
    const auto write = [](const fs::path& in_path, std::string_view in_bytes) {
        ASSERT_TRUE(engine::Files::WriteAtomic(in_path, in_bytes));
    };
    struct Case {
        const char* m_name;
        // Builds the state on disk once the folder has been emptied.
        std::function<void()> m_make;
        State m_state;
        bool m_savable;        // the caller's fresh record goes in
        const char* m_logged;  // at WARNING or above
        const char* m_bad;     // what "Game.json.bad" holds afterwards, if anything
    };
    // The states fall into two groups. A missing, empty or kept-aside file leaves the way free for
    // a new save; a refused one blocks saving. The last case relies on Linux, where reading the
    // process memory file at address 0 gives an I/O error.
    const Case k_cases[] = {
        {"missing", [] {}, State::MISSING, true, nullptr, nullptr},
        {"empty", [&] { write(file, ""); }, State::EMPTY, true, "is empty; nothing to keep", nullptr},
        {"damaged", [&] { write(file, "{oops"); }, State::KEPT_ASIDE, true, "kept as '", "{oops"},
        {"damaged, no room for a copy",
         [&] {
             write(file, "{oops");
             write(file.string() + ".bad", "old");
             write(file.string() + ".bad.1", "older");
             // Three names are used for kept files. A folder with content holds the last one, so
             // the older files cannot move up; the damaged save then stays where it is and .bad
             // still reads "old".
             fs::create_directories(file.string() + ".bad.2/full");
         },
         State::REFUSED, false, "could not be kept aside; it is left as it is and not saved this run", "old"},
        {"a folder", [&] { fs::create_directories(file / "inside"); }, State::REFUSED, false, "a folder, not a file", nullptr},
        {"an I/O error", [&] { fs::create_symlink("/proc/self/mem", file); }, State::REFUSED, false, "Input/output error",
         nullptr},
    };
    for (const Case& c : k_cases) {
        // A refusal lasts for the run, so without a restart one case would block saving in the
        // next.
        m_world.Restart();
        // Also removes the .bad files of the case before.
        fs::remove_all(SaveFolder());
        fs::create_directories(SaveFolder());
        c.m_make();
        // Does not follow links, so the link of the I/O case is seen as a link. For the missing
        // case the type is "not found".
        const fs::file_type made = fs::symlink_status(file).type();
        engine::ScopedLogCapture log;
        // No case expects READ, so a state that was never set shows up as a failure.
        State state = State::READ;
        EXPECT_FALSE(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Game", Location::PERSISTENT, state)) << c.m_name;
        EXPECT_EQ(state, c.m_state) << c.m_name;
        if (c.m_logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.m_logged, engine::LogLevel::WARNING)) << c.m_name;
        }
        // The quote mark matters: the refusal message says "kept aside", which would match without
        // it.
        EXPECT_EQ(log.Contains("kept as '"), state == State::KEPT_ASIDE) << c.m_name;
        EXPECT_EQ(RuntimeFileUtils::SaveDataToJsonFile("Game", Location::PERSISTENT, MakeSample()), c.m_savable) << c.m_name;
        if (!c.m_savable) {
            // A refused save must not replace the folder or the link with a file.
            EXPECT_EQ(fs::symlink_status(file).type(), made) << c.m_name;
        }
        // Only a regular file has text to compare, which here is the case without room for a copy.
        if (!c.m_savable && made == fs::file_type::regular) {
            EXPECT_EQ(engine::Files::ReadText(file), "{oops") << c.m_name;
        }
        const std::optional<std::string> bad = engine::Files::ReadText(file.string() + ".bad");
        // A case without an expected text requires that no .bad file exists.
        EXPECT_EQ(bad, c.m_bad ? std::optional<std::string>(c.m_bad) : std::nullopt) << c.m_name;
    }
}

// Kept files move up one name each time: .bad to .bad.1 and .bad.1 to .bad.2. Three names are in
// use, so after the fourth damaged save they hold the fourth, third and second, and the first is
// in none of them.
TEST_F(SaveFileTest, EveryDamagedSaveOfOneNameIsKept) {
    for (const char* damaged : {"{first", "{second", "{third", "{fourth"}) {
        ASSERT_TRUE(RuntimeFileUtils::SaveToFile(damaged, "Game.json", Location::PERSISTENT));
        engine::ScopedLogCapture log;
        EXPECT_FALSE(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Game", Location::PERSISTENT)) << damaged;
        ASSERT_TRUE(RuntimeFileUtils::SaveDataToJsonFile("Game", Location::PERSISTENT, SampleRecord{})) << damaged;
    }
    EXPECT_EQ(engine::Files::ReadText(SaveFolder() / "Game.json.bad"), "{fourth");
    EXPECT_EQ(engine::Files::ReadText(SaveFolder() / "Game.json.bad.1"), "{third");
    EXPECT_EQ(engine::Files::ReadText(SaveFolder() / "Game.json.bad.2"), "{second");
    EXPECT_FALSE(fs::exists(SaveFolder() / "Game.json.bad.3"));
}

TEST_F(SaveFileTest, ASecondGameOnTheFolderChangesNothingInIt) {
    ASSERT_TRUE(RuntimeFileUtils::SaveDataToJsonFile("Game", Location::PERSISTENT, MakeSample()));
    // Damaged but not yet read, so the first game has had no occasion to set it aside.
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("{oops", "Locks.json", Location::PERSISTENT));
    // Starts before the second world, because the error is logged while that world is being built.
    engine::ScopedLogCapture log;
    engine::World second(engine::WorldSettings{m_world->GetRoots(), nullptr});
    // The file functions below take no world, so it matters that the second one is now current.
    ASSERT_EQ(engine::World::Current(), &second);
    EXPECT_TRUE(log.Contains("another game is running", engine::LogLevel::ERROR));
    // It reads what the first one saved, and writes, moves, deletes and keeps aside nothing.
    EXPECT_EQ(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Game", Location::PERSISTENT), MakeSample());
    EXPECT_FALSE(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Locks", Location::PERSISTENT));
    // Reading a damaged file gives no data here too, but moving it would change a folder held by
    // the first game.
    EXPECT_FALSE(fs::exists(SaveFolder() / "Locks.json.bad"));
    EXPECT_FALSE(RuntimeFileUtils::SaveDataToJsonFile("Game", Location::PERSISTENT, SampleRecord{}));
    EXPECT_FALSE(RuntimeFileUtils::MoveFile("Game.json", "Moved.json", Location::PERSISTENT, true));
    EXPECT_FALSE(RuntimeFileUtils::DeleteFile("Game.json", Location::PERSISTENT));
    // Reads the record once more to show that the three refused calls left it as it was.
    EXPECT_EQ(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Game", Location::PERSISTENT), MakeSample());
    // The cache folder is not held.
    EXPECT_TRUE(RuntimeFileUtils::SaveToFile("x", "thumb.txt", Location::CACHE));
}

TEST_F(SaveFileTest, MissingOrEmptySourcesAreNoData) {
    EXPECT_FALSE(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Nothing", Location::PERSISTENT));
    // This reader returns empty text for a missing file, so its callers cannot tell missing from
    // empty; ReadFromFile below can.
    EXPECT_EQ(RuntimeFileUtils::ReadFromFilePossiblyEncrypted("Nothing.json", Location::PERSISTENT), "");
    EXPECT_FALSE(RuntimeFileUtils::ReadFromFile("Nothing.json", Location::PERSISTENT));
    EXPECT_FALSE(JsonUtils::ParseJsonFileFromBuffer<SampleRecord>(""));
    EXPECT_FALSE(JsonUtils::ParseJsonFileFromAsset<SampleRecord>("Metadata/Nothing"));
    // Shorter than the marker: plain.
    EXPECT_EQ(RuntimeFileUtils::ReadFromStringBufferPossiblyEncrypted("Pozfyr"), "Pozfyr");
}

TEST_F(SaveFileTest, AtomicWriteKeepsTheOldFileWhenTheWriteFails) {
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("old", "Player.json", Location::PERSISTENT));
    // Makes the next write fail and no other; the later writes in this test succeed.
    engine::Files::FailNextWriteForTesting();
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(RuntimeFileUtils::SaveToFile("new", "Player.json", Location::PERSISTENT));
    }
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("Player.json", Location::PERSISTENT), "old");
    // The failed write has to clean up its own temporary file.
    EXPECT_FALSE(HasTemporaryFiles());
    // A stale temporary file from an earlier crash is never mixed in, and goes at the next start.
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveFolder() / "Player.json.tmp.keep", std::string_view("x")));
    // Gives the leftover the name of a temporary file for Player.json. It holds "x", which must
    // not turn up in the next save.
    fs::rename(SaveFolder() / "Player.json.tmp.keep", SaveFolder() / "Player.json.tmp");
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("new", "Player.json", Location::PERSISTENT));
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("Player.json", Location::PERSISTENT), "new");
    // Starting again clears temporary files and leaves the finished save alone.
    m_world.Restart();
    EXPECT_FALSE(fs::exists(SaveFolder() / "Player.json.tmp"));
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("Player.json", Location::PERSISTENT), "new");
}

TEST_F(SaveFileTest, OverwriteCheckCanKeepTheFile) {
    ASSERT_TRUE(RuntimeFileUtils::SaveDataToJsonFile("Sample", Location::PERSISTENT, MakeSample()));
    std::string asked;
    // Since the file exists, the callback is asked with the name without its extension. Its false
    // makes the save fail and leaves the old record in place.
    EXPECT_FALSE(RuntimeFileUtils::SaveDataToJsonFile("Sample", Location::PERSISTENT, SampleRecord{}, false, false,
                                                      [&](std::string_view in_name) { asked = in_name; return false; }));
    EXPECT_EQ(asked, "Sample");
    EXPECT_EQ(JsonUtils::ParseJsonFileFromLocation<SampleRecord>("Sample", Location::PERSISTENT), MakeSample());
}

TEST_F(SaveFileTest, MovesAndDeletes) {
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("a", "a.txt", Location::CACHE));
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("b", "b.txt", Location::CACHE));
    // Without permission to overwrite, the move fails and both files stay as they were.
    EXPECT_FALSE(RuntimeFileUtils::MoveFile("a.txt", "b.txt", Location::CACHE, false));
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("a.txt", Location::CACHE), "a");
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("b.txt", Location::CACHE), "b");
    EXPECT_TRUE(RuntimeFileUtils::MoveFile("a.txt", "b.txt", Location::CACHE, true));
    EXPECT_FALSE(RuntimeFileUtils::DoesFileExist("a.txt", Location::CACHE));
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("b.txt", Location::CACHE), "a");
    EXPECT_TRUE(RuntimeFileUtils::DeleteFile("b.txt", Location::CACHE));
    // Deleting a file that is already gone reports failure.
    EXPECT_FALSE(RuntimeFileUtils::DeleteFile("b.txt", Location::CACHE));

    const std::string root = RuntimeFileUtils::BuildLocationFilePath(Location::CACHE, {"tree"});
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("1", "tree/x.txt", Location::CACHE));
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("2", "tree/x.meta", Location::CACHE));
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("3", "tree/sub/y.txt", Location::CACHE));
    // The outer folder contains nothing but another empty one, so folders have to be removed from
    // the inside out.
    fs::create_directories(fs::path(root) / "empty" / "deeper");
    // Belongs to the folder of the same name and has to go with it.
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile("m", "tree/empty.meta", Location::CACHE));
    const std::vector<std::string> excluded = {".meta"};
    // The result has full paths, with the files of a folder before those of its subfolders.
    EXPECT_EQ(RuntimeFileUtils::GetAllFiles(root, excluded), (std::vector<std::string>{root + "/x.txt", root + "/sub/y.txt"}));
    RuntimeFileUtils::DeleteEmptyDirectories(root);
    EXPECT_FALSE(fs::exists(fs::path(root) / "empty"));
    EXPECT_FALSE(fs::exists(fs::path(root) / "empty.meta"));
    EXPECT_TRUE(fs::exists(fs::path(root) / "sub" / "y.txt"));
    const std::string copy = RuntimeFileUtils::BuildLocationFilePath(Location::CACHE, {"copy"});
    // Copying leaves out no extension and returns paths relative to the source. empty.meta is not
    // listed because it was removed above.
    EXPECT_EQ(RuntimeFileUtils::CopyDirectory(root, copy, false), (std::vector<std::string>{"x.meta", "x.txt", "sub/y.txt"}));
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("copy/sub/y.txt", Location::CACHE), "3");
    // Removes the folder with all its content, unlike the call that clears empty ones.
    RuntimeFileUtils::DeleteDirectory("tree", Location::CACHE);
    EXPECT_FALSE(fs::exists(root));
}

TEST(JsonUtilsTest, MappingOfRecords) {
    const std::string text = JsonUtils::SerialiseDataToJson(MakeSample());
    // Members follow the order of DescribeFields and map keys are sorted. The large number keeps
    // all its digits and the enum is written by name.
    EXPECT_EQ(text, "{\"m_count\":42,\"m_big\":9007199254740993,\"m_colour\":\"GREEN\","
                    "\"m_amounts\":{\"alpha\":2,\"zeta\":1},\"m_names\":[\"Ana\",\"Bea\"]}");
    // Missing members keep the constructor's values.
    const std::optional<SampleRecord> partial = JsonUtils::ParseJsonFileFromBuffer<SampleRecord>("{\"m_colour\":\"RED\"}");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->m_count, 7);
    EXPECT_EQ(partial->m_colour, Colour::RED);
    // So do members written as null (logged), rather than the whole record being refused.
    {
        engine::ScopedLogCapture log;
        const std::optional<SampleRecord> nulls =
            JsonUtils::ParseJsonFileFromBuffer<SampleRecord>("{\"m_count\":null,\"m_names\":null,\"m_colour\":\"RED\"}");
        ASSERT_TRUE(nulls);
        // The default of 7 survives the null, and the valid colour in the same text is still read.
        EXPECT_EQ(nulls->m_count, 7);
        EXPECT_EQ(nulls->m_colour, Colour::RED);
        EXPECT_TRUE(log.Contains("'m_names' is null", engine::LogLevel::WARNING));
    }
    // A map or an array can be the whole file.
    using Amounts = std::map<std::string, int>;
    EXPECT_EQ(JsonUtils::ParseJsonFileFromBuffer<Amounts>("{\"b\":2,\"a\":1}"), (Amounts{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(JsonUtils::ParseJsonFileFromBuffer<std::vector<Colour>>("[\"RED\",\"GREEN\"]"),
              (std::vector<Colour>{Colour::RED, Colour::GREEN}));
    // The last argument asks for indented text, here with two spaces for each level.
    EXPECT_EQ(JsonUtils::SerialiseDataToJson(std::vector<int>{1, 2}, false, true), "[\n  1,\n  2\n]");
}

TEST(JsonUtilsTest, TypeHintsOnlyWhenAskedAndChecked) {
    const std::string hinted = JsonUtils::SerialiseDataToJson(SampleRecord{}, true);
    // The hint comes before the members.
    EXPECT_TRUE(hinted.starts_with("{\"__type\":\"SampleRecord\",\"m_count\":7")) << hinted;
    EXPECT_EQ(JsonUtils::ParseJsonFileFromBuffer<SampleRecord>(hinted), SampleRecord{});
    EXPECT_EQ(JsonUtils::SerialiseDataToJson(SampleRecord{}).find("__type"), std::string::npos);
    engine::ScopedLogCapture log;
    // The members alone would be readable; the foreign type name is enough to refuse the record.
    EXPECT_FALSE(JsonUtils::ParseJsonFileFromBuffer<SampleRecord>("{\"__type\":\"LockRecord\",\"m_count\":1}"));
    EXPECT_TRUE(log.Contains("LockRecord", engine::LogLevel::WARNING));
}

TEST_F(SaveFileTest, PackagedAssetsAreReadAndReleased) {
    // The file goes into the data tree, from which assets are read by name without the extension.
    m_world.WriteData("Metadata/Sample.json", "{\"m_count\":5,\"m_colour\":\"RED\"}");
    const std::optional<SampleRecord> record = JsonUtils::ParseJsonFileFromAsset<SampleRecord>("Metadata/Sample");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_count, 5);
    EXPECT_EQ(record->m_colour, Colour::RED);
}

} // namespace
} // namespace game::tests
