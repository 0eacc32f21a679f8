/*
 * Runs the recitation downloader against a local HTTPS test server and checks three things after
 * each run: what was returned, which files are in the store, and what the server was asked for.
 * Most cases call the downloader directly through the fixture, and two go through the command
 * registry to cover the worker pool. Per-path server rules delay, cut or falsify answers, and they
 * are reset after each test. Served files and the request log outlive a test, so cases count
 * requests from a starting mark. Cases that interrupt a transfer first wait until the server has
 * seen the request.
 */
#include "recitations/downloader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <future>

#include "recitations/recitation_commands.h"
#include "recording_app_handle.h"
#include "scratch_dir.h"
#include "verse_server.h"

namespace noorvia {
namespace {

namespace fs = std::filesystem;
using host::CommandResult;

const std::string FOLDER = "Test_64kbps";

// The "ID3" start makes the body pass as a recording, and the fill letter differs per verse, so
// mixed-up files show. For n = 1 it is 11 characters and 4000 times 'b', 4011 bytes in all, well
// above the limit set in the write failure case.
std::string body(int n) {
  return "ID3 verse " + std::to_string(n) + std::string(4000, static_cast<char>('a' + n));
}
// The buffer holds exactly "114001.mp3" and its terminator, 10 + 1. A number above 999 would be
// cut short by snprintf and lose part of its extension.
std::string name(int n) {
  char text[11];
  std::snprintf(text, sizeof text, "114%03d.mp3", n);
  return text;
}
std::vector<std::string> names(int count) {
  std::vector<std::string> all;
  for (int n = 1; n <= count; ++n)
    all.push_back(name(n));
  return all;
}
// The path as the server logs it, which is also the key by which its rules select a file.
std::string requestPath(int n) {
  return "/data/" + FOLDER + "/" + name(n);
}

class RecitationDownload : public ::testing::Test {
protected:
  // One server serves the whole suite with verses 1 to 8. Files added by a test stay served for
  // later ones, so such tests use numbers outside this range.
  static void SetUpTestSuite() {
    server = new testing::VerseServer();
    for (int n = 1; n <= 8; ++n)
      server->serve(FOLDER, name(n), body(n));
  }
  static void TearDownTestSuite() { delete server; }
  void TearDown() override { server->rules("{}"); }

