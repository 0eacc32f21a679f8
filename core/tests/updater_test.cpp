// The updater facility end to end through its bridge commands: a loopback HTTPS server with its
// own CA, packages signed by the minisign CLI, and a per-user install tree in a scratch folder.
#include "updater/updater_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "native_texts.h"
#include "package_archive.h"
#include "recording_app_handle.h"
#include "signing_key.h"
#include "updater/update_install.h"
#include "verse_server.h"

namespace noorvia::host {
namespace {

namespace fs = std::filesystem;
using testing::readText;

// Folder below `/data/` on the server; the served files, the package address and the manifest
// address are all built from it.
const std::string UPDATES = "updates";

// The page shows a reason that begins with an Arabic letter (U+0600–U+06FF) to the user as it
// is; any other reason is a diagnostic and the user reads the page's own line.
bool forTheUser(const std::string& reason) {
  // UTF-8 writes U+0600 as D8 80 and U+06FF as DB BF, so the first byte alone decides. Without the
  // cast, a signed char would hold 0xD8 as -40 and fail the range test; an empty reason gives 0
  // and counts as a diagnostic.
  const auto lead = static_cast<unsigned char>(reason.empty() ? 0 : reason[0]);
  return lead >= 0xD8 && lead <= 0xDB;
}

// The server, the keys and the package are made once and shared by the tests. The scratch folder
// and the recording handle are ordinary members, so each test starts with a fresh tree and an
// empty event log.
class Updater : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    server = new testing::VerseServer();
    key = new testing::SigningKey();
    otherKey = new testing::SigningKey();
    // The package as the release makes it; its top folder's name is its own, not the tree's.
    packages = new testing::ScratchDir();
    testing::makeArchive(package(), testing::installTreeEntries("noorvia-0.9.1", "0.9.1"));
  }
  static void TearDownTestSuite() {
    delete server;
    delete key;
    delete otherKey;
    delete packages;
  }

  void SetUp() override {
    // Builds the installed 0.9.0 tree from the same description the package is made from. Entries
    // without `data` are skipped, and the tree's path is made relative because dir.write gets
    // paths inside the scratch folder.
    for (const Json& entry : testing::installTreeEntries("", "0.9.0"))
      if (entry.contains("data"))
        dir.write(tree().lexically_relative(dir.path()) /
                      entry["name"].get<std::string>().substr(1),
                  entry["data"].get<std::string>());
    fs::permissions(tree() / "noorvia-desktop", fs::perms::owner_exec, fs::perm_options::add);
    // A user file outside the tree; the install test reads it again to show that the swap replaces
    // the program folder alone.
    dir.write("home/.local/share/com.zarqelvo.noorvia/settings", "mine");
    // Each test starts with a valid offer of 0.9.1, so a test that needs a bad one has to publish
    // over it.
    publish(readText(package()), key->sign(package()));
  }
  // The server outlives the test, so a rule left in place, such as a cut download, would also
  // spoil the next test's transfers.
  void TearDown() override { server->rules("{}"); }

  fs::path tree() const { return dir.path() / "home/.local/lib/noorvia"; }
  static fs::path package() { return packages->path() / "noorvia-0.9.1.tar.gz"; }
  // Has no host part because the server's rules are keyed by this path; publish() puts the
  // server's base in front for the manifest.
  std::string packagePath() const { return "/data/" + UPDATES + "/noorvia-0.9.1.tar.gz"; }

  // Serves `bytes` as the package and a manifest offering it with `signature` and `size`
  // (by default the length of `bytes`).
  void publish(const std::string& bytes, const std::string& signature,
               const std::string& version = "0.9.1", std::optional<std::uint64_t> size = {}) {
    server->serve(UPDATES, "noorvia-0.9.1.tar.gz", bytes);
    // The signature is sent here as Base64 of the minisign text. The single-platform test sends
    // the plain text, so both accepted forms are covered.
    manifest(Json{{"version", version},
                  {"notes", "ملاحظات"},
                  {"pub_date", "2026-12-15T10:00:00Z"},
                  {"platforms",
                   {{"linux-x86_64",
                     {{"url", server->base() + packagePath()},
                      {"signature", testing::base64(signature)},
                      {"size", size.value_or(bytes.size())}}}}}});
  }
  void manifest(const Json& value) { server->serve(UPDATES, "latest.json", value.dump()); }

