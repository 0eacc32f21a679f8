// Page messages through the bridge reader and the argument decoders of every kind a command
// declares, on a registry shaped like the program's.
#include <cstdint>
#include <string_view>

#include "alarms/alarm_json.h"
#include "host/bridge_messages.h"
#include "recording_app_handle.h"

namespace {

using namespace noorvia;

host::CommandRegistry makeRegistry() {
  host::CommandRegistry registry;
  auto echo = [](const host::Args&, host::CommandContext&) -> host::CommandResult {
    return Json(true);
  };
  std::vector<host::CommandEntry> entries = {
      {"strings", {host::stringArg("a"), host::optionalStringArg("b")}, host::SyncRun(echo)},
      {"numbers",
       {host::integerArg("n"), host::floatArg("f"), host::boolArg("b")},
       host::SyncRun(echo)},
      {"list", {host::stringArrayArg("files")}, host::SyncRun(echo)},
      {"alarms", {host::customArg<std::vector<Alarm>>("alarms", readAlarms)}, host::SyncRun(echo)},
      {"none", {}, host::SyncRun(echo)},
  };
  if (!registry.add(std::move(entries)))
    __builtin_trap();
  return registry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const host::CommandRegistry registry = makeRegistry();
  static testing::RecordingAppHandle app;
  host::CommandContext context{app};
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  int answers = 0;
  host::runBridgeMessage(
      text, registry, context, [&](const host::CallId& id, host::CommandResult result) {
        ++answers;
        // The id goes into a script as it stands: only a literal may.
        if (id.empty() || !(id[0] == '"' || id[0] == '-' || (id[0] >= '0' && id[0] <= '9')))
          __builtin_trap();
        const std::string script = host::settleScript(id, result);
        (void)script;
      });
  if (answers > 1)
    __builtin_trap();
  // Whoever is named is answered, whatever else the message holds.
  if (host::findCallId(text) && answers != 1)
    __builtin_trap();
  return 0;
}
