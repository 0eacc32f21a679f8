/*
 * Checks the rules for reciter names, verse file names and download keys, then runs the recitation
 * commands against real files. Plain tests call the name helpers directly. Fixture tests send JSON
 * through a command registry to a RecitationService, normally rooted in a scratch folder, catch
 * the CommandResult in a callback, and compare the answer and what is left on disk. One further
 * test works on RecitationDownloads alone, where the lifetime of a Pending object decides whether
 * a cancel is kept.
 */
#include "recitations/recitation_store.h"

#include <gtest/gtest.h>

#include <optional>

#include "recitations/recitation_commands.h"
#include "recitations/verse_names.h"
#include "recording_app_handle.h"
#include "scratch_dir.h"

namespace noorvia {
namespace {

using host::CommandResult;

// Both predicates run on the same names because a safe name need not be a verse file:
// "002255.mp3.part" passes the first and fails the second. A verse file is exactly six digits and
// a lower-case ".mp3". The length limit is inclusive, 80 characters pass and 81 do not.
TEST(RecitationNames, SafeNamesAndVerseFileNames) {
  struct Case {
    std::string name;
    bool safe;
    bool verseFile;
  };
  const Case cases[] = {
      {"Alafasy_128kbps", true, false},
      {"Saood_ash-Shuraym_128kbps", true, false},
      {std::string(80, 'a'), true, false},
      {std::string(81, 'a'), false, false},
      {"", false, false},
      {"a..b", false, false},
      {"..", false, false},
      {".", false, false}, // the folder itself: a reciter "." would be the whole store
      {"a.b", true, false},
      {"a/b", false, false},
      {"قارئ", false, false},
      {"a b", false, false},
      {"002255.mp3", true, true},
      {"002255.MP3", true, false},
      {"0022.mp3", true, false}, // eight characters
      {"0022555.mp3", true, false},
      {"00225a.mp3", true, false},
      {"002255.mp4", true, false},
      {"002255.mp3.part", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSafeName(c.name), c.safe) << c.name;
    EXPECT_EQ(isVerseFileName(c.name), c.verseFile) << c.name;
  }
}

// The surah part runs from 1 to 114 in plain decimal, so "02" and "+2" are refused although they
// would parse as 2. The reciter part keeps the 80-character limit of safe names.
TEST(RecitationNames, DownloadKeysAreAReciterIdAndASurahNumber) {
  for (const std::string& key : std::vector<std::string>{"husary:1", "husary:114", "a.b-c_d:57",
                                                         std::string(80, 'a') + ":9"})
    EXPECT_TRUE(isDownloadKey(key)) << key;
  // The last key is a valid "husary:2" followed by a mebibyte of spaces, which a parser that stops
  // at the first non-digit would accept. The failure message is cut to 40 characters because of
  // it.
  for (const std::string& key : std::vector<std::string>{
           "", "husary", "husary:", ":2", "husary:0", "husary:115", "husary:02", "husary:1000",
           "husary:2:2", "../x:2", "husary:+2", std::string(81, 'a') + ":9",
           "husary:2" + std::string(1 << 20, ' ')})
    EXPECT_FALSE(isDownloadKey(key)) << key.substr(0, 40);
}

TEST(RecitationNames, ReciterDirRefusesUnsafeIdsBeforeLookingAtTheDataFolder) {
  EXPECT_EQ(reciterDir(std::filesystem::path("/d"), "Alafasy_128kbps"),
            std::filesystem::path("/d/recitations/Alafasy_128kbps"));
  EXPECT_EQ(reciterDir(std::filesystem::path("/d"), "../x").error(), "invalid reciter");
  const DataDir unknown = std::unexpected(std::string("HOME is not set"));
  EXPECT_EQ(reciterDir(unknown, "x").error(), "HOME is not set");
  // Both inputs are bad here, and the reciter error must win: the id is judged before the data
  // folder's own error is passed on.
  EXPECT_EQ(reciterDir(unknown, "a/b").error(), "invalid reciter");
}

class RecitationCommands : public ::testing::Test {
protected:
  // EXPECT rather than ASSERT, since a fatal assertion returns from the function and a constructor
  // does not allow that. The body runs after the members below are initialised, so service and
  // registry are ready.
  RecitationCommands() { EXPECT_TRUE(registry.add(recitationCommands(service))); }

  // Starts from an error so that a command that never calls back fails the test with "not
  // answered". The callback writes to a local by reference, so this suits only commands that
  // answer before dispatch returns.
  CommandResult call(const std::string& name, const Json& args) {
    CommandResult out = std::unexpected(std::string("not answered"));
    registry.dispatch(name, args, context, [&](CommandResult result) { out = std::move(result); });
    return out;
  }

  std::filesystem::path stored(const std::string& name) {
    return scratch.write("recitations/r1/" + name, "ID3");
  }

