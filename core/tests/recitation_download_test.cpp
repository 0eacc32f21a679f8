/*
 * Downloads small verse files from a local HTTPS server into a scratch folder and checks three
 * traces of each run: the progress events, the requests the server saw and the files left on disk.
 * Most tests call the downloader directly through the fixture's download(); the first goes through
 * the command registry. The server lives for the whole suite and its request log keeps growing, so
 * tests note the log's size first and look only at what follows. Timed tests run the download on a
 * second thread and wait for a request to show up before they cancel or quit.
 */
#include "recitations/downloader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <future>

#include "recitation_commands.h"
#include "recording_app_handle.h"
#include "scratch_dir.h"
#include "verse_server.h"

namespace noorvia {
namespace {

namespace fs = std::filesystem;
using host::CommandResult;

const std::string FOLDER = "Test_64kbps";

// Different for each verse, so a file stored under the wrong name is noticed, and over 4000 bytes
// long, which the file size limit in the write failure test relies on.
std::string body(int n) {
  return "ID3 verse " + std::to_string(n) + std::string(4000, 'a' + n);
}
std::string name(int n) {
  // Exactly enough for "114001.mp3" and its terminator, so `n` must stay within three digits.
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
std::string requestPath(int n) {
  return "/data/" + FOLDER + "/" + name(n);
}

// Each test gets its own scratch folder, cancellation list, quit flag and event list. Only the
// server is shared.
class RecitationDownload : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    server = new testing::VerseServer();
    for (int n = 1; n <= 8; ++n)
      server->serve(FOLDER, name(n), body(n));
  }
  static void TearDownTestSuite() { delete server; }
  // The server outlives the test, so a delay or cut left in place would disturb the next one.
  void TearDown() override { server->rules("{}"); }

