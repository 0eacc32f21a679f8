#pragma once
// The program's HTTP client on libcurl, set up one way for every download it makes: its user
// agent, a bound on the whole request, 400–599 answers as errors, no signals (worker threads),
// an optional private CA, and an end as soon as the program quits. Any thread; one client per
// thread at a time.
#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <expected>
#include <memory>
#include <string>

namespace noorvia {

inline constexpr const char* HTTP_USER_AGENT = "Noorvia";

struct HttpClientSettings {
  std::chrono::milliseconds limit; // the whole request
  std::string caFile;              // empty: the system's trust store; otherwise only this CA
};

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using HttpClient = std::unique_ptr<CURL, CurlCleanup>;

// `quitting` must outlive the client: every transfer ends once it is set.
std::expected<HttpClient, std::string> makeHttpClient(const HttpClientSettings& settings,
                                                      const std::atomic<bool>& quitting);

struct HttpFailure {
  CURLcode code;
  std::string message; // the client's own words for what went wrong
};

// Runs one transfer of `url` with what the caller has set on the client (where the body goes).
std::expected<void, HttpFailure> performRequest(CURL* client, const std::string& url);

} // namespace noorvia
