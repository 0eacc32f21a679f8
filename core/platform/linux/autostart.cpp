#include "host/autostart.h"

#include <glib.h>

#include <cstdlib>
#include <system_error>

namespace noorvia::host {
namespace {

namespace fs = std::filesystem;

// Characters that force an Exec argument into double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

bool hasControlCharacter(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f)
      return true;
  return false;
}

// Quoting of one Exec argument, before the key-file escaping of the whole value.
std::string quoteExecArgument(std::string_view arg) {
  std::string out;
  bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string_view::npos;
  if (quote)
    out += '"';
  for (char c : arg) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
      out += '\\';
    if (c == '%')
      out += '%'; // field codes start with %
    out += c;
  }
  if (quote)
    out += '"';
  return out;
}

// Key-file string escaping: a backslash is itself escaped.
std::string escapeValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\')
      out += '\\';
    out += c;
  }
  return out;
}

fs::path configHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute())
    return xdg;
  return fs::path(g_get_home_dir()) / ".config";
}

// Whether the program the entry starts is there to start: its TryExec, or for an entry without
// one, the first word of its Exec.
bool startsAProgram(GKeyFile* file) {
  gchar* program = g_key_file_get_string(file, "Desktop Entry", "TryExec", nullptr);
  if (!program) {
    gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    gchar** argv = nullptr;
    if (exec && g_shell_parse_argv(exec, nullptr, &argv, nullptr))
      program = g_strdup(argv[0]);
    g_strfreev(argv);
    g_free(exec);
  }
  gchar* found = program ? g_find_program_in_path(program) : nullptr;
  const bool there = found != nullptr;
  g_free(program);
  g_free(found);
  return there;
}

} // namespace

fs::path autostartEntryPath(std::string_view appId) {
  return configHome() / "autostart" / (std::string(appId) + ".desktop");
}

std::expected<std::string, std::string> autostartEntryText(const AutostartEntry& entry) {
  if (!entry.executable.is_absolute())
    return std::unexpected("autostart: the executable path is not absolute");
  std::string exec = quoteExecArgument(entry.executable.string());
  for (const std::string& arg : entry.args) {
    if (hasControlCharacter(arg))
      return std::unexpected("autostart: control character in an argument");
    exec += ' ';
    exec += quoteExecArgument(arg);
  }
  if (hasControlCharacter(exec) || hasControlCharacter(entry.name) ||
      hasControlCharacter(entry.icon))
    return std::unexpected("autostart: control character in the entry");
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Name=" + escapeValue(entry.name) + "\n";
  // A desktop skips an entry whose program is gone (uninstalled, or moved to another tree).
  text += "TryExec=" + escapeValue(entry.executable.string()) + "\n";
  text += "Exec=" + escapeValue(exec) + "\n";
  text += "Icon=" + escapeValue(entry.icon) + "\n";
  text += "Terminal=false\n";
  text += "X-GNOME-Autostart-enabled=true\n";
  return text;
}

bool isAutostartEnabled(std::string_view appId) {
  GKeyFile* file = g_key_file_new();
  bool loaded =
      g_key_file_load_from_file(file, autostartEntryPath(appId).c_str(), G_KEY_FILE_NONE, nullptr);
  bool enabled = false;
  if (loaded) {
    auto flag = [&](const char* key, bool fallback) {
      GError* error = nullptr;
      gboolean v = g_key_file_get_boolean(file, "Desktop Entry", key, &error);
      if (error) {
        g_error_free(error);
        return fallback;
      }
      return v != FALSE;
    };
    enabled =
        !flag("Hidden", false) && flag("X-GNOME-Autostart-enabled", true) && startsAProgram(file);
  }
  g_key_file_free(file);
  return enabled;
}

std::expected<void, std::string> enableAutostart(const AutostartEntry& entry) {
  auto text = autostartEntryText(entry);
  if (!text)
    return std::unexpected(text.error());
  fs::path path = autostartEntryPath(entry.appId);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec)
    return std::unexpected("autostart: " + path.parent_path().string() + ": " + ec.message());
  // Written beside the entry and renamed over it, so a failed write never leaves half a file.
  GError* error = nullptr;
  if (!g_file_set_contents(path.c_str(), text->data(), static_cast<gssize>(text->size()), &error)) {
    std::string message = std::string("autostart: ") + error->message;
    g_error_free(error);
    return std::unexpected(message);
  }
  return {};
}

std::expected<void, std::string> disableAutostart(std::string_view appId) {
  fs::path path = autostartEntryPath(appId);
  std::error_code ec;
  fs::remove(path, ec);
  if (ec)
    return std::unexpected("autostart: " + path.string() + ": " + ec.message());
  return {};
}

} // namespace noorvia::host
