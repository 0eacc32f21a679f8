#pragma once
// Start with the system through an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<app id>.desktop, ~/.config when the variable is unset).
// Plain file work: any thread, one call at a time per entry.
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace noorvia::host {

struct AutostartEntry {
  std::string appId;                // file name without ".desktop"
  std::string name;                 // Name=
  std::string icon;                 // Icon=
  std::filesystem::path executable; // absolute
  std::span<const std::string> args;
};

std::filesystem::path autostartEntryPath(std::string_view appId);

// The whole .desktop text; an error when the command cannot be written safely
// (relative executable, control characters in an argument).
std::expected<std::string, std::string> autostartEntryText(const AutostartEntry& entry);

// Enabled when the entry exists, neither hides itself nor is switched off, and the program
// it starts is there.
bool isAutostartEnabled(std::string_view appId);
std::expected<void, std::string> enableAutostart(const AutostartEntry& entry);
// Removing an entry that does not exist is success.
std::expected<void, std::string> disableAutostart(std::string_view appId);

} // namespace noorvia::host
