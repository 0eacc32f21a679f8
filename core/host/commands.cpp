/*
 * Keeps commands by name and carries a call through lookup, argument decoding and execution to its
 * answer. dispatch joins decode and run; when decoding fails it answers at once and the command is
 * not started. The map has no lock, so adding must be over before other threads decode.
 */
#include "host/commands.h"

#include <atomic>
#include <exception>
#include <memory>

namespace noorvia::host {

std::expected<void, std::string> CommandRegistry::add(CommandEntry entry) {
  if (entries_.contains(entry.name))
    return std::unexpected("command `" + entry.name + "` is registered twice");
  // Copied first, because the entry that holds the name is moved in the same call.
  std::string name = entry.name;
  entries_.emplace(std::move(name), std::move(entry));
  return {};
}

std::expected<void, std::string> CommandRegistry::add(std::vector<CommandEntry> entries) {
  // Stops at the first duplicate; entries added before it stay registered.
  for (auto& entry : entries)
    if (auto added = add(std::move(entry)); !added)
      return added;
  return {};
}

bool CommandRegistry::contains(std::string_view name) const {
  return entries_.contains(name);
}

std::expected<DecodedCall, std::string> CommandRegistry::decode(std::string_view name,
                                                                const Json& args) const {
  auto it = entries_.find(name);
  if (it == entries_.end())
    return std::unexpected("command `" + std::string(name) + "` not found");
  auto decoded = decodeArgs(it->second.name, it->second.args, args);
  if (!decoded)
    return std::unexpected(std::move(decoded.error()));
  // The pointer survives later additions, since std::map does not move its nodes.
  return DecodedCall{&it->second, std::move(*decoded)};
}

void CommandRegistry::run(const DecodedCall& call, CommandContext& context, Responder respond) {
  const CommandEntry& entry = *call.entry;
  // An asynchronous command may have answered before it throws; answer at most once.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  Responder once = [respond, answered](CommandResult result) {
    // exchange returns the earlier value, so only the first caller sees false and goes on, even
    // when two threads answer together.
    if (answered->exchange(true))
      return;
    respond(std::move(result));
  };
  try {
    if (const auto* run = std::get_if<SyncRun>(&entry.run))
      once((*run)(call.args, context));
    else
      std::get<AsyncRun>(entry.run)(call.args, context, once);
  } catch (const std::exception& error) {
    once(std::unexpected("command `" + entry.name + "` failed: " + error.what()));
  }
}

void CommandRegistry::dispatch(std::string_view name, const Json& args, CommandContext& context,
                               Responder respond) const {
  auto call = decode(name, args);
  if (!call) {
    respond(std::unexpected(std::move(call.error())));
    return;
  }
  // `call` ends with this function, so an asynchronous command must copy what it still needs from
  // its arguments before it returns.
  run(*call, context, std::move(respond));
}

} // namespace noorvia::host
