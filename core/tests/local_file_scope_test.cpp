#include "host/local_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "scratch_dir.h"

namespace noorvia {
namespace {

namespace fs = std::filesystem;

class LocalFileScope : public ::testing::Test {
protected:
  LocalFileScope() {
    verse = scratch.write("recitations/Alafasy_128kbps/001001.mp3", "ID3");
    spaced = scratch.write("recitations/قارئ مع مسافة/001002.mp3", "ID3");
    secret = scratch.write("secret.txt", "do not serve");
    scratch.write("recitations-other/001001.mp3", "ID3"); // shares the root's name as a prefix
    fs::create_symlink(secret, root / "Alafasy_128kbps" / "link-out.mp3");
    fs::create_symlink(verse, root / "link-in.mp3");
    mkfifo((root / "pipe.mp3").c_str(), 0600);
  }

  // The path part of the URL the page would use, still encoded.
  static std::string urlPath(const fs::path& path) {
    return host::localFileUrl(path).substr(std::string("appfile://localhost").size());
  }

  testing::ScratchDir scratch;
  fs::path root = scratch.path() / "recitations";
  fs::path verse, spaced, secret;
};

TEST_F(LocalFileScope, FilesInsideAreServedThroughTheirUrls) {
  EXPECT_EQ(host::resolveLocalFile(root, urlPath(verse)).value(), fs::canonical(verse));
  EXPECT_EQ(host::resolveLocalFile(root, urlPath(spaced)).value(), fs::canonical(spaced));
  EXPECT_NE(host::localFileUrl(spaced).find("%20"), std::string::npos);
  // A link that stays inside the scope is fine.
  EXPECT_EQ(host::resolveLocalFile(root, urlPath(root / "link-in.mp3")).value(),
            fs::canonical(verse));
}

TEST_F(LocalFileScope, EverythingElseIsRefused) {
  const std::string r = urlPath(root);
  const std::string refused[] = {
      urlPath(secret),                                          // outside
      r + "/../secret.txt",                                     // traversal
      r + "/Alafasy_128kbps/..%2f..%2fsecret.txt",              // encoded traversal
      r + "/%2e%2e/secret.txt",                                 // encoded dots
      r + "/Alafasy_128kbps/link-out.mp3",                      // symlink leading out
      urlPath(scratch.path() / "recitations-other/001001.mp3"), // sibling sharing the prefix
      r + "/Alafasy_128kbps",                                   // a folder
      r + "/pipe.mp3",                                          // not a regular file
      r + "/Alafasy_128kbps/missing.mp3",
      r + "/Alafasy_128kbps/001001.mp3%00.txt", // encoded NUL
      r + "/Alafasy_128kbps/%zz",               // malformed escape
      "relative/001001.mp3",
  };
  for (const std::string& path : refused)
    EXPECT_FALSE(host::resolveLocalFile(root, path)) << path;
}

TEST_F(LocalFileScope, AMissingScopeFolderServesNothing) {
  fs::remove_all(root);
  EXPECT_FALSE(host::resolveLocalFile(root, urlPath(secret)));
  EXPECT_FALSE(host::resolveLocalFile(root, urlPath(root / "x.mp3")));
}

} // namespace
} // namespace noorvia