  // Declaration order matters: service takes its root from scratch, and context is built from app.
  testing::ScratchDir scratch;
  std::shared_ptr<RecitationService> service =
      std::make_shared<RecitationService>(scratch.path(), RecitationServer{});
  testing::RecordingAppHandle app;
  host::CommandContext context{app};
  host::CommandRegistry registry;
};

// The answer is matched by position: one entry for each requested name, the full path if stored
// and null otherwise. An unsuitable name yields null for itself and does not fail the request.
TEST_F(RecitationCommands, PathsListStoredVerseFilesOnly) {
  const auto verse = stored("001001.mp3");
  stored("001002.mp3.part");
  std::filesystem::create_directories(scratch.path() / "recitations/r1/001003.mp3"); // not a file
  struct Case {
    Json files;
    Json expected;
  };
  const Case cases[] = {
      {Json::array(), Json::array()},
      {{"001001.mp3", "001001.MP3"}, {verse.string(), nullptr}},
      {{"001002.mp3", "001003.mp3", "../r1/001001.mp3"}, {nullptr, nullptr, nullptr}},
  };
  for (const auto& c : cases) {
    auto paths = call("recitation_paths", {{"reciter", "r1"}, {"files", c.files}});
    ASSERT_TRUE(paths) << paths.error();
    EXPECT_EQ(*paths, c.expected) << c.files;
  }
  // a reciter without a folder yet has nothing stored
  EXPECT_EQ(*call("recitation_paths", {{"reciter", "r2"}, {"files", {"001001.mp3"}}}),
            Json::array({nullptr}));
}

// File names are bytes; the page is given UTF-8 text, each byte that begins no well-formed
// sequence shown as U+FFFD and the rest kept.
TEST_F(RecitationCommands, APathThatIsNotUtf8ReachesThePageWithReplacementCharacters) {
  const Json files = {"001001.mp3"};
  // The literals with "b" are split because a hex escape swallows all hex digits after it, so
  // "\xFFb" would be read as one escape. In the last case F4 90 lies beyond U+10FFFF, so four
  // bytes become four replacement characters and the x stays.
  const std::pair<std::string, std::string> cases[] = {
      {"\xD9\x86\xD9\x88\xD8\xB1", "\xD9\x86\xD9\x88\xD8\xB1"}, // Arabic, kept
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xD9", "\xEF\xBF\xBD"},                                 // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
      {"\xF4\x90\x80\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},
  };
  // Each name needs its own service and registry, because the name under test is part of the data
  // folder's path.
  for (const auto& [name, shown] : cases) {
    scratch.write(name + "/recitations/r1/001001.mp3", "ID3");
    host::CommandRegistry named;
    ASSERT_TRUE(named.add(recitationCommands(
        std::make_shared<RecitationService>(scratch.path() / name, RecitationServer{}))));
    CommandResult out = std::unexpected(std::string("not answered"));
    named.dispatch("recitation_paths", {{"reciter", "r1"}, {"files", files}}, context,
                   [&](CommandResult result) { out = std::move(result); });
    ASSERT_TRUE(out) << out.error();
    EXPECT_EQ(*out, Json::array({(scratch.path() / shown).string() + "/recitations/r1/001001.mp3"}))
        << shown;
  }
}

TEST_F(RecitationCommands, DeleteRemovesOnlyValidNamesAndKeepsFolderAndPartFiles) {
  const auto first = stored("114001.mp3"), second = stored("114002.mp3"),
             part = stored("114003.mp3.part"), other = stored("notes.txt");
  auto deleted =
      call("delete_recitation_files", {{"reciter", "r1"},
                                       {"files",
                                        {"114001.mp3", "114002.mp3", "114003.mp3.part", "notes.txt",
                                         "114009.mp3", "../r1/114001.mp3"}}});
  ASSERT_TRUE(deleted) << deleted.error();
  // Success is a null value even though some names were skipped or absent; the caller gets no
  // report on single files.
  EXPECT_EQ(*deleted, Json());
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_TRUE(std::filesystem::exists(part));
  EXPECT_TRUE(std::filesystem::exists(other));
}

// A damaged or hostile store: links placed where folders and verses belong.
TEST_F(RecitationCommands, LinksInTheStoreAreNeverFollowedOut) {
  namespace fs = std::filesystem;
  const auto outside = scratch.write("outside/114001.mp3", "ID3 not the store's");
  fs::create_directories(scratch.path() / "recitations");
  fs::create_directory_symlink(outside.parent_path(), scratch.path() / "recitations/linked");
  const auto link = scratch.path() / "recitations/r1/114002.mp3";
  // Also creates the r1 folder, which must exist before the link is placed in it.
  stored("114001.mp3");
  fs::create_symlink(outside, link);

  // A reciter folder that is a link fails the whole request, unlike a linked verse in a real
  // folder, which below only gives null for its own entry.
  for (const char* command : {"recitation_paths", "delete_recitation_files"}) {
    auto result = call(command, {{"reciter", "linked"}, {"files", {"114001.mp3"}}});
    ASSERT_FALSE(result) << command;
    EXPECT_EQ(result.error(), "the recitation folder is a link or not a folder") << command;
  }
  EXPECT_EQ(*call("recitation_paths", {{"reciter", "r1"}, {"files", {"114002.mp3"}}}),
            Json::array({nullptr}));
  ASSERT_TRUE(call("delete_recitation_files", {{"reciter", "r1"}, {"files", {"114002.mp3"}}}));
  // Asks about the link itself; fs::exists would follow it to the outside file, which is still
  // there.
  EXPECT_FALSE(fs::is_symlink(link)) << "the link itself goes";
  EXPECT_TRUE(fs::exists(outside));

  // the whole store a link: nothing below it is reached either
  fs::rename(scratch.path() / "recitations", scratch.path() / "moved");
  // The real store now sits behind a link of the same name, so the 114001.mp3 stored earlier would
  // be deleted if the link were followed.
  fs::create_directory_symlink(scratch.path() / "moved", scratch.path() / "recitations");
  auto through = call("delete_recitation_files", {{"reciter", "r1"}, {"files", {"114001.mp3"}}});
  ASSERT_FALSE(through);
  EXPECT_TRUE(fs::exists(scratch.path() / "moved/r1/114001.mp3"));
}

// The bound is inclusive: a file of exactly MAX_VERSE_BYTES is listed, one byte more gives null.
TEST_F(RecitationCommands, AFileAboveTheVerseBoundIsNotListedAsStored) {
  const auto big = stored("002282.mp3");
  std::filesystem::resize_file(big, MAX_VERSE_BYTES + 1); // sparse: costs no disk
  const auto largest = stored("002281.mp3");
  std::filesystem::resize_file(largest, MAX_VERSE_BYTES);
  EXPECT_EQ(*call("recitation_paths", {{"reciter", "r1"}, {"files", {"002282.mp3", "002281.mp3"}}}),
            Json::array({nullptr, largest.string()}));
}

TEST_F(RecitationCommands, BadReciterIdsAreRefusedByEveryCommand) {
  for (const char* command : {"recitation_paths", "delete_recitation_files"})
    for (const char* reciter : {"a/b", "..", ""}) {
      auto result = call(command, {{"reciter", reciter}, {"files", {"001001.mp3"}}});
      ASSERT_FALSE(result) << command;
      EXPECT_EQ(result.error(), "invalid reciter") << command << " " << reciter;
    }
}

// The key opens with the valid "r1:2", so only its long tail can be at fault. The reciter is valid
// too, and the absent r1 folder shows that the refusal comes before anything is created.
TEST_F(RecitationCommands, KeysOfAnyOtherFormAreRefusedBeforeTheyAreKept) {
  const std::string huge = "r1:2" + std::string(1 << 20, 'x');
  auto cancel = call("cancel_recitation_download", {{"key", huge}});
  ASSERT_FALSE(cancel);
  EXPECT_EQ(cancel.error(), "invalid download key");
  auto download =
      call("download_recitation",
           {{"key", huge}, {"reciter", "r1"}, {"folder", "R1"}, {"files", Json::array()}});
  ASSERT_FALSE(download);
  EXPECT_EQ(download.error(), "invalid download key");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "recitations/r1"));
}

// Only downloads queued or running are kept, so cancels of anything else cannot pile up.
TEST(RecitationDownloadsState, ACancelIsKeptOnlyForAQueuedDownloadAndEndsWithIt) {
  RecitationDownloads downloads;
  // The loop covers "r1:1" and "r2:1", the two keys queued next, so a cancel wrongly remembered
  // would show up at once.
  for (int i = 0; i < 300; ++i)
    downloads.requestCancel("r" + std::to_string(i) + ":1");
  // Held in an optional so that the test can end this download early; in_place builds the Pending
  // inside it without a move or copy.
  std::optional<RecitationDownloads::Pending> queued(std::in_place, downloads, "r1:1");
  EXPECT_FALSE(queued->cancelled()) << "a cancel sent before the download is not kept";
  RecitationDownloads::Pending other(downloads, "r2:1");
  downloads.requestCancel("r1:1");
  EXPECT_TRUE(queued->cancelled());
  EXPECT_FALSE(other.cancelled());
  // Destroying the Pending drops its cancel as well, so a new download under the same key starts
  // uncancelled.
  queued.reset();
  EXPECT_FALSE(RecitationDownloads::Pending(downloads, "r1:1").cancelled());
}

TEST_F(RecitationCommands, TheDataFolderErrorIsPassedOn) {
  host::CommandRegistry lost;
  // A service can be built and registered with a failed data folder; the error surfaces only when
  // a command needs the folder, here even for an empty file list.
  ASSERT_TRUE(lost.add(recitationCommands(std::make_shared<RecitationService>(
      std::unexpected(std::string("no home folder")), RecitationServer{}))));
  CommandResult out = std::unexpected(std::string("not answered"));
  lost.dispatch("recitation_paths", {{"reciter", "r1"}, {"files", Json::array()}}, context,
                [&](CommandResult result) { out = std::move(result); });
  EXPECT_EQ(out.error(), "no home folder");
}

} // namespace
} // namespace noorvia
