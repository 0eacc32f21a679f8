/*
 * Carries calls from the page to the command registry and turns results and events into script
 * text. prepareBridgeMessage finds the caller's id before it judges the rest, so that a refusal
 * can still be answered; runPreparedCall then runs the decoded call or settles the refusal.
 * settleScript and emitScript build the text for the way back.
 */
#include "host/bridge_messages.h"

#include <cstdint>
#include <expected>
#include <limits>

namespace noorvia::host {
namespace {

struct BridgeCall {
  std::string command;
  Json args; // null when the message carries none
};

std::expected<BridgeCall, std::string> refuse(std::string reason) {
  return std::unexpected("invalid bridge message: " + std::move(reason));
}

// The parser stores non-negative integers as unsigned, so these need the upper bound:
// 9223372036854775807 passes and 9223372036854775808 does not. Negative integers are stored signed
// and already fit.
bool isInt64(const Json& id) {
  return id.is_number_integer() &&
         (!id.is_number_unsigned() ||
          id.get<std::uint64_t>() <=
              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
}

// The call in a message whose id has been found, or why it is refused.
std::expected<BridgeCall, std::string> readBridgeCall(std::string_view text) {
  // Checked before parsing, so an oversized message never costs a full parse.
  if (text.size() > MAX_BRIDGE_MESSAGE_BYTES)
    return refuse("larger than " + std::to_string(MAX_BRIDGE_MESSAGE_BYTES) + " bytes");
  auto parsed = parseJsonRejectingDuplicateKeys(text);
  if (!parsed)
    return refuse(std::move(parsed.error()));
  Json& message = *parsed;
  if (!message.is_object())
    return refuse("not an object");
  // findCallId also accepts strings and fractions as ids. A message with "id": 1.5 is refused
  // here, and the refusal goes back to 1.5 as written.
  if (!isInt64(message["id"]))
    return refuse("the id must be an integer within 64 bits");
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string())
    return refuse("no command name");
  const auto args = message.find("args");
  // Moving `args` out of the parsed message avoids copying what may be a large value; the message
  // is discarded afterwards.
  return BridgeCall{cmd->get<std::string>(), args == message.end() ? Json() : std::move(*args)};
}

} // namespace

std::optional<PreparedCall> prepareBridgeMessage(std::string_view text,
                                                 const CommandRegistry& registry) {
  auto id = findCallId(text);
  if (!id)
    return std::nullopt;
  auto call = readBridgeCall(text);
  if (!call)
    return PreparedCall{std::move(*id), std::unexpected(std::move(call.error()))};
  return PreparedCall{std::move(*id), registry.decode(call->command, call->args)};
}

void runPreparedCall(PreparedCall prepared, CommandContext& context, Settle settle) {
  if (!prepared.call) {
    settle(prepared.id, std::unexpected(std::move(prepared.call.error())));
    return;
  }
  // The command may finish after this function has returned, so the callback owns both `settle`
  // and the id.
  CommandRegistry::run(*prepared.call, context,
                       [settle = std::move(settle), id = std::move(prepared.id)](
                           CommandResult result) { settle(id, std::move(result)); });
}

void runBridgeMessage(std::string_view text, const CommandRegistry& registry,
                      CommandContext& context, Settle settle) {
  if (auto prepared = prepareBridgeMessage(text, registry))
    runPreparedCall(std::move(*prepared), context, std::move(settle));
}

// The id goes in exactly as the page wrote it, which works because findCallId yields only a number
// or string literal. For id 7, a result of true ends in settle(7,true,true), and the error "no" in
// settle(7,false,"no").
std::string settleScript(const CallId& id, const CommandResult& result) {
  return "window.__noorviaCore&&window.__noorviaCore.settle(" + id + "," +
         (result ? "true," + dumpJson(*result) : "false," + dumpJson(Json(result.error()))) + ")";
}

std::optional<std::string> emitScript(std::string_view event, std::string_view payloadJson) {
  if (!Json::accept(payloadJson))
    return std::nullopt;
  // The event name is dumped as a JSON string, which escapes any quotes in it; the payload is
  // already JSON text and would be wrapped in a string if dumped again.
  return "window.__noorviaCore&&window.__noorviaCore.emit(" + dumpJson(Json(event)) + "," +
         std::string(payloadJson) + ")";
}

} // namespace noorvia::host
