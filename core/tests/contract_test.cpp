// The core's side of the bridge against contract/bridge.json, which the interface checks too.
#include <fstream>

#include <gtest/gtest.h>

#include "alarms/alarm_json.h"
#include "alarms/audio_queue.h"
#include "command_table.h"
#include "host/local_files.h"
#include "recitations/recitation_commands.h"
#include "updater/updater_commands.h"

namespace noorvia {
namespace {

Json contract() {
  std::ifstream in(NOORVIA_CONTRACT);
  return Json::parse(in);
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
    Json args = Json::array();
    for (const auto& arg : entry.args)
      args.push_back(arg.name);
    actual[entry.name] = args;
  }
  // Compared as sorted objects: the order of the tables is not part of the contract.
  EXPECT_EQ(nlohmann::json(actual), nlohmann::json(contract().at("commands"))) << actual.dump(2);
}

TEST(Contract, EventsAlarmKeysAndTheLocalFileUrl) {
  const Json expected = contract();
  EXPECT_EQ(expected.at("events"),
            Json::array({std::string(ADHAN_EVENT), std::string(ADHAN_STATE_EVENT),
                         std::string(QUIET_DAY_EVENT), std::string(RECITATION_PROGRESS_EVENT),
                         std::string(UPDATER_DOWNLOAD_EVENT)}));

  Json keys = Json::array();
  Alarm named; // every key, the optional name too
  named.name = "الفجر";
  const Json alarm = alarmToJson(named);
  for (const auto& [key, value] : alarm.items())
    keys.push_back(key);
  EXPECT_EQ(expected.at("alarmKeys"), keys);

  EXPECT_EQ(host::localFileUrl("/home/u/a b.mp3"),
            expected.at("localFileUrlPrefix").get<std::string>() + "home/u/a%20b.mp3");
  EXPECT_EQ(expected.at("maxVerseBytes"), MAX_VERSE_BYTES);
}

} // namespace
} // namespace noorvia
