/*
 * Loads libcurl at run time and hands out clients that are already configured. makeHttpClient
 * calls loadCurl, which fills the shared function table once, and then sets the options on a new
 * handle. performRequest and followHttpsOnly read the same table through curlCalls, so they need a
 * client made that way first.
 */
#include "common/http_client.h"

#include <mutex>

#include "common/shared_library.h"

namespace noorvia {
namespace {

// libcurl calls this repeatedly during a transfer; a non-zero return makes it abort, so
// performRequest comes back with an error soon after the flag is set.
int endOnQuit(void* quitting, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(quitting)->load() ? 1 : 0;
}

CurlCalls loadedCalls;

template <typename Function>
bool find(const SharedLibrary& library, const char* name, Function*& function) {
  // The cast takes its target type from the field passed in, so that field's signature must match
  // the library's function exactly.
  function = reinterpret_cast<Function*>(library.function(name));
  return function != nullptr;
}

// Loads libcurl and sets it up, once a run; every later call answers as the first did.
std::expected<void, std::string> loadCurl() {
  static std::once_flag once;
  // Starts out as success; the code below writes to it on failure alone.
  static std::expected<void, std::string> loaded;
  // Threads that arrive during the first load wait here, so none sees a half-filled table.
  std::call_once(once, [] {
    auto library = SharedLibrary::open(NOORVIA_CURL_LIBRARY);
    if (!library) {
      loaded = std::unexpected("the HTTP library cannot be loaded: " + library.error());
      return;
    }
    CurlCalls& c = loadedCalls;
    if (!(find(*library, "curl_global_init", c.globalInit) &&
          find(*library, "curl_easy_init", c.init) &&
          find(*library, "curl_easy_cleanup", c.cleanup) &&
          find(*library, "curl_easy_setopt", c.setopt) &&
          find(*library, "curl_easy_getinfo", c.getinfo) &&
          find(*library, "curl_easy_perform", c.perform) &&
          find(*library, "curl_easy_strerror", c.errorText))) {
      loaded = std::unexpected(std::string("the HTTP library " NOORVIA_CURL_LIBRARY
                                           " lacks a function the program calls"));
      return;
    }
    if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      loaded = std::unexpected(std::string("the HTTP library could not be set up"));
  });
  return loaded;
}

} // namespace

const CurlCalls& curlCalls() {
  return loadedCalls;
}

std::expected<HttpClient, std::string> makeHttpClient(const HttpClientSettings& settings,
                                                      const std::atomic<bool>& quitting) {
  if (auto loaded = loadCurl(); !loaded)
    return std::unexpected(loaded.error());
  const CurlCalls& curl = curlCalls();
  // Owned from here on, so each later return path cleans the handle up.
  HttpClient client(curl.init());
  if (!client)
    return std::unexpected(std::string("the HTTP client could not be created"));
  CURL* c = client.get();
  curl.setopt(c, CURLOPT_USERAGENT, HTTP_USER_AGENT);
  curl.setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.limit.count()));
  curl.setopt(c, CURLOPT_FAILONERROR, 1L); // 400–599 end the transfer as errors
  curl.setopt(c, CURLOPT_NOSIGNAL, 1L);    // worker threads: no SIGALRM for DNS time-outs
  curl.setopt(c, CURLOPT_XFERINFOFUNCTION, endOnQuit);
  // The option takes a plain void pointer, hence the cast; endOnQuit restores the const and just
  // reads the flag.
  curl.setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&quitting));
  // libcurl leaves progress calls off by default, and without this line endOnQuit would not run.
  curl.setopt(c, CURLOPT_NOPROGRESS, 0L);
  if (!settings.caFile.empty())
    curl.setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
  return client;
}

void followHttpsOnly(CURL* client) {
  const CurlCalls& curl = curlCalls();
  curl.setopt(client, CURLOPT_PROTOCOLS_STR, "https");
  curl.setopt(client, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl.setopt(client, CURLOPT_FOLLOWLOCATION, 1L);
  curl.setopt(client, CURLOPT_MAXREDIRS, 5L);
}

std::expected<void, HttpFailure> performRequest(CURL* client, const std::string& url) {
  const CurlCalls& curl = curlCalls();
  // Zeroed so that an empty first character means libcurl wrote no detail; the general text for
  // the code is used then.
  char errorText[CURL_ERROR_SIZE] = {};
  curl.setopt(client, CURLOPT_URL, url.c_str());
  curl.setopt(client, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl.perform(client);
  // The client outlives this stack buffer, so the pointer must be taken back before returning.
  curl.setopt(client, CURLOPT_ERRORBUFFER, nullptr);
  if (code != CURLE_OK)
    return std::unexpected(
        HttpFailure{code, std::string(errorText[0] ? errorText : curl.errorText(code))});
  return {};
}

} // namespace noorvia
