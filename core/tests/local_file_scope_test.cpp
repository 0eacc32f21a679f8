/*
 * Checks which files the page may reach through local file URLs and what each answer carries. The
 * fixture builds a small tree with a served root, decoys beside it and links across its border.
 * Tests turn paths into URL paths, resolve them against the root, and then read whole answers:
 * status, headers, length and body. Range headers are also parsed on their own, without files, so
 * that their arithmetic can be checked apart from the serving.
 */
#include "host/local_files.h"

#include <gio/gio.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/linux/local_file_answer.h"
#include "scratch_dir.h"

namespace noorvia {
namespace {

namespace fs = std::filesystem;

class LocalFileScope : public ::testing::Test {
protected:
  // Besides plain files, the tree holds a case for each way a path can mislead: a link leading
  // out, a link staying inside, and a pipe that has a file's name but no contents to serve.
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
    // Cuts off the scheme and host but keeps the percent escapes, because decoding them is part of
    // what is tested.
    return host::localFileUrl(path).substr(std::string("appfile://localhost").size());
  }

  // Must stay above root, whose initialiser uses it: members are initialised in the order they are
  // declared.
  testing::ScratchDir scratch;
  fs::path root = scratch.path() / "recitations";
  fs::path verse, spaced, secret;
};

TEST_F(LocalFileScope, FilesInsideAreServedThroughTheirUrls) {
  // Compared with the canonical path, since the resolver returns the path with links followed.
  // This is why link-in.mp3 below yields the verse itself.
  EXPECT_EQ(host::resolveLocalFile(root, urlPath(verse)).value(), fs::canonical(verse));
  EXPECT_EQ(host::resolveLocalFile(root, urlPath(spaced)).value(), fs::canonical(spaced));
  EXPECT_NE(host::localFileUrl(spaced).find("%20"), std::string::npos);
  // A link that stays inside the scope is fine.
  EXPECT_EQ(host::resolveLocalFile(root, urlPath(root / "link-in.mp3")).value(),
            fs::canonical(verse));
}

TEST_F(LocalFileScope, EverythingElseIsRefused) {
  // Already encoded, so the suffixes added below reach the resolver exactly as written, escapes
  // included.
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

// With the root gone there is nothing to compare a path with, so even a path that would lie under
// it is refused.
TEST_F(LocalFileScope, AMissingScopeFolderServesNothing) {
  fs::remove_all(root);
  EXPECT_FALSE(host::resolveLocalFile(root, urlPath(secret)));
  EXPECT_FALSE(host::resolveLocalFile(root, urlPath(root / "x.mp3")));
}

// Both ends of a range are inclusive and counted from 0, so the last byte of 10 is 9. A suffix
// counts back from the end: -3 gives 10 - 3 = 7 to 9, and -30 is cut to the whole file. A start at
// or past the end is unsatisfiable, as is every range of an empty file, whereas text that cannot
// be read as a single range falls back to the whole file.
TEST(ByteRanges, TheRangeHeaderIsReadAgainstTheFileSize) {
  using host::ByteRange, host::Unsatisfiable, host::WholeFile;
  const struct {
    const char* header;
    std::uint64_t size;
    host::RangeRequest expected;
  } cases[] = {
      {"bytes=0-", 10, ByteRange{0, 9}},
      {"bytes=4-", 10, ByteRange{4, 9}},
      {"bytes=2-5", 10, ByteRange{2, 5}},
      {"bytes=2-99", 10, ByteRange{2, 9}}, // clipped to the end
      {"bytes=-3", 10, ByteRange{7, 9}},   // the last three
      {"bytes=-30", 10, ByteRange{0, 9}},
      {"bytes=9-9", 10, ByteRange{9, 9}},
      {"bytes=10-", 10, Unsatisfiable{}},
      {"bytes=10-20", 10, Unsatisfiable{}},
      {"bytes=-0", 10, Unsatisfiable{}},
      {"bytes=0-", 0, Unsatisfiable{}},
      {"bytes=5-2", 10, WholeFile{}}, // malformed ranges are ignored, as HTTP allows
      {"bytes=0-1,4-5", 10, WholeFile{}},
      {"bytes=x-", 10, WholeFile{}},
      {"bytes=1-2x", 10, WholeFile{}},
      {"items=0-1", 10, WholeFile{}},
      {"", 10, WholeFile{}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::parseRange(c.header, c.size), c.expected) << c.header << " of " << c.size;
}

std::string readAll(GInputStream* stream) {
  std::string out;
  char buffer[4096];
  // One read may return less than the buffer holds, so it repeats until 0 at the end of the
  // stream, or -1 on an error.
  for (gssize got;
       (got = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  return out;
}

// The file holds its own offsets as digits, so a body shows directly which bytes were sent: 4-9 is
// "456789". The header's last number is the full size, not the length of the part.
TEST_F(LocalFileScope, AnswersCarryTheFileOrTheRangeAskedFor) {
  const std::string text = "0123456789";
  const fs::path file = scratch.write("recitations/Alafasy_128kbps/001003.mp3", text);
  const struct {
    std::optional<std::string_view> range;
    int status;
    std::string body;
    std::string contentRange;
  } cases[] = {
      {std::nullopt, 200, text, ""},
      {"bytes=4-", 206, "456789", "bytes 4-9/10"},
      {"bytes=2-5", 206, "2345", "bytes 2-5/10"},
      {"bytes=-3", 206, "789", "bytes 7-9/10"},
      {"bytes=10-", 416, "range not satisfiable", "bytes */10"},
      {"bytes=5-2", 200, text, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.range.value_or("no range")));
    auto answer = host::answerLocalFile(root, urlPath(file), c.range);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(readAll(answer.body.get()), c.body);
    // The length describes the body actually sent: 6 for bytes 4-9, and for a 416 the length of
    // its message.
    EXPECT_EQ(answer.length, static_cast<gint64>(c.body.size()));
    // An absent header is read as empty text, which is what the cases for a full answer expect.
    EXPECT_EQ(answer.headers.contains("Content-Range") ? answer.headers.at("Content-Range") : "",
              c.contentRange);
    if (c.status != 416) {
      EXPECT_EQ(answer.headers.at("Content-Type"), "audio/mpeg");
    }
  }
}

TEST_F(LocalFileScope, AHugeFileIsNeverHeldInMemory) {
  // Sparse: 100 GiB on paper, nothing on disk.
  const fs::path huge = scratch.write("recitations/Alafasy_128kbps/002001.mp3", "ID3");
  // 100 * 2^30 = 107374182400 bytes, too large for 32 bits, hence the ull.
  const std::uint64_t size = 100ull << 30;
  fs::resize_file(huge, size);
  const std::string last = std::to_string(size - 1);
  // The range that stops one byte short of the end is cut to MAX_SPAN_IN_MEMORY, and Content-Range
  // reports the shortened end so the client can ask for the rest. With no range, or one open to
  // the end, the full length is kept.
  const struct {
    std::optional<std::string> range;
    gint64 length;
    std::string contentRange;
  } cases[] = {
      {std::nullopt, static_cast<gint64>(size), ""},
      {"bytes=0-" + std::to_string(size - 2), host::MAX_SPAN_IN_MEMORY,
       "bytes 0-" + std::to_string(host::MAX_SPAN_IN_MEMORY - 1) + "/" + std::to_string(size)},
      {"bytes=5-", static_cast<gint64>(size - 5), "bytes 5-" + last + "/" + std::to_string(size)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range.value_or("no range"));
    auto answer = host::answerLocalFile(root, urlPath(huge), c.range);
    EXPECT_EQ(answer.length, c.length);
    EXPECT_EQ(answer.headers.contains("Content-Range") ? answer.headers.at("Content-Range") : "",
              c.contentRange);
    char head[3] = {};
    // Reads just the first three bytes, enough to show that the stream works without going through
    // 100 GiB.
    EXPECT_EQ(g_input_stream_read(answer.body.get(), head, 3, nullptr, nullptr), 3);
  }
}

// The refusals of the resolver must come out as status 403, whether the path is outside the root,
// a pipe or a folder.
TEST_F(LocalFileScope, AnswersRefuseWhatIsOutsideOrNotARegularFile) {
  // The pipe has no writer: opening it for reading the usual way would never return.
  for (const fs::path& path : {secret, root / "pipe.mp3", root / "Alafasy_128kbps"})
    EXPECT_EQ(host::answerLocalFile(root, urlPath(path), std::nullopt).status, 403) << path;
}

} // namespace
} // namespace noorvia
