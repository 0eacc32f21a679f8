/*
 * Checks how a command's JSON arguments are decoded against its list of specs, and how the
 * registry acts on the outcome. `decodeArgs` yields typed values or an error text; `dispatch`
 * looks the name up, decodes, and runs the command only if both succeed, handing one result to the
 * callback. The `Registry` fixture wraps that callback so a test can treat a call as a plain
 * function. The last tests put the real command lists in a registry to see that they load and
 * reach the app handle.
 */
#include "host/command_args.h"

#include <gtest/gtest.h>

#include <atomic>

#include "command_table.h"
#include "host/commands.h"
#include "recording_app_handle.h"

namespace noorvia {
namespace {

using host::Args;
using host::ArgSpec;
using host::CommandResult;

struct KindCase {
  const char* label;
  ArgSpec spec;
  Json args;
  bool accepted;
};

TEST(CommandArgs, EachKindAcceptsItsJsonTypeAndRejectsOthersNamingArgumentAndCommand) {
  // A float takes the integer 1, yet an integer refuses 1.5 and the text "5", and 0 is no boolean.
  // The optional string may be null or absent, the plain one neither. 18446744073709551615 is 2^64
  // - 1, which fits an unsigned 64-bit number but not a signed one.
  const KindCase cases[] = {
      {"string", host::stringArg("v"), {{"v", "text"}}, true},
      {"string given a number", host::stringArg("v"), {{"v", 3}}, false},
      {"string given null", host::stringArg("v"), {{"v", nullptr}}, false},
      {"string absent", host::stringArg("v"), Json::object(), false},
      {"string-or-null as string", host::optionalStringArg("v"), {{"v", "a"}}, true},
      {"string-or-null as null", host::optionalStringArg("v"), {{"v", nullptr}}, true},
      {"string-or-null absent", host::optionalStringArg("v"), Json::object(), true},
      {"string-or-null given false", host::optionalStringArg("v"), {{"v", false}}, false},
      {"integer", host::integerArg("v"), {{"v", -1700000000000}}, true},
      {"integer given a fraction", host::integerArg("v"), {{"v", 1.5}}, false},
      {"integer given a numeric string", host::integerArg("v"), {{"v", "5"}}, false},
      {"integer beyond 64 bits", host::integerArg("v"),
       Json::parse(R"({"v":18446744073709551615})"), false},
      {"float given an integer", host::floatArg("v"), {{"v", 1}}, true},
      {"float given a fraction", host::floatArg("v"), {{"v", 0.25}}, true},
      {"float given a boolean", host::floatArg("v"), {{"v", true}}, false},
      {"boolean", host::boolArg("v"), {{"v", false}}, true},
      {"boolean given 0", host::boolArg("v"), {{"v", 0}}, false},
      {"string array empty", host::stringArrayArg("v"), {{"v", Json::array()}}, true},
      {"string array", host::stringArrayArg("v"), {{"v", {"a", "b"}}}, true},
      {"string array with a number", host::stringArrayArg("v"), {{"v", {"a", 1}}}, false},
      {"string array given a string", host::stringArrayArg("v"), {{"v", "a"}}, false},
  };
  for (const KindCase& c : cases) {
    auto decoded = host::decodeArgs("cmd_x", {c.spec}, c.args);
    EXPECT_EQ(decoded.has_value(), c.accepted) << c.label;
    if (!decoded) {
      EXPECT_NE(decoded.error().find("`v`"), std::string::npos)
          << c.label << ": " << decoded.error();
      EXPECT_NE(decoded.error().find("`cmd_x`"), std::string::npos)
          << c.label << ": " << decoded.error();
    }
  }
}

TEST(CommandArgs, DecodedValuesKeepTheirTypesAndUnlistedKeysAreIgnored) {
  auto decoded = host::decodeArgs(
      "cmd",
      {host::optionalStringArg("sound"), host::floatArg("volume"), host::stringArrayArg("files")},
      {{"volume", 0.9}, {"files", {"001001.mp3"}}, {"unlisted", {{"deep", 1}}}});
  ASSERT_TRUE(decoded) << decoded.error();
  // An absent optional string still has an entry, an empty optional, so it can be read with `get`
  // like the others.
  EXPECT_EQ(decoded->get<std::optional<std::string>>("sound"), std::nullopt);
  EXPECT_FLOAT_EQ(decoded->get<float>("volume"), 0.9f);
  EXPECT_EQ(decoded->get<std::vector<std::string>>("files"),
            std::vector<std::string>{"001001.mp3"});
}

TEST(CommandArgs, ArgumentsMustBeAnObjectOrNothing) {
  // A null value, which is what `Json()` makes, counts as no arguments; an empty array does not.
  EXPECT_TRUE(host::decodeArgs("cmd", {}, Json()));
  EXPECT_FALSE(host::decodeArgs("cmd", {}, Json::array()));
  // Refused although `v` is optional: the kind of the container is checked too.
  EXPECT_FALSE(host::decodeArgs("cmd", {host::optionalStringArg("v")}, "text"));
}

class Registry : public ::testing::Test {
protected:
  CommandResult call(const std::string& name, const Json& args) {
    // Stands if the callback is never called, so a silent command reads as a failure. The callback
    // writes to this local, so `call` is fit only for commands that answer before `dispatch`
    // returns.
    CommandResult out = std::unexpected(std::string("not answered"));
    registry.dispatch(name, args, context, [&](CommandResult result) { out = std::move(result); });
    return out;
  }

