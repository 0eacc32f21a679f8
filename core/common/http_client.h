#pragma once
// The program's HTTP client on libcurl, set up one way for every download it makes: its user
// agent, a bound on the whole request, 400–599 answers as errors, no signals (worker threads),
// an optional private CA, and an end as soon as the program quits. Any thread; one client per
// thread at a time. libcurl and the TLS libraries under it are loaded with the first client, so
// a run that never downloads never maps them.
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

// libcurl's functions the program calls, each the library's function of the same name
// (`setopt` is curl_easy_setopt). Valid once makeHttpClient has made a client.
struct CurlCalls {
  CURLcode (*globalInit)(long flags);
  CURL* (*init)();
  void (*cleanup)(CURL* client);
  CURLcode (*setopt)(CURL* client, CURLoption option, ...);
  CURLcode (*getinfo)(CURL* client, CURLINFO info, ...);
  CURLcode (*perform)(CURL* client);
  const char* (*errorText)(CURLcode code);
};
const CurlCalls& curlCalls();

struct CurlCleanup {
  void operator()(CURL* curl) const { curlCalls().cleanup(curl); }
};
using HttpClient = std::unique_ptr<CURL, CurlCleanup>;

// `quitting` must outlive the client: every transfer ends once it is set. Fails when libcurl
// cannot be loaded.
std::expected<HttpClient, std::string> makeHttpClient(const HttpClientSettings& settings,
                                                      const std::atomic<bool>& quitting);

// Keeps the client's transfers, and the redirects it follows (at most five), to HTTPS.
void followHttpsOnly(CURL* client);

struct HttpFailure {
  CURLcode code;
  std::string message; // the client's own words for what went wrong
};

// Runs one transfer of `url` with what the caller has set on the client (where the body goes).
std::expected<void, HttpFailure> performRequest(CURL* client, const std::string& url);

} // namespace noorvia