  // Pending registers the key for the length of this call, which is what lets requestCancel reach
  // the download from another thread. True means complete, false cancelled, and an error carries
  // the message.
  std::expected<bool, std::string> download(const std::string& key,
                                            const std::vector<std::string>& files,
                                            const std::string& folder = FOLDER,
                                            const std::string& reciter = "r1") {
    const RecitationDownloads::Pending pending(downloads, key);
    return downloadRecitation(
        {.key = key, .reciter = reciter, .folder = folder, .files = files}, scratch.path(),
        {.base = server->base(), .caFile = server->caFile()}, pending,
        [this](const std::string& payload) { events.push_back(payload); }, quitting);
  }
  fs::path stored(int n) const { return scratch.path() / "recitations/r1" / name(n); }
  // Nothing of file n in the store, not even a leftover .part.
  bool nothingOf(int n) const {
    return !fs::exists(stored(n)) && !fs::exists(stored(n).string() + ".part");
  }
  std::string storedBody(int n) const {
    std::ifstream in(stored(n), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The log keeps growing over the suite, so callers pass the request count they noted before
  // acting.
  std::vector<std::string> requestsSince(std::size_t before) const {
    auto all = server->requests();
    return {all.begin() + static_cast<long>(before), all.end()};
  }
  // Builds the payload as literal text, because events are compared as strings: the order of the
  // fields and the absence of spaces count too.
  static std::string progress(int done, int total, const std::string& key = "r1:114") {
    return R"({"key":")" + key + R"(","done":)" + std::to_string(done) + R"(,"total":)" +
           std::to_string(total) + "}";
  }

  // The recitation commands over the test server, for the cases that call them as the page does.
  bool addCommands() {
    return static_cast<bool>(registry.add(recitationCommands(std::make_shared<RecitationService>(
        scratch.path(), RecitationServer{.base = server->base(), .caFile = server->caFile()}))));
  }

  static testing::VerseServer* server;
  testing::ScratchDir scratch;
  RecitationDownloads downloads;
  // Atomic because a test sets it on its own thread while the download reads it on another.
  std::atomic<bool> quitting{false};
  // Filled on whichever thread runs the download, without a lock. Tests with a background download
  // read it only after get() on its future.
  std::vector<std::string> events;
  host::CommandRegistry registry;
  testing::RecordingAppHandle app;
  // Keeps a reference to app, so app has to be declared first.
  host::CommandContext context{app};
};
testing::VerseServer* RecitationDownload::server = nullptr;

// Through the command, as the page calls it: the answer arrives from the worker pool.
TEST_F(RecitationDownload, StoredFilesAreSkippedAndEveryFileReportsProgressInOrder) {
  // With 2, 5 and 8 already stored, just the other five may be requested, yet progress must still
  // count all eight.
  for (int n : {2, 5, 8})
    scratch.write(fs::path("recitations/r1") / name(n), body(n));
  ASSERT_TRUE(addCommands());
  std::promise<CommandResult> answer;
  const auto before = server->requests().size();
  registry.dispatch("download_recitation",
                    {{"key", "r1:114"}, {"reciter", "r1"}, {"folder", FOLDER}, {"files", names(8)}},
                    context, [&](CommandResult result) { answer.set_value(std::move(result)); });
  // Blocks until a worker has answered. The callback refers to the local promise, so the test must
  // not go on before this.
  auto result = answer.get_future().get();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(*result, Json(true));
  EXPECT_EQ(requestsSince(before),
            (std::vector<std::string>{requestPath(1), requestPath(3), requestPath(4),
                                      requestPath(6), requestPath(7)}));
  EXPECT_EQ(server->lastUserAgent(), "Noorvia");
  std::vector<std::string> expected;
  for (int done = 1; done <= 8; ++done)
    expected.push_back("emit recitation-progress " + progress(done, 8));
  EXPECT_EQ(app.calls(), expected);
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(storedBody(n), body(n)) << n;
  EXPECT_FALSE(fs::exists(stored(1).string() + ".part"));
}

// Both workers are held on their first file while a third download waits in the queue.
TEST_F(RecitationDownload, ACancelReachesADownloadStillWaitingForAWorker) {
  // The 1500 ms delays keep the first two downloads on their workers while the third is queued and
  // cancelled.
  server->rules(R"({"delay_ms": {")" + requestPath(1) + R"(": 1500, ")" + requestPath(2) +
                R"(": 1500}})");
  ASSERT_TRUE(addCommands());
  const auto before = server->requests().size();
  std::promise<CommandResult> answers[3];
  // One file per download, each under its own key and reciter, so that the three share neither a
  // cancellation nor a folder.
  const std::vector<std::string> files[3] = {{name(1)}, {name(2)}, {name(3)}};
  for (int i = 0; i < 3; ++i)
    registry.dispatch("download_recitation",
                      {{"key", "q" + std::to_string(i) + ":114"},
                       {"reciter", "q" + std::to_string(i)},
                       {"folder", FOLDER},
                       {"files", files[i]}},
                      context,
                      [&, i](CommandResult result) { answers[i].set_value(std::move(result)); });
  // Polls for up to 6000 times 10 ms, a minute, and goes on as soon as both delayed requests have
  // arrived.
  for (int i = 0; i < 6000 && requestsSince(before).size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(requestsSince(before).size(), 2u) << "both workers busy";
  registry.dispatch("cancel_recitation_download", {{"key", "q2:114"}}, context,
                    [](CommandResult) {});
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(answers[i].get_future().get(), Json(true)) << i;
  // A cancelled download is answered with false as a success value, not with an error.
  EXPECT_EQ(answers[2].get_future().get(), Json(false));
  EXPECT_EQ(requestsSince(before).size(), 2u) << "the cancelled download asked for nothing";
  EXPECT_FALSE(fs::exists(scratch.path() / "recitations/q2" / name(3)));
}

TEST_F(RecitationDownload, ACancelDuringAFileKeepsThatFileAndStopsBeforeTheNext) {
  // File 4 is held back long enough for the cancel to land while it is on its way, even on a
  // machine busy with other tests.
  server->rules(R"({"delay_ms": {")" + requestPath(4) + R"(": 1500}})");
  const auto before = server->requests().size();
  auto running = std::async(std::launch::async, [&] { return download("r1:114", names(8)); });
  // Cancel once file 4 has been asked for. Waiting on the request itself, not a fixed time:
  // under load the first three files alone can take seconds.
  for (int i = 0; i < 6000 && requestsSince(before).size() < 4; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(requestsSince(before).size(), 4u) << "file 4 was never asked for";
  // File 4 is in transfer now. It is still finished, stored and reported, and the cancel takes
  // effect before file 5 is requested.
  downloads.requestCancel("r1:114");
  auto result = running.get();
  ASSERT_TRUE(result) << result.error();
  EXPECT_FALSE(*result);
  EXPECT_EQ(events, (std::vector<std::string>{progress(1, 8), progress(2, 8), progress(3, 8),
                                              progress(4, 8)}));
  EXPECT_EQ(storedBody(4), body(4));
  EXPECT_FALSE(fs::exists(stored(5)));
  EXPECT_EQ(requestsSince(before).size(), 4u);
  server->rules("{}");
  EXPECT_EQ(download("r1:114", names(8)), true) << "the cancel ended with its download";
}

TEST_F(RecitationDownload, AFailedFileEndsTheDownloadAndARerunResumesThere) {
  const auto before = server->requests().size();
  auto files = names(3);
  // The list becomes 1, 99, 3: one file that works, one that fails, and one that must not be tried
  // after the failure.
  files[1] = "114099.mp3"; // not on the server
  auto failed = download("r1:114", files);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("404"), std::string::npos) << failed.error();
  EXPECT_EQ(events, std::vector<std::string>{progress(1, 3)});
  EXPECT_TRUE(fs::exists(stored(1)));
  EXPECT_FALSE(fs::exists(scratch.path() / "recitations/r1/114099.mp3"));

  server->serve(FOLDER, "114099.mp3", body(99));
  events.clear();
  const auto retried = server->requests().size();
  ASSERT_EQ(download("r1:114", files), true);
  // File 1 is in the store and is not asked for again. With the first run's requests for 1 and 99,
  // that makes the four counted below.
  EXPECT_EQ(requestsSince(retried),
            (std::vector<std::string>{"/data/" + FOLDER + "/114099.mp3", requestPath(3)}));
  EXPECT_EQ(requestsSince(before).size(), 4u);
  // The rerun counts from the start of the list: the stored file 1 is reported again as done.
  EXPECT_EQ(events, (std::vector<std::string>{progress(1, 3), progress(2, 3), progress(3, 3)}));
}

TEST_F(RecitationDownload, ABodyCutOffMidwayLeavesNoStoredFile) {
  // File 1 comes through whole, so the single progress event below belongs to it and none to the
  // cut file.
  server->rules(R"({"cut": [")" + requestPath(2) + R"("]})");
  auto result = download("r1:114", names(2));
  ASSERT_FALSE(result);
  EXPECT_FALSE(fs::exists(stored(2)));
  EXPECT_EQ(events, std::vector<std::string>{progress(1, 2)});
  server->rules("{}");
  EXPECT_EQ(download("r1:114", names(2)), true);
  EXPECT_EQ(storedBody(2), body(2));
}

// Stands in for a full disk: the write fails with the system's message and the file
// never gets its final name.
TEST_F(RecitationDownload, AWriteFailureReportsTheSystemMessageAndLeavesNoStoredFile) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with EFBIG instead, whose text is the "File too large" expected below.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Body 1 is 4011 bytes, so the write fails partway. Only the soft limit is lowered, which allows
  // raising it again afterwards. The limit holds for the whole process, so it is restored before
  // any check on the result.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto result = download("r1:114", names(1));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), name(1) + ": File too large");
  EXPECT_FALSE(fs::exists(stored(1)));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(download("r1:114", names(1)), true) << "the leftover .part is overwritten";
  EXPECT_EQ(storedBody(1), body(1));
}

TEST_F(RecitationDownload, QuittingAbortsTheTransferWithoutStoringIt) {
  // quit while file 1 is held back by the server, not after a guessed time: a busy machine
  // could otherwise finish both files first
  server->rules(R"({"delay_ms": {")" + requestPath(1) + R"(": 3000}})");
  const auto before = server->requests().size();
  auto running = std::async(std::launch::async, [&] { return download("r1:114", names(2)); });
  for (int i = 0; i < 6000 && requestsSince(before).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Unlike a cancel, which lets the current file finish and returns false, quitting breaks off the
  // transfer and returns an error.
  quitting = true;
  auto result = running.get();
  ASSERT_FALSE(result);
  EXPECT_FALSE(fs::exists(stored(1)));
  EXPECT_TRUE(events.empty());
}

// Each answer is the only file asked for; none of them may be stored as a verse.
TEST_F(RecitationDownload, AnswersThatAreNotRecordingsAreRefusedAndNothingIsWritten) {
  server->serve(FOLDER, "page.html", "<html>sign in to continue</html>");
  server->serve(FOLDER, name(20), "<html>not found</html>");
  server->serve(FOLDER, name(21), "");
  server->serve(FOLDER, name(22), "ID");
  // The upper half of the third byte is the bit-rate index: 0xF0 gives 15, while the accepted
  // header further down has 0x90, index 9.
  server->serve(FOLDER, name(23), std::string("\xff\xfb\xf0\x64", 4) + std::string(3000, '\0'));
  const std::string page = "/data/" + FOLDER + "/page.html";
  struct Case {
    int verse;
    std::string rules, error;
  };
  // A 302 without a target is reported as such, while one with a target is followed and the page
  // behind it judged. That page's type is reported without its charset parameter. Verses 20 to 23
  // get past the type check and are refused by their first bytes: HTML, nothing, an incomplete
  // "ID3" and an invalid frame header.
  const Case cases[] = {
      {1, R"({"status": {")" + requestPath(1) + R"(": [302]}})", "answered 302"},
      {2,
       R"({"status": {")" + requestPath(2) + R"(": [302, ")" + page + R"("]}, "type": {")" + page +
           R"(": "text/html; charset=utf-8"}})",
       "sent text/html instead"},
      {3, R"({"type": {")" + requestPath(3) + R"(": "text/html"}})", "sent text/html instead"},
      {20, "{}", "does not begin like an MP3"},
      {21, "{}", "does not begin like an MP3"},
      {22, "{}", "does not begin like an MP3"},
      {23, "{}", "does not begin like an MP3"}, // the bit-rate index 15 does not exist
  };
  for (const auto& c : cases) {
    server->rules(c.rules);
    auto result = download("r1:114", {name(c.verse)});
    ASSERT_FALSE(result) << c.verse;
    EXPECT_NE(result.error().find(name(c.verse) + ": the "), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
    EXPECT_TRUE(nothingOf(c.verse)) << c.verse;
  }
  EXPECT_TRUE(events.empty());

  // a bare MPEG frame header and a typed answer with parameters are recordings
  const std::string frames = std::string("\xff\xfb\x90\x64", 4) + std::string(3000, '\0');
  server->serve(FOLDER, name(24), frames);
  // The mixed case and the parameter check that the type is compared without regard to either.
  server->rules(R"({"type": {")" + requestPath(24) + R"(": "Audio/MPEG; q=1"}})");
  ASSERT_EQ(download("r1:114", {name(24)}), true);
  EXPECT_EQ(storedBody(24), frames);
}

