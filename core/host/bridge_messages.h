#pragma once
// The texts exchanged with the page side of the bridge (bridge_script.h): call messages
// coming in, and the scripts that settle a call or deliver an event going out. The texts are
// built on any thread; messages are run on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/json_text.h"
#include "host/commands.h"

namespace noorvia::host {

// Runs one call message { "id": integer, "cmd": string, "args": value } from the page on
// `registry` and answers it through `settle`, from whichever thread the command finishes on.
// A message without a readable integer `id` is dropped: there is no call to answer. A
// repeated key anywhere in it rejects the call unrun, since the default parser would
// quietly keep one of the values and the command would act on what was not sent.
using Settle = std::function<void(std::int64_t id, CommandResult result)>;
void runBridgeMessage(std::string_view text, const CommandRegistry& registry,
                      CommandContext& context, Settle settle);

std::string settleScript(std::int64_t id, const CommandResult& result);

// `payloadJson` is passed on as written, so its key order is what the page sees. It is
// evaluated as script, so anything but one well-formed JSON text gives no script.
std::optional<std::string> emitScript(std::string_view event, std::string_view payloadJson);

} // namespace noorvia::host
