// Version order, publication dates and the two manifest forms.
#include "updater/manifest.h"

#include <gtest/gtest.h>

#include "updater/rfc3339.h"
#include "updater/semver.h"

namespace noorvia::updater {
namespace {

// Folds the result of compare into -1, 0 or 1 so that a table can hold it as a plain int. Both
// texts must parse: value() throws on a version that parseSemVer refuses, which fails the test
// instead of comparing junk.
int order(const std::string& a, const std::string& b) {
  auto c = compare(parseSemVer(a).value(), parseSemVer(b).value());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

TEST(SemVer, Precedence) {
  // Each pair is compared only in the order written, so a row says nothing about the reverse. The
  // pre-release rows go identifier by identifier: beta.2 precedes beta.11 because 2 < 11, though
  // as text "11" would sort first, and beta.11 precedes rc.1 because beta against rc already
  // decides it.
  const struct {
    const char *a, *b;
    int expected;
  } cases[] = {
      {"0.9.1", "0.9.0", 1},
      {"0.10.0", "0.9.9", 1}, // numbers, not text
      {"1.0.0", "0.99.99", 1},
      {"0.9.0", "0.9.0", 0},
      {"0.8.9", "0.9.0", -1},
      {"0.9.0+build.7", "0.9.0", 0}, // build metadata takes no part
      {"1.0.0-rc.1", "1.0.0", -1},   // a pre-release precedes its release
      {"1.0.0-rc.1", "0.9.0", 1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1}, // numeric before alphanumeric
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-beta.11", "1.0.0-rc.1", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(order(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(SemVer, JunkIsAnErrorNotACrash) {
  // Leading zeros are refused in the core numbers and in a numeric pre-release part alike, and
  // surrounding spaces are not trimmed. The twenty-digit major number is too large for 64 bits, so
  // it must come back as an error and not wrap round.
  for (const char* junk :
       {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b", "1.2.3+",
        "1.2.x", " 1.2.3", "1.2.3 ", "99999999999999999999.0.0", "1.2.3-ü"})
    EXPECT_FALSE(parseSemVer(junk).has_value()) << '"' << junk << '"';
}

TEST(Rfc3339, DateTimes) {
  // Lower-case separators, a leap second, fractions and offsets other than whole hours all count
  // as valid.
  for (const char* good :
       {"2026-12-15T17:37:43Z", "2026-12-15t17:37:43z", "2024-02-29T00:00:00Z",
        "2026-12-31T23:59:60Z", "2026-01-01T00:00:00.123456+03:00", "2026-06-30T12:00:00-09:30"})
    EXPECT_TRUE(isRfc3339DateTime(good)) << good;
  // Several of these have the right shape but name no real day or time: 2025 is not a leap year,
  // April has 30 days and hours stop at 23. Others break the form, such as a point with no digits
  // after it or an offset without its colon.
  for (const char* bad :
       {"", "2026-12-15", "2026-12-15 17:37:43Z", "2026-12-15T17:37:43", "2025-02-29T00:00:00Z",
        "2026-13-01T00:00:00Z", "2026-04-31T00:00:00Z", "2026-12-15T24:00:00Z",
        "2026-12-15T17:37:43.Z", "2026-12-15T17:37:43+0300", "2026-12-15T17:37:43Zjunk",
        "15/12/2026 17:37", "yesterday"})
    EXPECT_FALSE(isRfc3339DateTime(bad)) << bad;
}

TEST(Manifest, BothFormsGiveTheSamePackage) {
  // The Windows entry differs in url, signature and size, so picking the wrong platform fails the
  // checks below.
  auto keyed = parseManifest(R"({"version":"0.9.1","notes":"n","pub_date":"2026-12-15T10:00:00Z",
      "platforms":{"windows-x86_64":{"url":"https://u/w.exe","signature":"sw","size":1},
                   "linux-x86_64":{"url":"https://u/l.tar.gz","signature":"sl","size":8293441}}})",
                             "linux-x86_64");
  ASSERT_TRUE(keyed.has_value()) << keyed.error();
  EXPECT_EQ(keyed->url, "https://u/l.tar.gz");
  EXPECT_EQ(keyed->signature, "sl");
  EXPECT_EQ(keyed->size, 8293441u);
  EXPECT_EQ(keyed->notes, "n");
  EXPECT_EQ(keyed->pubDate, "2026-12-15T10:00:00Z");

  auto flat = parseManifest(
      R"({"version":"0.9.1","url":"https://u/l.tar.gz","signature":"sl","size":268435456})",
      "linux-x86_64");
  ASSERT_TRUE(flat.has_value()) << flat.error();
  EXPECT_EQ(flat->url, "https://u/l.tar.gz");
  // 268435456 is 256 * 1024 * 1024, and a package of exactly the limit is accepted; the error
  // table below refuses one byte more.
  EXPECT_EQ(flat->size, MAX_PACKAGE_BYTES);
  EXPECT_FALSE(flat->notes.has_value());
  EXPECT_FALSE(flat->pubDate.has_value());
  EXPECT_EQ(flat->raw.at("signature"), "sl");
}

TEST(Manifest, ErrorsNameWhatIsWrong) {
  // Many rows also lack a size yet expect another complaint, so the size must be checked after the
  // other fields. 1e11 is over the limit too, but has to be reported as not a whole number.
  const struct {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"not json", "manifest"},
      {"[1]", "not a JSON object"},
      {R"({"url":"https://u","signature":"s"})", "\"version\""},
      {R"({"version":9,"url":"https://u","signature":"s"})", "\"version\" is not a string"},
      {R"({"version":"nine","url":"https://u","signature":"s"})", "not a version"},
      {R"({"version":"0.9.1","pub_date":"15 Dec 2026","url":"https://u","signature":"s"})",
       "pub_date"},
      {R"({"version":"0.9.1","notes":["x"],"url":"https://u","signature":"s"})", "\"notes\""},
      {R"({"version":"0.9.1","platforms":{"darwin-aarch64":{"url":"https://u","signature":"s"}}})",
       "no package for linux-x86_64"},
      {R"({"version":"0.9.1","platforms":[]})", "\"platforms\""},
      {R"({"version":"0.9.1","platforms":{"linux-x86_64":{"url":"https://u"}}})", "\"signature\""},
      {R"({"version":"0.9.1","signature":"s"})", "\"url\""},
      {R"({"version":"0.9.1","url":"http://u/l.tar.gz","signature":"s"})", "not https"},
      {R"({"version":"0.9.1","version":"9.9.9","url":"https://u","signature":"s"})", "version"},
      {R"({"version":"0.9.1","url":"https://u","signature":"s"})", "has no \"size\""},
      {R"({"version":"0.9.1","platforms":{"linux-x86_64":{"url":"https://u","signature":"s"}}})",
       "the entry for linux-x86_64 has no \"size\""},
      {R"({"version":"0.9.1","url":"https://u","signature":"s","size":268435457})",
       "larger than the 268435456"},
      {R"({"version":"0.9.1","url":"https://u","signature":"s","size":1e11})", "whole number"},
      {R"({"version":"0.9.1","url":"https://u","signature":"s","size":0})", "whole number"},
      {R"({"version":"0.9.1","url":"https://u","signature":"s","size":-5})", "whole number"},
      {R"({"version":"0.9.1","url":"https://u","signature":"s","size":"8 MB"})", "whole number"},
  };
  for (const auto& c : cases) {
    auto parsed = parseManifest(c.text, "linux-x86_64");
    // Stops at the first text wrongly accepted, since there would be no error to read on the next
    // line.
    ASSERT_FALSE(parsed.has_value()) << c.text;
    EXPECT_NE(parsed.error().find(c.mentions), std::string::npos)
        << c.text << " → " << parsed.error();
  }
}

} // namespace
} // namespace noorvia::updater
