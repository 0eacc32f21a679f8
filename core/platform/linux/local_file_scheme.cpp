#include "platform/linux/local_file_scheme.h"

#include <optional>
#include <string>
#include <string_view>

#include "host/local_files.h"
#include "platform/linux/local_file_answer.h"
#include "platform/linux/scheme_response.h"

namespace noorvia::host {
namespace {

void onLocalFileRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& root = *static_cast<const std::filesystem::path*>(data);
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  constexpr std::string_view origin = "appfile://localhost";
  // Stays empty for any other origin, which the closure turns into a 403.
  std::optional<std::string> encodedPath;
  if (uri.starts_with(origin)) {
    // The raw (still encoded) path: decoding is the scope check's business.
    std::string_view path = uri.substr(origin.size());
    encodedPath = path.substr(0, path.find_first_of("?#"));
  }
  std::optional<std::string> range;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request))
    if (const char* value = soup_message_headers_get_one(headers, "Range"))
      range = value;
  // All captures are copies, `root` included, so the closure reads neither the request's strings
  // nor the registered path.
  answerFromWorker(
      request,
      [root, encodedPath = std::move(encodedPath), range = std::move(range)]() -> SchemeAnswer {
        if (!encodedPath)
          return answerFromMemory(textResponse(403, "forbidden"));
        return answerLocalFile(root, *encodedPath,
                               range ? std::optional<std::string_view>(*range) : std::nullopt);
      });
}

} // namespace

void registerLocalFileScheme(WebKitWebContext* context, const std::filesystem::path& root) {
  const std::string scheme(LOCAL_FILE_SCHEME);
  // The handler is given the address of `root`, not a copy, and the null destroy notify leaves it
  // to its owner.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onLocalFileRequest,
                                         const_cast<std::filesystem::path*>(&root), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

} // namespace noorvia::host
