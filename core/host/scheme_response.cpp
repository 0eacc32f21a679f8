/*
 * Turns an in-memory asset into a WebKit scheme response without copying the body. The vector
 * moves to the heap, a GBytes wraps its storage, and a stream over those bytes goes to WebKit with
 * the status and headers. Reference counts then keep the storage alive until the last reader is
 * done.
 */
#include "host/scheme_response.h"

#include <memory>

namespace noorvia::host {
namespace {

void finishWithStream(WebKitURISchemeRequest* request, int status, const std::string& contentType,
                      const std::map<std::string, std::string>& headers, GInputStream* stream,
                      gint64 size) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
  // The MIME type alone does not produce a Content-Type header visible to fetch().
  SoupMessageHeaders* soupHeaders = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers)
    soup_message_headers_append(soupHeaders, name.c_str(), value.c_str());
  // The response takes over the headers object, so it is not released here.
  webkit_uri_scheme_response_set_http_headers(response, soupHeaders);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

} // namespace

void finishSchemeRequest(WebKitURISchemeRequest* request, AssetResponse response) {
  // WebKit may read the body after this function has returned, so the vector needs a life of its
  // own on the heap.
  auto body = std::make_unique<std::vector<std::uint8_t>>(std::move(response.body));
  const gint64 size = static_cast<gint64>(body->size());
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(),
      [](gpointer data) {
        std::unique_ptr<std::vector<std::uint8_t>>(static_cast<std::vector<std::uint8_t>*>(data));
      },
      body.get());
  // The GBytes owns the vector from here on and deletes it through the callback above; keeping it
  // in the pointer as well would free it twice.
  body.release();
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  finishWithStream(request, response.status, response.contentType, response.headers, stream, size);
  // Drops only this function's own references; the response holds the stream, and the stream holds
  // the bytes.
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

} // namespace noorvia::host
