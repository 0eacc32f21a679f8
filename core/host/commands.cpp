#include "host/commands.h"

#include <atomic>
#include <exception>
#include <memory>

namespace noorvia::host {

std::expected<void, std::string> CommandRegistry::add(CommandEntry entry) {
  if (entries_.contains(entry.name))
    return std::unexpected("command `" + entry.name + "` is registered twice");
  std::string name = entry.name;
  entries_.emplace(std::move(name), std::move(entry));
  return {};
}

std::expected<void, std::string> CommandRegistry::add(std::vector<CommandEntry> entries) {
  for (auto& entry : entries)
    if (auto added = add(std::move(entry)); !added)
      return added;
  return {};
}

bool CommandRegistry::contains(std::string_view name) const {
  return entries_.contains(name);
}

void CommandRegistry::dispatch(std::string_view name, const Json& args, CommandContext& context,
                               Responder respond) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    respond(std::unexpected("command `" + std::string(name) + "` not found"));
    return;
  }
  const CommandEntry& entry = it->second;
  auto decoded = decodeArgs(entry.name, entry.args, args);
  if (!decoded) {
    respond(std::unexpected(decoded.error()));
    return;
  }
  // An asynchronous command may have answered before it throws; answer at most once.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  Responder once = [respond, answered](CommandResult result) {
    if (answered->exchange(true))
      return;
    respond(std::move(result));
  };
  try {
    if (const auto* run = std::get_if<SyncRun>(&entry.run))
      once((*run)(*decoded, context));
    else
      std::get<AsyncRun>(entry.run)(*decoded, context, once);
  } catch (const std::exception& error) {
    once(std::unexpected("command `" + entry.name + "` failed: " + error.what()));
  }
}

} // namespace noorvia::host
