/*
 * Checks how Brotli-compressed assets are unpacked and turned into responses, first with a small
 * table built from sample files and then with the table embedded in the program. Each entry
 * records its uncompressed size, and unpacking succeeds only if the result has exactly that size.
 * The response tests build on this: a good entry gives 200, an unknown path 404 and an entry with
 * a wrong size 500.
 */
#include "host/assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "embedded_assets.h"

namespace noorvia {
namespace {

// A file that cannot be opened gives an empty vector, which the round-trip test rules out for the
// sample before using it.
std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class Assets : public ::testing::Test {
protected:
  std::vector<std::uint8_t> original = readFile(NOORVIA_TEST_DATA "/assets/sample.txt");
  std::vector<std::uint8_t> compressed = readFile(NOORVIA_TEST_DATA "/assets/sample.txt.br");
  // Built from the two vectors above, which must therefore be declared first. The last entry
  // records one byte too many on purpose, to act as the broken one.
  std::vector<host::AssetEntry> table{
      {"/index.html", "text/html; charset=utf-8", compressed, original.size()},
      {"/assets/app.js", "text/javascript; charset=utf-8", compressed, original.size()},
      {"/assets/short.js", "text/javascript; charset=utf-8", compressed, original.size() + 1},
  };
};

TEST_F(Assets, BrotliRoundTripNeedsTheExactRecordedSize) {
  ASSERT_FALSE(original.empty());
  EXPECT_EQ(host::decompressBrotli(compressed, original.size()).value(), original);
  EXPECT_FALSE(host::decompressBrotli(compressed, original.size() - 1));
  EXPECT_FALSE(host::decompressBrotli(compressed, original.size() + 1));
  std::vector<std::uint8_t> corrupt = compressed;
  // Flipping all bits guarantees that the byte changes, whatever its value was.
  corrupt[corrupt.size() / 2] ^= 0xFF;
  EXPECT_FALSE(host::decompressBrotli(corrupt, original.size()));
}

TEST_F(Assets, ResponsesCarryBodyContentTypeHeaderAndPolicyOnTheDocument) {
  auto page = host::respondAsset(table, "/index.html", "default-src 'self'");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, original);
  EXPECT_EQ(page.headers["Content-Type"], "text/html; charset=utf-8");
  EXPECT_EQ(page.headers["Content-Security-Policy"], "default-src 'self'");
  // The root path serves the same document as /index.html.
  EXPECT_EQ(host::respondAsset(table, "/", "p").body, original);

  auto script = host::respondAsset(table, "/assets/app.js", "p");
  EXPECT_EQ(script.headers["Content-Type"], "text/javascript; charset=utf-8");
  EXPECT_FALSE(script.headers.contains("Content-Security-Policy"));
}

TEST_F(Assets, UnknownPathsAre404AndABrokenEntryIsNotServed) {
  // Paths must match exactly: letter case counts, a trailing slash is not dropped, and ".." is not
  // resolved even where it would lead to a real entry.
  for (const char* path :
       {"/missing.js", "/INDEX.HTML", "/assets/app.js/", "/assets/../index.html"}) {
    auto response = host::respondAsset(table, path, "p");
    EXPECT_EQ(response.status, 404) << path;
    EXPECT_FALSE(response.headers["Content-Type"].empty()) << path;
  }
  EXPECT_EQ(host::respondAsset(table, "/assets/short.js", "p").status, 500);
}

TEST(EmbeddedAssets, EveryEntryDecompressesToItsRecordedSize) {
  host::AssetTable table = embeddedAssets();
  // An empty table is a valid build without the interface, so it skips the test instead of failing
  // it.
  if (table.empty())
    GTEST_SKIP() << "built without an interface build";
  ASSERT_NE(host::findAsset(table, "/index.html"), nullptr);
  for (const host::AssetEntry& entry : table) {
    EXPECT_TRUE(entry.path == "/index.html" || entry.path.starts_with("/assets/")) << entry.path;
    EXPECT_TRUE(host::decompressBrotli(entry.compressed, entry.size)) << entry.path;
  }
  auto page = host::respondAsset(table, "/index.html", "p");
  std::string html(page.body.begin(), page.body.end());
  EXPECT_NE(html.find(R"(<html lang="ar" dir="rtl">)"), std::string::npos);
}

} // namespace
} // namespace noorvia
