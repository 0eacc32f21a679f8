#pragma once
// HTTPS requests of the updater on libcurl: the manifest into memory, the package into a file.
// Any thread; a call blocks until done, failed, or `quitting` is set.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace noorvia::updater {

struct HttpSettings {
  std::string caFile; // empty: the system's trust store; otherwise only this CA is trusted
  std::chrono::milliseconds limit{std::chrono::minutes(10)}; // the whole request
};

// What a download reports as it goes: once at the start (the announced length, 0 when the
// server gives none), then the length of each piece received.
struct DownloadProgress {
  std::function<void(std::uint64_t contentLength)> started;
  std::function<void(std::uint64_t chunkLength)> chunk;
};

// Bound on a text answer (the manifest is a few hundred bytes): a server cannot fill memory.
inline constexpr std::size_t MAX_TEXT_BYTES = 1 << 20;

// The body of a 2xx answer; 400–599 answers, time-outs, TLS failures and a body over
// MAX_TEXT_BYTES are errors.
std::expected<std::string, std::string>
fetchText(const std::string& url, const HttpSettings& settings, const std::atomic<bool>& quitting);

// Writes the body to `target`, which must not exist yet. The body must be exactly `size` bytes:
// an announced length other than that is refused before the body is read, and a body is
// stopped as it passes `size`; a shorter one is an error too. On error `target` may hold a
// part (never more than `size` bytes); the caller throws it away.
std::expected<void, std::string>
downloadToFile(const std::string& url, const HttpSettings& settings,
               const std::filesystem::path& target, std::uint64_t size,
               const DownloadProgress& progress, const std::atomic<bool>& quitting);

} // namespace noorvia::updater
