/*
 * Builds a curl handle with fixed options and runs single transfers on it. makeHttpClient sets
 * what stays on the handle; performRequest adds the URL for each call, so one client can serve
 * several requests in turn. While a transfer runs, curl's progress callback reads the quitting
 * flag.
 */
#include "common/http_client.h"

#include <mutex>

namespace noorvia {
namespace {

// A non-zero return makes curl abort the transfer; 0 lets it go on.
int endOnQuit(void* quitting, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(quitting)->load() ? 1 : 0;
}

} // namespace

std::expected<HttpClient, std::string> makeHttpClient(const HttpClientSettings& settings,
                                                      const std::atomic<bool>& quitting) {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  HttpClient client(curl_easy_init());
  if (!client)
    return std::unexpected(std::string("the HTTP client could not be created"));
  CURL* c = client.get();
  curl_easy_setopt(c, CURLOPT_USERAGENT, HTTP_USER_AGENT);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.limit.count()));
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L); // 400–599 end the transfer as errors
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);    // worker threads: no SIGALRM for DNS time-outs
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, endOnQuit);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&quitting));
  // Curl calls the progress function only while this option is 0, so without it the quitting flag
  // would go unread.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  if (!settings.caFile.empty())
    curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
  return client;
}

std::expected<void, HttpFailure> performRequest(CURL* client, const std::string& url) {
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(client, CURLOPT_URL, url.c_str());
  curl_easy_setopt(client, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(client);
  // The buffer lives on this stack frame and the handle outlives it, so the pointer must be taken
  // back.
  curl_easy_setopt(client, CURLOPT_ERRORBUFFER, nullptr);
  if (code != CURLE_OK)
    return std::unexpected(
        HttpFailure{code, std::string(errorText[0] ? errorText : curl_easy_strerror(code))});
  return {};
}

} // namespace noorvia
