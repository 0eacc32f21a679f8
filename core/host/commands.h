#pragma once
// Bridge commands: the application's own and the framework facilities ("plugin:<name>|<op>")
// share one registry. Each entry declares its arguments (command_args.h) and runs either
// synchronously on the event loop or asynchronously, answering through a Responder.
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/app_handle.h"
#include "host/command_args.h"

namespace noorvia::host {

// A JSON result (null for "nothing"), or the plain error string the page's promise rejects with.
using CommandResult = std::expected<Json, std::string>;
// Completes one call. Call exactly once, from any thread.
using Responder = std::function<void(CommandResult)>;

// What every command may reach; anything else a command needs is captured when its table is
// built. Lives as long as the application.
struct CommandContext {
  AppHandle& app;
};

using SyncRun = std::function<CommandResult(const Args&, CommandContext&)>;
// Must not block the event loop: hand the work to a thread and answer through `respond`.
using AsyncRun = std::function<void(const Args&, CommandContext&, Responder respond)>;

struct CommandEntry {
  std::string name;
  std::vector<ArgSpec> args;
  std::variant<SyncRun, AsyncRun> run;
};

struct CommandEntry;

// A call whose arguments are decoded, ready to run. Refers to its registry's entry, so it
// must not outlive the registry.
struct DecodedCall {
  const CommandEntry* entry;
  Args args;
};

class CommandRegistry {
public:
  // Refuses a second entry with the same name.
  std::expected<void, std::string> add(CommandEntry entry);
  std::expected<void, std::string> add(std::vector<CommandEntry> entries);
  bool contains(std::string_view name) const;

  // Decodes `args` against the entry and runs it; unknown names and bad arguments
  // are rejected without running anything. Exceptions escaping a command become
  // rejections so that none crosses into the event loop.
  void dispatch(std::string_view name, const Json& args, CommandContext& context,
                Responder respond) const;

  // The two halves of dispatch. decode touches nothing but its arguments and may run on any
  // thread while the registry is no longer added to; run belongs where the command may run.
  std::expected<DecodedCall, std::string> decode(std::string_view name, const Json& args) const;
  static void run(const DecodedCall& call, CommandContext& context, Responder respond);

private:
  std::map<std::string, CommandEntry, std::less<>> entries_;
};

// A framework facility: its bridge commands and an optional initialisation that
// runs when the application is built (a failure there ends start-up).
struct Plugin {
  std::string name;
  std::vector<CommandEntry> commands; // names in full, e.g. "plugin:notification|notify"
  std::function<std::expected<void, std::string>(CommandContext&)> init;
};

} // namespace noorvia::host
