/*
 * Feeds message text to runBridgeMessage and checks which caller is answered, with what, and
 * whether the schedule changed. Tests of rejections first store one alarm, so a command that ran
 * by mistake would show as a changed schedule. Further cases call the JSON reader directly for
 * surrogates and nesting depth, and compare the scripts that carry answers and events back to the
 * page.
 */
#include "host/bridge_messages.h"

#include <gtest/gtest.h>

#include "alarms/alarm_json.h"
#include "alarms/timing.h"
#include "app_state.h"
#include "command_table.h"
#include "recording_app_handle.h"

namespace noorvia {
namespace {

using host::CommandResult;

// Drives the real command table through the same text the page posts.
class BridgeMessages : public ::testing::Test {
protected:
  BridgeMessages() { EXPECT_TRUE(registry.add(commandTable(state))); }

  // The answer to `text`, or nullopt when the message was dropped unanswered.
  std::optional<std::pair<host::CallId, CommandResult>> send(const std::string& text) {
    std::optional<std::pair<host::CallId, CommandResult>> answer;
    // The callback writes to a local, so send suits only calls that are answered before
    // runBridgeMessage returns. One answered later would look dropped and then write to a variable
    // that is gone.
    host::runBridgeMessage(text, registry, context,
                           [&](const host::CallId& id, CommandResult result) {
                             answer.emplace(id, std::move(result));
                           });
    return answer;
  }

