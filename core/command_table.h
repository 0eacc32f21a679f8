#pragma once
// The command surface of the core: one table, name → declared arguments → run function.
//
// Adding commands from another file is one line: write a function returning your entries,
//   std::vector<host::CommandEntry> alarmCommands();   // e.g. core/alarm_commands.h/.cpp
// and append it in commandTable() (core/command_table.cpp). Entries are host::CommandEntry
// (core/host/commands.h); arguments are declared with the helpers of core/host/command_args.h,
// records with host::customArg. Commands reach AppState through
// `context.state.get<AppState>()` and the window/tray through `context.app`.
#include <vector>

#include "host/commands.h"

namespace noorvia {

// The commands that belong to the window and the tray.
std::vector<host::CommandEntry> shellCommands();

// Every command of the core.
std::vector<host::CommandEntry> commandTable();

} // namespace noorvia
