// Unpacking update packages: a good tree comes out whole; a hostile or broken archive is refused
// and writes nothing outside the destination.
#include "updater/tar_archive.h"

#include <gtest/gtest.h>

#include "package_archive.h"
#include "signing_key.h"

namespace noorvia::updater {
namespace {

namespace fs = std::filesystem;
using testing::makeArchive;

class TarArchive : public ::testing::Test {
protected:
  // Packs the entries into p.tar.gz, replacing the one from an earlier call, and unpacks it into
  // out. The result is the path of the archive's single top folder, or the error text. Nothing
  // here empties out, so a test that calls this repeatedly must remove it between calls.
  std::expected<fs::path, std::string> unpack(const Json& entries) {
    makeArchive(dir.path() / "p.tar.gz", entries);
    fs::create_directories(dir.path() / "out");
    return extractTarGz(dir.path() / "p.tar.gz", dir.path() / "out");
  }
  // Parent of the destination, so an entry that climbs one level above out would land where the
  // test can look for it.
  testing::ScratchDir dir;
};

TEST_F(TarArchive, UnpacksTheTreeWithModesLongNamesAndInnerLinks) {
  Json entries = testing::installTreeEntries("noorvia", "0.9.1");
  // 14 + 120 + 8 = 142 characters, more than the 100 bytes of a tar header's name field, so the
  // name cannot be stored there whole.
  const std::string deep = "noorvia/icons/" + std::string(120, 'i') + "/app.png";
  entries.push_back({{"name", deep}, {"data", "png"}});
  entries.push_back(
      {{"name", "noorvia/icons/current"}, {"type", "symlink"}, {"target", "../adhan/nabawi.mp3"}});
  auto top = unpack(entries);
  ASSERT_TRUE(top.has_value()) << top.error();
  EXPECT_EQ(*top, dir.path() / "out/noorvia");
  EXPECT_EQ(testing::readText(*top / "adhan/nabawi.mp3"), "ID3 0.9.1");
  EXPECT_EQ(testing::readText(dir.path() / "out" / deep), "png");
  // The link's target counts from the link's own folder: noorvia/icons/../adhan/nabawi.mp3 is
  // noorvia/adhan/nabawi.mp3, so it climbs yet stays in the tree, and reading it gives that file's
  // text.
  EXPECT_EQ(testing::readText(*top / "icons/current"), "ID3 0.9.1");
  EXPECT_TRUE((fs::status(*top / "noorvia-desktop").permissions() & fs::perms::owner_exec) !=
              fs::perms::none);
}

TEST_F(TarArchive, HostileEntriesAreRefused) {
  // The link "../../x" in noorvia/adhan points to out/x: still within the destination but outside
  // the top folder, and that is enough to refuse it.
  const struct {
    const char* what;
    Json entry;
  } cases[] = {
      {"absolute path", {{"name", "/tmp/noorvia-escape"}, {"data", "x"}}},
      {"climbs out", {{"name", "noorvia/../../escape"}, {"data", "x"}}},
      {"second top folder", {{"name", "other/file"}, {"data", "x"}}},
      {"file at the top", {{"name", "loose"}, {"data", "x"}}},
      {"link to an absolute path",
       {{"name", "noorvia/l"}, {"type", "symlink"}, {"target", "/etc"}}},
      {"link out of the tree",
       {{"name", "noorvia/adhan/l"}, {"type", "symlink"}, {"target", "../../x"}}},
      {"hard link", {{"name", "noorvia/h"}, {"type", "hardlink"}, {"target", "/etc/passwd"}}},
      {"device file", {{"name", "noorvia/d"}, {"type", "chr"}}},
      {"pipe", {{"name", "noorvia/f"}, {"type", "fifo"}}},
      {"repeated file", {{"name", "noorvia/adhan/nabawi.mp3"}, {"data", "again"}}},
  };
  for (const auto& c : cases) {
    // A complete good tree comes first, so only the added entry can cause the refusal; the
    // repeated file also needs the tree's own nabawi.mp3 before it.
    Json entries = testing::installTreeEntries("noorvia", "0.9.1");
    entries.push_back(c.entry);
    auto top = unpack(entries);
    EXPECT_FALSE(top.has_value()) << c.what;
    // Leftovers of one case could otherwise make the next fail for a reason other than its own
    // entry.
    fs::remove_all(dir.path() / "out");
  }
  EXPECT_FALSE(fs::exists("/tmp/noorvia-escape"));
  // Where noorvia/../../escape leads when counted from out.
  EXPECT_FALSE(fs::exists(dir.path() / "escape"));
}

TEST_F(TarArchive, NothingIsWrittenThroughALink) {
  // A link inside the tree that points at a folder, then a file "below" the link.
  Json entries = testing::installTreeEntries("noorvia", "0.9.1");
  entries.push_back({{"name", "noorvia/a"}, {"type", "symlink"}, {"target", "adhan"}});
  // The name has no ".." and looks harmless by itself; only the link unpacked just before would
  // turn it into noorvia/adhan/planted.
  entries.push_back({{"name", "noorvia/a/planted"}, {"data", "x"}});
  EXPECT_FALSE(unpack(entries).has_value());
  EXPECT_FALSE(fs::exists(dir.path() / "out/noorvia/adhan/planted"));
}

TEST_F(TarArchive, BrokenArchivesAreErrors) {
  makeArchive(dir.path() / "good.tar.gz", testing::installTreeEntries("noorvia", "0.9.1"));
  const std::string whole = testing::readText(dir.path() / "good.tar.gz");
  // The last one begins as a valid gzip stream and breaks off midway, so the error can come after
  // unpacking has begun.
  const std::string broken[] = {"", "not gzip at all", whole.substr(0, whole.size() / 2)};
  for (const std::string& bytes : broken) {
    dir.write("p.tar.gz", bytes);
    fs::create_directories(dir.path() / "out");
    EXPECT_FALSE(extractTarGz(dir.path() / "p.tar.gz", dir.path() / "out").has_value())
        << bytes.size();
    fs::remove_all(dir.path() / "out");
  }
}

} // namespace
} // namespace noorvia::updater
