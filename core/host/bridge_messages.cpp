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

struct BridgeMessage {
  std::int64_t id;
  // The call to dispatch, or the reason to reject it without running anything.
  std::expected<BridgeCall, std::string> call;
};

std::optional<BridgeMessage> readBridgeMessage(std::string_view text) {
  auto strict = parseJsonRejectingDuplicateKeys(text);
  // A message refused for a repeated key is read again leniently only to find whom to answer.
  const Json message = strict ? std::move(*strict) : Json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object())
    return std::nullopt;
  const auto id = message.find("id");
  if (id == message.end() || !id->is_number_integer() ||
      (id->is_number_unsigned() &&
       id->get<std::uint64_t>() >
           static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
    return std::nullopt;
  BridgeMessage out{id->get<std::int64_t>(), std::unexpected(std::string())};
  if (!strict) {
    out.call = std::unexpected("invalid bridge message: " + strict.error());
    return out;
  }
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) {
    out.call = std::unexpected(std::string("invalid bridge message: no command name"));
    return out;
  }
  const auto args = message.find("args");
  out.call = BridgeCall{cmd->get<std::string>(), args == message.end() ? Json() : *args};
  return out;
}

} // namespace

void runBridgeMessage(std::string_view text, const CommandRegistry& registry,
                      CommandContext& context, Settle settle) {
  auto message = readBridgeMessage(text);
  if (!message)
    return;
  if (!message->call) {
    settle(message->id, std::unexpected(std::move(message->call.error())));
    return;
  }
  registry.dispatch(message->call->command, message->call->args, context,
                    [settle = std::move(settle), id = message->id](CommandResult result) {
                      settle(id, std::move(result));
                    });
}

std::string settleScript(std::int64_t id, const CommandResult& result) {
  return "window.__noorviaCore&&window.__noorviaCore.settle(" + std::to_string(id) + "," +
         (result ? "true," + dumpJson(*result) : "false," + dumpJson(Json(result.error()))) + ")";
}

std::optional<std::string> emitScript(std::string_view event, std::string_view payloadJson) {
  if (!Json::accept(payloadJson))
    return std::nullopt;
  return "window.__noorviaCore&&window.__noorviaCore.emit(" + dumpJson(Json(event)) + "," +
         std::string(payloadJson) + ")";
}

} // namespace noorvia::host