  // Trusts just the server's CA and the first key, so a package signed with `otherKey` has to
  // fail. The current version stays 0.9.0 even after an install, since it is a setting and is not
  // read from the tree.
  std::shared_ptr<UpdaterService> service(fs::path executable = {}) {
    // A default argument cannot call the non-static tree(), so an empty path stands for the
    // installed executable.
    if (executable.empty())
      executable = tree() / "noorvia-desktop";
    return std::make_shared<UpdaterService>(
        updater::UpdaterSettings{.endpoint = server->base() + "/data/" + UPDATES + "/latest.json",
                                 .publicKey = testing::base64(key->publicKey()),
                                 .currentVersion = "0.9.0",
                                 .http = {.caFile = server->caFile()}},
        executable, "com.zarqelvo.noorvia.desktop",
        UpdaterTexts{.systemWide = std::string(texts::UPDATE_SYSTEM_WIDE),
                     .notInstallTree = std::string(texts::UPDATE_NOT_INSTALLED)});
  }

  // Runs one command as the page would and waits for its answer. Without a given service it builds
  // a new one, so changes a test makes to the tree or the manifest between calls are seen afresh.
  CommandResult call(const std::string& name, std::shared_ptr<UpdaterService> updater = nullptr) {
    if (!updater)
      updater = service();
    CommandRegistry registry;
    EXPECT_TRUE(registry.add(updaterPlugin(updater).commands).has_value());
    CommandContext context{app};
    std::promise<CommandResult> answer;
    // The callback holds `answer` by reference, which works because get() below blocks until it
    // has run. There is no time limit: a command that never answers hangs the test, and a second
    // answer would make set_value throw.
    registry.dispatch(name, Json::object(), context,
                      [&](CommandResult result) { answer.set_value(std::move(result)); });
    auto result = answer.get_future().get();
    updater->stop();
    return result;
  }
  CommandResult install() { return call("plugin:updater|download_and_install"); }

  // The events of the download: the announced length, the sum of the pieces, and the end.
  struct Download {
    std::uint64_t announced = 0, received = 0;
    int started = 0, finished = 0;
  };
  // Rebuilds the totals from the handle's whole log, so they add up over several installs in one
  // test. A line `emit updater-download {"event":"Progress","data":{"chunkLength":5}}` adds 5 to
  // `received`, while `announced` keeps the latest value.
  Download downloadEvents() const {
    Download seen;
    const std::string prefix = "emit updater-download ";
    for (const std::string& call : app.calls()) {
      if (!call.starts_with(prefix))
        continue;
      const Json event = Json::parse(call.substr(prefix.size()));
      if (event["event"] == "Started") {
        ++seen.started;
        seen.announced = event["data"]["contentLength"];
      } else if (event["event"] == "Progress") {
        seen.received += event["data"]["chunkLength"].get<std::uint64_t>();
      } else if (event["event"] == "Finished") {
        ++seen.finished;
      }
    }
    return seen;
  }

  // Relies on SetUp placing nothing but the tree in `home/.local/lib`; another file put there by a
  // test would fail the last check.
  void expectOldTreeUntouched() {
    EXPECT_EQ(readText(tree() / "noorvia-desktop"), "#!/bin/sh\necho 0.9.0\n");
    EXPECT_EQ(readText(tree() / "adhan/nabawi.mp3"), "ID3 0.9.0");
    EXPECT_FALSE(
        fs::exists(updater::previousTree({.root = tree(), .executable = "noorvia-desktop"})));
    // Nothing is left beside the tree: no staging folder, no download.
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(tree().parent_path()))
      beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{"noorvia"});
  }

  // Pointers, so that SetUpTestSuite creates these objects and TearDownTestSuite ends them, rather
  // than static initialisation at program start.
  static testing::VerseServer* server;
  static testing::SigningKey* key;
  static testing::SigningKey* otherKey;
  static testing::ScratchDir* packages;
  testing::ScratchDir dir;
  testing::RecordingAppHandle app;
};
testing::VerseServer* Updater::server = nullptr;
testing::SigningKey* Updater::key = nullptr;
testing::SigningKey* Updater::otherKey = nullptr;
testing::ScratchDir* Updater::packages = nullptr;

TEST_F(Updater, CheckReportsOnlyANewerVersion) {
  // Both rank above 0.9.0: 1.0.0-rc.1 is a pre-release, but its major number already decides. The
  // package's bytes stay the same throughout, as the check goes by the manifest's version.
  for (const char* version : {"0.9.1", "1.0.0-rc.1"}) {
    publish(readText(package()), key->sign(package()), version);
    auto found = call("plugin:updater|check");
    ASSERT_TRUE(found.has_value()) << found.error();
    EXPECT_EQ((*found)["version"], version);
    EXPECT_EQ((*found)["currentVersion"], "0.9.0");
    EXPECT_EQ((*found)["date"], "2026-12-15T10:00:00Z");
    EXPECT_EQ((*found)["body"], "ملاحظات");
    EXPECT_EQ((*found)["rawJson"]["version"], version);
  }
  // The same version, an older one, and 0.9.0-rc.2, which semantic versioning ranks below the
  // 0.9.0 release. Having nothing newer is a successful null answer, not an error.
  for (const char* version : {"0.9.0", "0.8.5", "0.9.0-rc.2"}) {
    publish(readText(package()), key->sign(package()), version);
    auto found = call("plugin:updater|check");
    ASSERT_TRUE(found.has_value()) << found.error();
    EXPECT_TRUE(found->is_null()) << version;
  }
}

