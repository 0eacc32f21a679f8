/*
 * Checks how alarms are read from and written to JSON text. The reader must reject a whole list at
 * its first bad alarm with a message that names the problem, yet tolerate absent optionals and
 * unknown keys; the writer must produce a fixed key order that the reader turns back into an equal
 * alarm.
 */
#include "alarms/alarm_json.h"

#include <gtest/gtest.h>

namespace noorvia {
namespace {

// The id is pasted in unquoted, so a case can pass any JSON token, even a malformed number. Extra
// members go after the body and must begin with a comma.
std::string alarmText(const std::string& idValue, const std::string& extra = "") {
  return R"([{"id":)" + idValue + R"(,"triggerAt":1000,"kind":"adhan","title":"t","body":"b")" +
         extra + "}]";
}

TEST(AlarmReader, RejectsEachBadInputAndNamesTheProblem) {
  struct Case {
    const char* name;
    std::string text;
    // Searched for anywhere in the error, because errors about one alarm also carry its index.
    const char* messagePart;
  };
  // The number cases follow how the parser stores them. 12.0 and 1e3 are floating point although
  // their values are whole. 9223372036854775808 is 2^63, which still fits an unsigned 64-bit
  // integer, so it is reported as out of range. Numbers beyond both integer types become floating
  // point and get the integer message instead. A repeated key is an error even inside "x", a key
  // the reader otherwise ignores.
  const std::vector<Case> cases = {
      {"fraction", alarmText("12.5"), "\"id\" must be an integer"},
      {"integral fraction", alarmText("12.0"), "\"id\" must be an integer"},
      {"exponent", alarmText("1e3"), "\"id\" must be an integer"},
      {"string id", alarmText(R"("12")"), "\"id\" must be an integer"},
      {"above int64", alarmText("9223372036854775808"), "\"id\" is out of range"},
      {"far above uint64", alarmText("99999999999999999999999"), "\"id\" must be an integer"},
      {"below int64", alarmText("-9223372036854775809"), "\"id\" must be an integer"},
      {"duplicate key", alarmText("1", R"(,"id":2)"), "duplicate key \"id\""},
      {"duplicate nested key", alarmText("1", R"(,"x":{"a":1,"a":2})"), "duplicate key \"a\""},
      {"missing title", R"([{"id":1,"triggerAt":1,"kind":"adhan","body":"b"}])",
       "missing key \"title\""},
      {"missing triggerAt", R"([{"id":1,"kind":"adhan","title":"t","body":"b"}])",
       "missing key \"triggerAt\""},
      {"kind not a string", R"([{"id":1,"triggerAt":1,"kind":5,"title":"t","body":"b"}])",
       "\"kind\" must be a string"},
      {"null body", R"([{"id":1,"triggerAt":1,"kind":"x","title":"t","body":null}])",
       "\"body\" must be a string"},
      {"sound a number", alarmText("1", R"(,"sound":3)"), "\"sound\" must be a string or null"},
      {"element not an object", "[1]", "alarms[0]: an alarm must be an object"},
      {"not a list", R"({"id":1})", "alarms must be an array"},
      {"broken text", "[{", "parse error"},
  };
  for (const auto& c : cases) {
    auto read = readAlarmsText(c.text);
    ASSERT_FALSE(read.has_value()) << c.name;
    EXPECT_NE(read.error().find(c.messagePart), std::string::npos)
        << c.name << ": " << read.error();
  }
}

// The second alarm lacks nearly everything. Indexes count from zero, so it is reported as
// alarms[1].
TEST(AlarmReader, ReportsTheIndexOfTheFirstBadAlarm) {
  auto read =
      readAlarmsText(R"([{"id":1,"triggerAt":1,"kind":"k","title":"t","body":"b"},{"id":2}])");
  ASSERT_FALSE(read);
  EXPECT_TRUE(read.error().starts_with("alarms[1]: ")) << read.error();
}

// Both ends of the signed 64-bit range must survive exactly, which they would not if they passed
// through a double. A null event reads the same as an absent one, empty title and body are
// allowed, and -0 is plain 0.
TEST(AlarmReader, AcceptsTheInt64RangeAbsentOptionalsAndUnknownKeys) {
  auto read = readAlarmsText(
      R"([{"id":-9223372036854775808,"triggerAt":9223372036854775807,"kind":"adhan","title":"t","body":"b","extra":[1,{"y":2}]},)"
      R"({"id":-0,"triggerAt":0,"kind":"sunrise","event":null,"title":"","body":"","sound":"bundled:nabawi","url":"noorvia://azkar/morning","name":"الفجر"}])");
  ASSERT_TRUE(read) << read.error();
  ASSERT_EQ(read->size(), 2u);
  const Alarm& first = (*read)[0];
  EXPECT_EQ(first.id, INT64_MIN);
  EXPECT_EQ(first.triggerAt, INT64_MAX);
  EXPECT_FALSE(first.event || first.sound || first.url || first.name);
  const Alarm& second = (*read)[1];
  EXPECT_EQ(second.id, 0);
  EXPECT_FALSE(second.event);
  EXPECT_EQ(second.sound, "bundled:nabawi");
  EXPECT_EQ(second.url, "noorvia://azkar/morning");
  EXPECT_EQ(second.name, "الفجر");
}

// With a name set, all nine keys appear. Empty sound and url are written as null, Arabic text
// stays as UTF-8, and only the quotes and the newline are escaped.
TEST(AlarmWriter, WritesNineKeysInOrderAndRoundTrips) {
  Alarm alarm{.id = 42,
              .triggerAt = 1767225600000,
              .kind = "adhan",
              .event = "maghrib",
              .title = "حان وقت المغرب",
              .body = "\"quoted\"\n",
              .sound = std::nullopt,
              .url = std::nullopt,
              .name = "المغرب"};
  const std::string written = writeAlarm(alarm);
  EXPECT_EQ(
      written,
      R"({"id":42,"triggerAt":1767225600000,"kind":"adhan","event":"maghrib",)"
      R"("title":"حان وقت المغرب","body":"\"quoted\"\n","sound":null,"url":null,"name":"المغرب"})");
  // The reader takes a list, so the single object is wrapped in brackets. Comparing the whole
  // alarm catches any field lost on the way.
  auto back = readAlarmsText("[" + written + "]");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->at(0), alarm);
}

} // namespace
} // namespace noorvia
