/*
 * Answers the page's requests for files below one folder. The registered callback strips a URL to
 * its raw path, lets resolveLocalFile decide whether it may be read, then loads the file into
 * memory and sends it with its content type. A refused path gets 403; a file that cannot be sized
 * or read gets 404.
 */
#include "host/local_file_scheme.h"

#include <fstream>
#include <string>
#include <string_view>

#include "host/local_files.h"
#include "host/scheme_response.h"

namespace noorvia::host {
namespace {

std::string audioOrGuessedType(const std::filesystem::path& file) {
  if (file.extension() == ".mp3")
    return "audio/mpeg";
  gboolean uncertain = FALSE;
  g_autofree char* guessed = g_content_type_guess(file.c_str(), nullptr, 0, &uncertain);
  g_autofree char* mime = guessed ? g_content_type_get_mime_type(guessed) : nullptr;
  return mime ? mime : "application/octet-stream";
}

void onLocalFileRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& root = *static_cast<const std::filesystem::path*>(data);
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  constexpr std::string_view origin = "appfile://localhost";
  if (!uri.starts_with(origin)) {
    finishSchemeRequest(request, textResponse(403, "forbidden"));
    return;
  }
  // The raw (still encoded) path: decoding is the scope check's business.
  std::string_view path = uri.substr(origin.size());
  // Cut before decoding, so that an encoded %3F or %23 stays part of the file name.
  path = path.substr(0, path.find_first_of("?#"));
  auto file = resolveLocalFile(root, path);
  if (!file) {
    finishSchemeRequest(request, textResponse(403, "forbidden"));
    return;
  }
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(*file, error);
  if (error) {
    finishSchemeRequest(request, textResponse(404, "not found"));
    return;
  }
  AssetResponse response;
  response.contentType = audioOrGuessedType(*file);
  response.headers["Content-Type"] = response.contentType;
  response.body.resize(size);
  std::ifstream in(*file, std::ios::binary);
  in.read(reinterpret_cast<char*>(response.body.data()), static_cast<std::streamsize>(size));
  // A file that shrank after it was sized ends here too, since a short read sets the fail bit.
  if (!in) {
    finishSchemeRequest(request, textResponse(404, "not found"));
    return;
  }
  finishSchemeRequest(request, std::move(response));
}

} // namespace

void registerLocalFileScheme(WebKitWebContext* context, const std::filesystem::path& root) {
  const std::string scheme(LOCAL_FILE_SCHEME);
  // Only the address of `root` is handed over, so that path object must outlive every request.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onLocalFileRequest,
                                         const_cast<std::filesystem::path*>(&root), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

} // namespace noorvia::host
