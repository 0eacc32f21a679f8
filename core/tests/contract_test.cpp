// The core's side of the bridge against contract/bridge.json, which the interface checks too.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "alarms/alarm_json.h"
#include "command_table.h"
#include "host/local_files.h"
#include "recitations/recitation_commands.h"
#include "updater/updater_commands.h"

namespace noorvia {
namespace {

// Read afresh on each call. A missing or broken file makes `parse` throw, which fails the test.
Json contract() {
  std::ifstream in(NOORVIA_CONTRACT);
  return Json::parse(in);
}

// An object's members, without the keys that are notes ("//", "// name").
std::vector<std::string> members(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items())
    if (!key.starts_with("//"))
      keys.push_back(key);
  return keys;
}

// An argument as the contract writes it: its name, `?` after one that may be left out, and what
// its value is.
std::string contractArgument(const host::ArgSpec& arg) {
  return arg.name + (arg.mayBeAbsent ? "?" : "") + ": " + arg.type;
}

TEST(Contract, CommandsAndTheirArgumentsAreTheTables) {
  const AppState state{
      .recitations =
          std::make_shared<RecitationService>(DataDir(std::unexpected("none")), RecitationServer{}),
      .updater =
          std::make_shared<UpdaterService>(updater::UpdaterSettings{}, "", "", UpdaterTexts{}),
  };
  std::vector<host::CommandEntry> entries = commandTable(state);
  for (host::Plugin& plugin : corePlugins(state))
    for (host::CommandEntry& entry : plugin.commands)
      entries.push_back(std::move(entry));
  state.recitations->stop();
  Json actual = Json::object();
  for (const auto& entry : entries) {
    std::vector<std::string> args;
    args.reserve(entry.args.size());
    for (const auto& arg : entry.args)
      args.push_back(contractArgument(arg));
    std::ranges::sort(args);
    actual[entry.name] = args;
  }
  const Json commands = contract().at("commands");
  Json expected = Json::object();
  for (const std::string& name : members(commands)) {
    const Json& declared = commands.at(name).at("args");
    std::vector<std::string> args;
    for (const std::string& arg : members(declared))
      args.push_back(arg + ": " +
                     (declared.at(arg).is_string() ? declared.at(arg).get<std::string>()
                                                   : declared.at(arg).dump()));
    std::ranges::sort(args);
    expected[name] = args;
  }
  // Compared as sorted objects: the order of the tables is not part of the contract.
  EXPECT_EQ(nlohmann::json(actual), nlohmann::json(expected)) << actual.dump(2);
}

// The events need no check here: the core sends them by the names written from the contract.
TEST(Contract, AlarmKeysTheLocalFileUrlAndTheVerseBound) {
  const Json expected = contract();
  std::vector<std::string> alarmKeys;
  for (std::string key : members(expected.at("records").at("Alarm"))) {
    if (key.ends_with('?'))
      key.pop_back();
    alarmKeys.push_back(key);
  }
  Alarm named; // every key, the optional name too
  named.name = "الفجر";
  EXPECT_EQ(members(alarmToJson(named)), alarmKeys);

  EXPECT_EQ(host::localFileUrl("/home/u/a b.mp3"),
            expected.at("localFileUrlPrefix").get<std::string>() + "home/u/a%20b.mp3");
  EXPECT_EQ(expected.at("maxVerseBytes"), MAX_VERSE_BYTES);
}

} // namespace
} // namespace noorvia
