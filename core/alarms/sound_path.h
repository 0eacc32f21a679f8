#pragma once
// Turns a sound reference ("bundled:<id>", a user's file path, or null) into a file to play.
// Touches the file system, so it runs on the audio thread, never on the event loop.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace noorvia {

inline constexpr std::string_view FALLBACK_SOUND_ID = "nabawi";
inline constexpr std::string_view BUNDLED_SOUND_PREFIX = "bundled:";

// <resourceDir>/adhan/<id>.mp3 when something exists there; none without a resource folder.
std::optional<std::filesystem::path>
builtinSoundPath(const std::optional<std::filesystem::path>& resourceDir, std::string_view id);

// A user's file may sit on a mount that hangs: it is given this long to open.
inline constexpr std::chrono::milliseconds USER_SOUND_OPEN_BOUND{2000};

// The referenced file if it is a regular file (opened within USER_SOUND_OPEN_BOUND for a
// user's path), else the fallback recording, else none. A user's path passed over is reported
// on stderr. The file's format is not checked here; the decoder decides.
std::optional<std::filesystem::path>
resolveSoundPath(const std::optional<std::filesystem::path>& resourceDir,
                 const std::optional<std::string>& sound);

} // namespace noorvia