TEST_F(Updater, CheckReadsTheSinglePlatformFormWithoutOptionalKeys) {
  manifest(Json{{"version", "0.9.1"},
                {"url", server->base() + packagePath()},
                {"signature", key->sign(package())},
                {"size", fs::file_size(package())}});
  auto found = call("plugin:updater|check");
  ASSERT_TRUE(found.has_value()) << found.error();
  EXPECT_EQ((*found)["version"], "0.9.1");
  EXPECT_TRUE((*found)["date"].is_null());
  EXPECT_TRUE((*found)["body"].is_null());
}

TEST_F(Updater, CheckFailsOnABadDateAnOversizedManifestOrNone) {
  // The date lacks the `T`, the seconds and the offset. `size` is missing too, but parseManifest
  // checks `pub_date` before it looks at the package's keys, so the error names the date.
  manifest(Json{{"version", "0.9.1"},
                {"pub_date", "2026-12-15 10:00"},
                {"url", server->base() + packagePath()},
                {"signature", "s"}});
  auto found = call("plugin:updater|check");
  ASSERT_FALSE(found.has_value());
  EXPECT_NE(found.error().find("pub_date"), std::string::npos) << found.error();

  // A manifest padded past any real one is refused rather than read into memory whole.
  manifest(Json{{"version", "0.9.1"},
                {"notes", std::string(updater::MAX_TEXT_BYTES, 'x')},
                {"url", server->base() + packagePath()},
                {"signature", key->sign(package())}});
  // The notes alone are 1,048,576 bytes, the full bound, so the JSON around them takes the answer
  // over it. The transfer is stopped before any parsing.
  found = call("plugin:updater|check");
  ASSERT_FALSE(found.has_value());
  EXPECT_NE(found.error().find("larger than"), std::string::npos) << found.error();

  fs::remove(server->root() / "data" / UPDATES / "latest.json");
  found = call("plugin:updater|check");
  ASSERT_FALSE(found.has_value());
  EXPECT_NE(found.error().find("404"), std::string::npos) << found.error();
}