  testing::RecordingAppHandle app;
  host::CommandContext context{app};
  host::CommandRegistry registry;
};

TEST_F(Registry, BadArgumentsAndUnknownNamesRejectWithoutRunning) {
  int runs = 0;
  ASSERT_TRUE(
      registry.add({"count",
                    {host::integerArg("n")},
                    host::SyncRun([&](const Args& args, host::CommandContext&) -> CommandResult {
                      ++runs;
                      return Json(args.get<std::int64_t>("n") + 1);
                    })}));
  EXPECT_EQ(call("count", {{"n", "1"}}).error(),
            "invalid argument `n` for command `count`: expected an integer");
  EXPECT_EQ(call("count", Json::object()).error(),
            "invalid argument `n` for command `count`: missing");
  EXPECT_FALSE(call("Count", {{"n", 1}}));
  EXPECT_EQ(runs, 0);
  // The unlisted `x` is ignored and 41 + 1 gives 42; `runs` going from 0 to 1 shows that the
  // rejected calls never reached the command.
  EXPECT_EQ(call("count", {{"n", 41}, {"x", true}}).value(), Json(42));
  EXPECT_EQ(runs, 1);
}

TEST_F(Registry, DuplicatesAreRefusedAndThrowingCommandsRejectOnce) {
  int answers = 0;
  ASSERT_TRUE(registry.add(
      {"async", {}, host::AsyncRun([](const Args&, host::CommandContext&, host::Responder respond) {
         // The answer goes out before the throw, so the exception must not turn into a second one;
         // the count of 1 below checks that.
         respond(Json(true));
         throw std::runtime_error("after answering");
       })}));
  // The name alone makes it a duplicate. The first command stays in place and still answers below.
  EXPECT_FALSE(registry.add({"async", {}, host::SyncRun()}));
  registry.dispatch("async", Json(), context, [&](CommandResult result) {
    ++answers;
    EXPECT_EQ(result.value(), Json(true));
  });
  EXPECT_EQ(answers, 1);

  ASSERT_TRUE(registry.add(
      {"throws", {}, host::SyncRun([](const Args&, host::CommandContext&) -> CommandResult {
         throw std::runtime_error("boom");
       })}));
  EXPECT_EQ(call("throws", Json()).error(), "command `throws` failed: boom");
}

TEST_F(Registry, ShellCommandsReachTheTrayAndTheWindow) {
  ASSERT_TRUE(registry.add(shellCommands(std::make_shared<AlarmContext>())));
  // Fails in decoding, so it leaves no entry in `app.calls()` below.
  EXPECT_FALSE(call("set_tray_tooltip", {{"text", nullptr}}));
  EXPECT_EQ(call("set_tray_tooltip", {{"text", "الفجر بعد ١٠ دقائق"}, {"extra", 1}}).value(),
            Json());
  EXPECT_EQ(call("release_always_on_top", {{"ignored", "x"}}).value(), Json());
  EXPECT_EQ(app.calls(), (std::vector<std::string>{"tooltip الفجر بعد ١٠ دقائق", "top off"}));
}

TEST(CommandTable, NamesAreUniqueAndCoverTheShell) {
  host::CommandRegistry registry;
  // `add` refuses a name it already holds, so success for the whole table shows that its names are
  // unique.
  ASSERT_TRUE(registry.add(commandTable(AppState{})));
  for (const char* name :
       {"set_tray_tooltip", "release_always_on_top", "set_schedule", "next_alarm",
        "set_preferences", "play_adhan", "stop_adhan", "is_adhan_playing"})
    EXPECT_TRUE(registry.contains(name)) << name;
}

} // namespace
} // namespace noorvia
