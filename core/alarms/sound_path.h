#pragma once
// Turns a sound reference ("bundled:<id>", a user's file path, or null) into a file to play.
// Touches the file system, so it runs on the audio thread, never on the event loop.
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

// The referenced file if it exists, else the fallback recording, else none.
// The file's type is not checked here; the decoder decides.
std::optional<std::filesystem::path>
resolveSoundPath(const std::optional<std::filesystem::path>& resourceDir,
                 const std::optional<std::string>& sound);

} // namespace noorvia