TEST_F(Updater, InstallSwapsInTheNewTreeAndKeepsThePrevious) {
  auto installed = install();
  ASSERT_TRUE(installed.has_value()) << installed.error();
  EXPECT_TRUE(installed->is_null());
  // The new files stand at the old path although the archive's top folder is `noorvia-0.9.1`, so
  // that name does not reach the installed tree.
  EXPECT_EQ(readText(tree() / "noorvia-desktop"), "#!/bin/sh\necho 0.9.1\n");
  EXPECT_EQ(readText(tree() / "adhan/nabawi.mp3"), "ID3 0.9.1");
  const fs::path previous =
      updater::previousTree({.root = tree(), .executable = "noorvia-desktop"});
  EXPECT_EQ(readText(previous / "noorvia-desktop"), "#!/bin/sh\necho 0.9.0\n");
  EXPECT_EQ(readText(dir.path() / "home/.local/share/com.zarqelvo.noorvia/settings"), "mine");

  const Download seen = downloadEvents();
  EXPECT_EQ(seen.started, 1);
  EXPECT_EQ(seen.announced, fs::file_size(package()));
  EXPECT_EQ(seen.received, seen.announced);
  EXPECT_EQ(seen.finished, 1);

  // The new version's start removes the tree it replaced.
  auto updater = service();
  forgetPreviousVersion(updater);
  // The removal may still be running when the call returns, so this polls for at most 500 × 10 ms,
  // or 5 seconds, before the service is stopped and the result checked.
  for (int i = 0; i < 500 && fs::exists(previous); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  updater->stop();
  EXPECT_FALSE(fs::exists(previous));
  EXPECT_TRUE(fs::exists(tree() / "noorvia-desktop"));
}

TEST_F(Updater, WithoutALengthStartedAnnouncesZero) {
  // Without a Content-Length, curl reports -1 and Sink::start() passes on 0. The stated size is
  // then enforced on the received bytes alone, and the install still succeeds.
  server->rules(Json{{"no_length", {packagePath()}}}.dump());
  auto installed = install();
  ASSERT_TRUE(installed.has_value()) << installed.error();
  const Download seen = downloadEvents();
  EXPECT_EQ(seen.started, 1);
  EXPECT_EQ(seen.announced, 0u);
  EXPECT_EQ(seen.received, fs::file_size(package()));
}

TEST_F(Updater, BadPackagesAreRejectedAndTheInstallIsUntouched) {
  const std::string bytes = readText(package());
  std::string tampered = bytes;
  // Flips one bit and keeps the length, so the size check passes and only the signature can expose
  // the change.
  tampered[tampered.size() / 2] ^= 1;
  std::string comment = key->sign(package());
  // The replacement is also 12 characters long and leaves the package's own signature intact;
  // minisign covers the trusted comment with a second signature, which no longer matches. If the
  // text were not found, replace() would throw.
  comment.replace(comment.find("noorvia test"), 12, "noorvia TEST");
  const struct {
    const char* what;
    std::string served, signature;
    const char* rules;
  } cases[] = {
      {"tampered package", tampered, key->sign(package()), "{}"},
      {"tampered trusted comment", bytes, comment, "{}"},
      {"another key", bytes, otherKey->sign(package()), "{}"},
      {"truncated download", bytes, key->sign(package()), nullptr},
      {"legacy signature", bytes, key->sign(package(), true), "{}"},
  };
  for (const auto& c : cases) {
    publish(c.served, c.signature);
    // A null `rules` means the cut rule, which is built here because it needs packagePath() and a
    // `const char*` could not own the dumped text.
    server->rules(c.rules ? c.rules : Json{{"cut", {packagePath()}}}.dump());
    auto installed = install();
    ASSERT_FALSE(installed.has_value()) << c.what;
    EXPECT_FALSE(forTheUser(installed.error())) << c.what << ": " << installed.error();
    expectOldTreeUntouched();
  }
}

TEST_F(Updater, APackageIsReadNoFurtherThanTheSizeTheManifestStates) {
  const std::string bytes = readText(package());
  const std::string signature = key->sign(package());
  // With N bytes served, the endless body is stopped as it passes N and the 100 GB claim is
  // refused on its announced length. A stated N-1 stops the piece that would exceed it; a stated
  // N+1 lets all N bytes arrive and fails in the final comparison. The last two send no length,
  // since an announced N would be refused at once.
  const struct {
    const char* what;
    std::uint64_t stated;
    Json rules;
  } cases[] = {
      {"an endless body", bytes.size(), {{"endless", {packagePath()}}}},
      {"a length of 100 GB announced", bytes.size(), {{"claim_length", {{packagePath(), 1e11}}}}},
      {"more than stated, no length", bytes.size() - 1, {{"no_length", {packagePath()}}}},
      {"less than stated", bytes.size() + 1, {{"no_length", {packagePath()}}}},
  };
  for (const auto& c : cases) {
    publish(bytes, signature, "0.9.1", c.stated);
    server->rules(c.rules.dump());
    // The event log keeps growing over the cases, so each case is measured against the total
    // before it.
    const std::uint64_t before = downloadEvents().received;
    auto installed = install();
    ASSERT_FALSE(installed.has_value()) << c.what;
    EXPECT_NE(installed.error().find("is not the " + std::to_string(c.stated) +
                                     " bytes the manifest states"),
              std::string::npos)
        << c.what << ": " << installed.error();
    // A refused piece is never reported as progress, so the sum cannot pass the stated size even
    // when the server sends more.
    EXPECT_LE(downloadEvents().received - before, c.stated) << c.what;
    expectOldTreeUntouched();
  }
}

TEST_F(Updater, ACopyThatIsNotTheUsersAnswersAtOnceAndFetchesNothing) {
  const std::size_t before = server->requests().size();
  // A tree owned by someone else, as under /usr; the tests run as root, who could write anyway.
  ASSERT_EQ(::chown(tree().c_str(), 65534, 65534), 0);
  auto refused = install();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), texts::UPDATE_SYSTEM_WIDE);
  EXPECT_TRUE(forTheUser(refused.error()));
  EXPECT_NE(refused.error().find("apt"), std::string::npos);
  // Gives the tree back to the user, so that the second refusal can come only from the missing
  // desktop entry.
  ASSERT_EQ(::chown(tree().c_str(), ::geteuid(), ::getegid()), 0);

  // A build folder: no desktop entry beside the executable.
  fs::remove(tree() / "com.zarqelvo.noorvia.desktop");
  refused = install();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), texts::UPDATE_NOT_INSTALLED);
  EXPECT_TRUE(forTheUser(refused.error()));
  // An unchanged request count shows that both refusals came before even the manifest was fetched.
  EXPECT_EQ(server->requests().size(), before);
  EXPECT_EQ(readText(tree() / "noorvia-desktop"), "#!/bin/sh\necho 0.9.0\n");
}

} // namespace
} // namespace noorvia::host
