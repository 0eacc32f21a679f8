#pragma once
// The texts exchanged with the page side of the bridge (bridge_script.h): call messages
// coming in, and the scripts that settle a call or deliver an event going out. The texts are
// built and messages read on any thread; the calls they carry run on the main thread.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/json_text.h"
#include "host/call_id.h"
#include "host/commands.h"

namespace noorvia::host {

// Far above any call the interface makes (a whole surah's file list is some tens of KiB), and
// small enough that reading one on the event loop stays a matter of milliseconds.
inline constexpr std::size_t MAX_BRIDGE_MESSAGE_BYTES = 1 << 20;

// Runs one call message { "id": integer, "cmd": string, "args": value } from the page on
// `registry` and answers it through `settle`, from whichever thread the command finishes on.
// Whatever is wrong with a message (too large, nested too deep, not strict JSON, a repeated
// key anywhere, an id that is not an integer) rejects it unrun, answered to the id it names
// (findCallId); only a message that names no caller is dropped. A repeated key is refused
// because the default parser would quietly keep one of the values and the command would act
// on what was not sent.
using Settle = std::function<void(const CallId& id, CommandResult result)>;
void runBridgeMessage(std::string_view text, const CommandRegistry& registry,
                      CommandContext& context, Settle settle);

// runBridgeMessage in two halves, so that reading a large message keeps off the event loop.
// A message read and its arguments decoded (or why it is refused), for the caller it names.
struct PreparedCall {
  CallId id;
  std::expected<DecodedCall, std::string> call;
};
// Nothing when the message names no caller. Any thread, once the registry is complete.
std::optional<PreparedCall> prepareBridgeMessage(std::string_view text,
                                                 const CommandRegistry& registry);
// Runs the call (or answers its refusal) where commands run: the main thread.
void runPreparedCall(PreparedCall prepared, CommandContext& context, Settle settle);

std::string settleScript(const CallId& id, const CommandResult& result);

// `payloadJson` is passed on as written, so its key order is what the page sees. It is
// evaluated as script, so anything but one well-formed JSON text gives no script.
std::optional<std::string> emitScript(std::string_view event, std::string_view payloadJson);

} // namespace noorvia::host
