#pragma once
// The command surface of the core: one table, name → declared arguments → run function.
//
// A subsystem adds its commands with a function returning its entries, built from the
// context they need (e.g. alarmCommands(alarms) in core/alarms/alarm_commands.h), appended in
// commandTable() (core/command_table.cpp); a framework facility is a plugin, listed in
// corePlugins() there. Entries are host::CommandEntry
// (core/host/commands.h); arguments are declared with the helpers of core/host/command_args.h,
// records with host::customArg. The window and tray are reached through `context.app`.
#include <vector>

#include "app_state.h"
#include "host/commands.h"

namespace noorvia {

// The commands that belong to the window and the tray.
std::vector<host::CommandEntry> shellCommands(std::shared_ptr<const AlarmContext> alarms);

// Every command of the core.
std::vector<host::CommandEntry> commandTable(const AppState& state);

// The framework facilities the program starts with, the updater's among them.
std::vector<host::Plugin> corePlugins(const AppState& state);

} // namespace noorvia