TEST_F(RecitationDownload, ARecordingAboveTheBoundIsRefusedWithoutBeingRead) {
  // The three bytes of "ID3" count too: verse 30 is 3 + (MAX - 3), exactly the bound, and verse 31
  // is one byte more.
  server->serve(FOLDER, name(30), std::string("ID3") + std::string(MAX_VERSE_BYTES - 3, 'x'));
  server->serve(FOLDER, name(31), std::string("ID3") + std::string(MAX_VERSE_BYTES - 2, 'x'));
  // a length announced far above the bound; the body itself is small
  const std::string claimed = R"({"claim_length": {")" + requestPath(1) +
                              R"(": 100000000000}, "endless": [")" + requestPath(2) + R"("]})";
  struct Case {
    int verse;
    std::string rules;
  };
  // Three ways past the bound: verse 1 announces too great a length, verse 2 sends a body that
  // does not end, and verse 31 is really one byte too long. All must give the same message and
  // leave no .part behind.
  for (const Case& c : {Case{1, claimed}, Case{2, claimed}, Case{31, "{}"}}) {
    server->rules(c.rules);
    auto result = download("r1:114", {name(c.verse)});
    ASSERT_FALSE(result) << c.verse;
    EXPECT_EQ(result.error(), name(c.verse) + ": the recording is larger than 16 MiB");
    EXPECT_TRUE(nothingOf(c.verse)) << c.verse;
  }
  server->rules("{}");
  ASSERT_EQ(download("r1:114", {name(30)}), true) << "exactly the bound is stored";
  EXPECT_EQ(fs::file_size(stored(30)), MAX_VERSE_BYTES);
}