  AppState state;
  testing::RecordingAppHandle app;
  host::CommandContext context{app};
  host::CommandRegistry registry;
};

// Makes one bare object without list brackets, so callers add those themselves. Extra members must
// begin with a comma.
std::string alarmText(std::int64_t id, std::int64_t triggerAt, const std::string& extra = "") {
  return R"({"id":)" + std::to_string(id) + R"(,"triggerAt":)" + std::to_string(triggerAt) +
         R"(,"kind":"adhan","title":"t","body":"b")" + extra + "}";
}

TEST_F(BridgeMessages, ARepeatedKeyAnywhereRejectsTheCallAndNothingRuns) {
  const std::int64_t later = systemNowMillis() + 3'600'000;
  // This alarm, id 10, is the marker that has to survive the rejected calls.
  auto kept =
      send(R"({"id":1,"cmd":"set_schedule","args":{"alarms":[)" + alarmText(10, later) + "]}}");
  ASSERT_TRUE(kept && kept->second) << (kept ? kept->second.error() : "dropped");
  EXPECT_EQ(kept->second.value(), Json(1));

  struct Case {
    const char* label;
    std::string text;
    const char* key;
  };
  // Each of these texts would alter the schedule if the reader quietly kept the last of the
  // repeated keys: two would replace alarm 10 with alarm 20, and the third would run set_schedule
  // with an empty list.
  const Case cases[] = {
      {"inside an alarm",
       R"({"id":2,"cmd":"set_schedule","args":{"alarms":[)" +
           alarmText(20, later, R"(,"triggerAt":1)") + "]}}",
       "triggerAt"},
      {"in the arguments",
       R"({"id":2,"cmd":"set_schedule","args":{"alarms":[],"alarms":[)" + alarmText(20, later) +
           "]}}",
       "alarms"},
      {"in the envelope",
       R"({"id":2,"cmd":"stop_adhan","cmd":"set_schedule","args":{"alarms":[]}})", "cmd"},
  };
  for (const Case& c : cases) {
    auto answer = send(c.text);
    ASSERT_TRUE(answer) << c.label;
    EXPECT_EQ(answer->first, "2") << c.label;
    ASSERT_FALSE(answer->second) << c.label;
    EXPECT_EQ(answer->second.error(),
              std::string("invalid bridge message: duplicate key \"") + c.key + "\"")
        << c.label;
  }
  ASSERT_EQ(state.alarms->schedule->alarms.size(), 1u);
  EXPECT_EQ(state.alarms->schedule->alarms[0].id, 10);
}

// For example, nested(2) gives [[]].
std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// A message that cannot be accepted must still be answered if its id can be found, or the page's
// call would stay open. The id is therefore recovered from the text even when the rest is not
// valid JSON.
TEST_F(BridgeMessages, EveryMessageNamingItsCallerIsAnsweredAndNothingRuns) {
  const std::int64_t later = systemNowMillis() + 3'600'000;
  ASSERT_TRUE(
      send(R"({"id":1,"cmd":"set_schedule","args":{"alarms":[)" + alarmText(10, later) + "]}}"));
  // The tail of a message, to follow an id and a comma. It would empty the schedule if it ran, so
  // the alarm count at the end shows whether the id checks came first.
  const std::string replace = R"("cmd":"set_schedule","args":{"alarms":[]}})";

  struct Case {
    const char* label;
    std::string text;
    const char* id;    // as the page wrote it
    const char* error; // the start of the rejection
  };
  const Case cases[] = {
      {"nested far too deep",
       R"({"id":2,"cmd":"set_schedule","args":{"alarms":)" + nested(100'000) + "}}", "2",
       "invalid bridge message: nested deeper than 64 levels"},
      {"larger than a message may be",
       R"({"id":3,"cmd":"set_schedule","args":{"alarms":[)" +
           std::string(host::MAX_BRIDGE_MESSAGE_BYTES, ' ') + "]}}",
       "3", "invalid bridge message: larger than"},
      {"a bad escape", R"({"id":4,"cmd":"play_adhan","args":{"sound":"\ud80"}})", "4",
       "invalid bridge message: "},
      {"NaN", R"({"id":5,"cmd":"set_preferences","args":{"prefs":{"volume":NaN}}})", "5",
       "invalid bridge message: "},
      {"a number beyond a double", R"({"id":6,"cmd":"set_preferences","args":{"volume":1e999}})",
       "6", "invalid bridge message: "},
      {"trailing text", R"({"id":7,)" + replace + " x", "7", "invalid bridge message: "},
      {"id last, after a broken member", R"({"cmd":"stop_adhan","args":[1,},"id":8})", "8",
       "invalid bridge message: "},
      {"a string id", R"({"id":"9",)" + replace, "\"9\"", "invalid bridge message: the id"},
      {"a float id", R"({"id":1.5,)" + replace, "1.5", "invalid bridge message: the id"},
      {"an id past 2^63", R"({"id":9223372036854775808,)" + replace, "9223372036854775808",
       "invalid bridge message: the id"},
      {"an id in Arabic letters", R"({"id":"\u0645 م",)" + replace, R"("\u0645 م")",
       "invalid bridge message: the id"},
      {"the same id twice", R"({"id":10,"id":10,)" + replace, "10",
       "invalid bridge message: duplicate key \"id\""},
      {"the id spelt with an escape, twice", R"({"\u0069d":11,"id":11,)" + replace, "11",
       "invalid bridge message: duplicate key \"id\""},
  };
  for (const Case& c : cases) {
    auto answer = send(c.text);
    ASSERT_TRUE(answer) << c.label;
    // Compared as raw text: a string id keeps its quotes, and escapes within it stay undecoded.
    EXPECT_EQ(answer->first, c.id) << c.label;
    ASSERT_FALSE(answer->second) << c.label;
    EXPECT_TRUE(answer->second.error().starts_with(c.error))
        << c.label << ": " << answer->second.error();
  }
  ASSERT_EQ(state.alarms->schedule->alarms.size(), 1u);

  // An id comes back as the page wrote it, so the page finds its call by the same value.
  EXPECT_EQ(host::settleScript("\"9\"", std::unexpected(std::string("e"))),
            R"(window.__noorviaCore&&window.__noorviaCore.settle("9",false,"e"))");
}

TEST_F(BridgeMessages, MessagesNamingNoCallerAreDroppedAndACallNeedsACommand) {
  // No single id can be taken from these: it is absent, not a whole JSON value, a list, or given
  // twice with different values. Contrast the repeated but equal id, which is still answered.
  for (const char* text :
       {"", "{", "[1]", "x{\"id\":1}", R"({"cmd":"stop_adhan"})", R"({"id":NaN,"cmd":"x"})",
        R"({"id":1 2,"cmd":"x"})", R"({"id":"\x","cmd":"x"})", R"({"id":[1],"cmd":"x"})",
        // Two callers named: answering either could settle someone else's call.
        R"({"id":1,"cmd":"stop_adhan","id":2})"})
    EXPECT_FALSE(send(text)) << text;

  // Here the caller is known, so the missing command is reported and not dropped.
  auto noCommand = send(R"({"id":3,"args":{}})");
  ASSERT_TRUE(noCommand);
  EXPECT_EQ(noCommand->second,
            CommandResult(std::unexpected(std::string("invalid bridge message: no command name"))));
  // A command without arguments may leave out "args" altogether.
  auto noArgs = send(R"({"id":4,"cmd":"is_adhan_playing"})");
  ASSERT_TRUE(noArgs);
  EXPECT_EQ(noArgs->second, CommandResult(Json(false)));
}

// What the page's own JSON.stringify writes for a string cut inside a surrogate pair.
TEST_F(BridgeMessages, AScheduleWhoseTitleHoldsALoneSurrogateIsKeptWithAReplacementCharacter) {
  const std::int64_t later = systemNowMillis() + 3'600'000;
  auto answer =
      send(R"({"id":1,"cmd":"set_schedule","args":{"alarms":[{"id":10,"triggerAt":)" +
           std::to_string(later) + R"(,"kind":"adhan","title":"\u0645\ud800","body":"b"}]}})");
  ASSERT_TRUE(answer && answer->second) << (answer ? answer->second.error() : "dropped");
  ASSERT_EQ(state.alarms->schedule->alarms.size(), 1u);
  // The Arabic letter before the broken half is kept; only the half itself is replaced.
  EXPECT_EQ(state.alarms->schedule->alarms[0].title, "\u0645\uFFFD");
}

TEST(JsonText, EscapedLoneSurrogatesReadAsReplacementCharactersAndNothingElseChanges) {
  struct Case {
    const char* text;
    const char* read; // the string as UTF-8
  };
  const Case cases[] = {
      {R"("\ud800")", "\uFFFD"},
      {R"("a\udc00b")", "a\uFFFDb"},
      {R"("\uDBFF\ud800\udc00")", "\uFFFD\U00010000"}, // a high half, then a whole pair
      {R"("\ud800\n")", "\uFFFD\n"},
      {R"("\ud83d\ude00")", "\U0001F600"},
      {R"("\\ud800")", "\\ud800"}, // an escaped backslash, then plain letters
      {R"("\"\ud800")", "\"\uFFFD"},
  };
  for (const Case& c : cases) {
    auto parsed = parseJsonRejectingDuplicateKeys(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
    EXPECT_EQ(parsed->get<std::string>(), c.read) << c.text;
  }
  // Outside a string an escape is no JSON at all.
  EXPECT_FALSE(parseJsonRejectingDuplicateKeys(R"([\ud800])"));
  // Both keys become U+FFFD, so duplicates have to be looked for after the replacement.
  EXPECT_FALSE(parseJsonRejectingDuplicateKeys(R"({"\ud800":1,"\udfff":2})"))
      << "two keys that read alike are a repeated key";
}

TEST(JsonDepth, TheDeepestAllowedValueIsReadAndOneLevelMoreIsNot) {
  EXPECT_TRUE(parseJsonRejectingDuplicateKeys(nested(MAX_JSON_DEPTH)));
  // The surrounding object is itself a level, so the same brackets now reach MAX_JSON_DEPTH + 1.
  EXPECT_FALSE(parseJsonRejectingDuplicateKeys("{\"a\":" + nested(MAX_JSON_DEPTH) + "}"));
}

TEST_F(BridgeMessages, NextAlarmIsSettledWithItsKeysInWireOrder) {
  const std::int64_t later = systemNowMillis() + 3'600'000;
  // Written alphabetically by the page, so an order-losing path would show it.
  const std::string sent = R"({"body":"b","event":"maghrib","id":5,"kind":"adhan",)"
                           R"("sound":"bundled:nabawi","title":"t","triggerAt":)" +
                           std::to_string(later) + R"(,"url":null})";
  ASSERT_TRUE(send(R"({"id":1,"cmd":"set_schedule","args":{"alarms":[)" + sent + "]}}"));
  auto next = send(R"({"id":6,"cmd":"next_alarm"})");
  ASSERT_TRUE(next && next->second);
  // The keys went in alphabetically and come out with id first and triggerAt second. The numeric
  // id 6 appears without quotes, and true marks a success.
  EXPECT_EQ(host::settleScript(next->first, next->second),
            "window.__noorviaCore&&window.__noorviaCore.settle(6,true,"
            R"({"id":5,"triggerAt":)" +
                std::to_string(later) +
                R"(,"kind":"adhan","event":"maghrib","title":"t","body":"b",)"
                R"("sound":"bundled:nabawi","url":null}))");
}

TEST(BridgeEmit, PassesTheAdhanPayloadOnAsWrittenAndRefusesNonJson) {
  // The name is left empty, so its key is missing from the expected script, whereas the empty
  // sound and url are written as null.
  const std::string payload = writeAlarm(Alarm{.id = 7,
                                               .triggerAt = 1767225600000,
                                               .kind = "adhan",
                                               .event = "fajr",
                                               .title = "t",
                                               .body = "b",
                                               .sound = std::nullopt,
                                               .url = std::nullopt,
                                               .name = std::nullopt});
  EXPECT_EQ(host::emitScript("adhan", payload),
            "window.__noorviaCore&&window.__noorviaCore.emit(\"adhan\","
            R"({"id":7,"triggerAt":1767225600000,"kind":"adhan","event":"fajr","title":"t",)"
            R"("body":"b","sound":null,"url":null}))");
  EXPECT_EQ(host::emitScript("adhan-state", "true"),
            "window.__noorviaCore&&window.__noorviaCore.emit(\"adhan-state\",true)");
  // The payload is pasted into the script, so it must be exactly one JSON value. "true);alert(1"
  // would end the emit call early and start another, and the trailing // would comment out the
  // closing bracket.
  for (const char* bad : {"", "{", "true);alert(1", "1 2", "{\"a\":1}//"})
    EXPECT_FALSE(host::emitScript("adhan", bad)) << bad;
}

} // namespace
} // namespace noorvia