  // True means every file is in place, false that the download was cancelled, and an error that it
  // failed or was aborted. `events` is filled on the thread that runs this, so read it only after
  // the call has returned.
  std::expected<bool, std::string> download(const std::string& key,
                                            const std::vector<std::string>& files,
                                            const std::string& folder = FOLDER,
                                            const std::string& reciter = "r1") {
    return downloadRecitation(
        {.key = key, .reciter = reciter, .folder = folder, .files = files}, scratch.path(),
        {.base = server->base(), .caFile = server->caFile()}, downloads,
        [this](std::string payload) { events.push_back(payload); }, quitting);
  }
  // Fixed to reciter "r1", the default of download().
  fs::path stored(int n) const { return scratch.path() / "recitations/r1" / name(n); }
  std::string storedBody(int n) const {
    std::ifstream in(stored(n), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // `before` is the log's size noted earlier; the result is the requests added since then, in
  // order.
  std::vector<std::string> requestsSince(std::size_t before) const {
    auto all = server->requests();
    return {all.begin() + static_cast<long>(before), all.end()};
  }
  // The exact payload text, key order included, such as {"key":"r1:114","done":1,"total":8}.
  static std::string progress(int done, int total, const std::string& key = "r1:114") {
    return R"({"key":")" + key + R"(","done":)" + std::to_string(done) + R"(,"total":)" +
           std::to_string(total) + "}";
  }

  static testing::VerseServer* server;
  testing::ScratchDir scratch;
  RecitationDownloads downloads;
  // Atomic because the quit test sets it while the download reads it on another thread.
  std::atomic<bool> quitting{false};
  std::vector<std::string> events;
};
testing::VerseServer* RecitationDownload::server = nullptr;

// Through the command, as the page calls it: the answer arrives from the worker pool.
TEST_F(RecitationDownload, StoredFilesAreSkippedAndEveryFileReportsProgressInOrder) {
  // With 2, 5 and 8 already stored, only 1, 3, 4, 6 and 7 may be requested, yet progress still has
  // to count all eight.
  for (int n : {2, 5, 8})
    scratch.write(fs::path("recitations/r1") / name(n), body(n));
  auto service = std::make_shared<RecitationService>(
      scratch.path(), RecitationServer{.base = server->base(), .caFile = server->caFile()});
  host::CommandRegistry registry;
  ASSERT_TRUE(registry.add(recitationCommands(service)));
  testing::RecordingAppHandle app;
  host::CommandContext context{app};
  std::promise<CommandResult> answer;
  const auto before = server->requests().size();
  registry.dispatch("download_recitation",
                    {{"key", "r1:114"}, {"reciter", "r1"}, {"folder", FOLDER}, {"files", names(8)}},
                    context, [&](CommandResult result) { answer.set_value(std::move(result)); });
  // Blocks until the worker has answered, which also keeps `app`, `context` and `answer` alive for
  // as long as the command uses them.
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
  // Files are fetched one after another, so while file 4 is held back there can be no fifth
  // request. Should this fail, the destructor of `running` still waits for the download before the
  // fixture goes away.
  ASSERT_EQ(requestsSince(before).size(), 4u) << "file 4 was never asked for";
  downloads.requestCancel("r1:114");
  auto result = running.get();
  ASSERT_TRUE(result) << result.error();
  // A cancel is a normal outcome with the value false, not an error.
  EXPECT_FALSE(*result);
  EXPECT_EQ(events, (std::vector<std::string>{progress(1, 8), progress(2, 8), progress(3, 8),
                                              progress(4, 8)}));
  EXPECT_EQ(storedBody(4), body(4));
  EXPECT_FALSE(fs::exists(stored(5)));
  EXPECT_EQ(requestsSince(before).size(), 4u);
  EXPECT_FALSE(downloads.takeCancel("r1:114")) << "the request was consumed";
}

TEST_F(RecitationDownload, AFailedFileEndsTheDownloadAndARerunResumesThere) {
  const auto before = server->requests().size();
  auto files = names(3);
  // The missing file sits in the middle: file 1 must survive the failure and file 3 must not be
  // asked for.
  files[1] = "114099.mp3"; // not on the server
  auto failed = download("r1:114", files);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("404"), std::string::npos) << failed.error();
  EXPECT_EQ(events, std::vector<std::string>{progress(1, 3)});
  EXPECT_TRUE(fs::exists(stored(1)));
  EXPECT_FALSE(fs::exists(scratch.path() / "recitations/r1/114099.mp3"));

  // The same name becomes available, so the rerun can pick up at the file that failed.
  server->serve(FOLDER, "114099.mp3", body(99));
  events.clear();
  const auto retried = server->requests().size();
  ASSERT_EQ(download("r1:114", files), true);
  EXPECT_EQ(requestsSince(retried),
            (std::vector<std::string>{"/data/" + FOLDER + "/114099.mp3", requestPath(3)}));
  // Both runs together: file 1 once, 114099 twice (the 404 and the retry) and file 3 once. Asking
  // for file 1 again would make it five.
  EXPECT_EQ(requestsSince(before).size(), 4u);
  EXPECT_EQ(events, (std::vector<std::string>{progress(1, 3), progress(2, 3), progress(3, 3)}));
}

TEST_F(RecitationDownload, ABodyCutOffMidwayLeavesNoStoredFile) {
  // The server breaks off in the middle of file 2. The partial body must not take the final name,
  // or the rerun below would skip it as already stored.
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
  // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG,
  // whose message is the "File too large" expected below.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 1000 bytes is less than one verse body. Only the soft limit is lowered, because an
  // unprivileged process could not raise a lowered hard limit again.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto result = download("r1:114", names(1));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and signal are process-wide, so both are restored before the first assertion that could
  // leave the test early.
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "File too large");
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
  // File 1 has been requested and its answer is held for three seconds, so the flag is raised in
  // mid-transfer.
  quitting = true;
  auto result = running.get();
  // Unlike a cancel, which returns false and keeps the current file, quitting is reported as an
  // error and drops it.
  ASSERT_FALSE(result);
  EXPECT_FALSE(fs::exists(stored(1)));
  EXPECT_TRUE(events.empty());
}

TEST_F(RecitationDownload, AStaleCancellationIsClearedWhenTheDownloadStarts) {
  // Requested before the download exists. If it were still honoured, the run would stop early and
  // return false.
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
  // In turn: dots in the folder, a file name with too few digits, an upper-case extension, an
  // empty folder and a slash in the reciter. The third list starts with a valid name, so the whole
  // list has to be checked before anything is fetched.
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
  // Refusal comes before any side effect: not even the top folder is made, and the server hears
  // nothing.
  EXPECT_FALSE(fs::exists(scratch.path() / "recitations"));
  EXPECT_EQ(server->requests().size(), before);
}

TEST_F(RecitationDownload, AnEmptyListCreatesTheFolderAndSucceeds) {
  EXPECT_EQ(download("r1:114", {}), true);
  EXPECT_TRUE(fs::is_directory(scratch.path() / "recitations/r1"));
  EXPECT_TRUE(events.empty());
}

TEST_F(RecitationDownload, AServerOutsideTheTrustSettingsIsRefused) {
  // Calls the downloader directly because download() passes the server's CA file. No progress
  // callback is needed, as no file gets finished.
  auto result = downloadRecitation(
      {.key = "k", .reciter = "r1", .folder = FOLDER, .files = names(1)}, scratch.path(),
      {.base = server->base(), .caFile = ""}, downloads, nullptr, quitting);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().find("certificate"), std::string::npos) << result.error();
  EXPECT_FALSE(fs::exists(stored(1)));
}

} // namespace
} // namespace noorvia