TEST_F(RecitationDownload, AStaleCancellationIsClearedWhenTheDownloadStarts) {
  // No download holds this key yet, so the request must not carry over to the one started next.
  downloads.requestCancel("r1:114");
  EXPECT_EQ(download("r1:114", names(2)), true);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(RecitationDownload, BadRequestsCreateNothing) {
  struct Case {
    std::string folder, reciter;
    std::vector<std::string> files;
    std::string error;
  };
  // In the third case a valid name comes before the bad one: the whole list has to be checked
  // before the first file is fetched.
  const Case cases[] = {
      {"a..b", "r1", names(1), "invalid request"},
      {FOLDER, "r1", {"0010.mp3"}, "invalid request"},
      {FOLDER, "r1", {name(1), "114002.MP3"}, "invalid request"},
      {"", "r1", names(1), "invalid request"},
      {FOLDER, "a/b", names(1), "invalid reciter"},
  };
  const auto before = server->requests().size();
  for (const auto& c : cases) {
    auto result = download("k", c.files, c.folder, c.reciter);
    ASSERT_FALSE(result) << c.folder << " " << c.reciter;
    EXPECT_EQ(result.error(), c.error) << c.folder << " " << c.reciter;
  }
  // Not even the parent folder may exist, so the checks have to come before any folder is created.
  EXPECT_FALSE(fs::exists(scratch.path() / "recitations"));
  EXPECT_EQ(server->requests().size(), before);
}

TEST_F(RecitationDownload, AnEmptyListCreatesTheFolderAndSucceeds) {
  // With no files there is nothing to fetch or report, but the reciter's folder is still made.
  EXPECT_EQ(download("r1:114", {}), true);
  EXPECT_TRUE(fs::is_directory(scratch.path() / "recitations/r1"));
  EXPECT_TRUE(events.empty());
}

TEST_F(RecitationDownload, AServerOutsideTheTrustSettingsIsRefused) {
  const RecitationDownloads::Pending pending(downloads, "k");
  // Without the test server's CA file its certificate cannot be verified, so the transfer fails
  // before any file is done. That is why a null progress callback will do here.
  auto result = downloadRecitation(
      {.key = "k", .reciter = "r1", .folder = FOLDER, .files = names(1)}, scratch.path(),
      {.base = server->base(), .caFile = ""}, pending, nullptr, quitting);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().find("certificate"), std::string::npos) << result.error();
  EXPECT_FALSE(fs::exists(stored(1)));
}

} // namespace
} // namespace noorvia
