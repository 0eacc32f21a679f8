/*
 * Turns a URL path into a complete response from the Brotli-compressed table. respondAsset finds
 * the entry, decompresses it and sets the headers; a missing entry or damaged data becomes a
 * plain-text 404 or 500 instead.
 */
#include "host/assets.h"

#include <algorithm>

#include <brotli/decode.h>

namespace noorvia::host {

const AssetEntry* findAsset(AssetTable table, std::string_view path) {
  // A linear scan for an exact, case-sensitive match; of duplicate paths the first wins. The
  // pointer leads into the storage behind the span, so it outlives the by-value `table`.
  auto it = std::find_if(table.begin(), table.end(),
                         [&](const AssetEntry& entry) { return entry.path == path; });
  return it == table.end() ? nullptr : &*it;
}

std::expected<std::vector<std::uint8_t>, std::string>
decompressBrotli(std::span<const std::uint8_t> compressed, std::size_t expectedSize) {
  std::vector<std::uint8_t> out(expectedSize);
  // Goes in as the room available and comes back as the bytes written. With 100 recorded, a stream
  // of 101 bytes fails in the decoder and one of 99 fails the comparison after it.
  std::size_t outSize = expectedSize;
  // One extra byte of room would hide an entry longer than recorded; the exact size is the check.
  if (BrotliDecoderDecompress(compressed.size(), compressed.data(), &outSize, out.data()) !=
      BROTLI_DECODER_RESULT_SUCCESS)
    return std::unexpected(std::string("corrupt or oversized Brotli data"));
  if (outSize != expectedSize)
    return std::unexpected(std::string("Brotli data shorter than recorded"));
  return out;
}

AssetResponse textResponse(int status, std::string_view text) {
  AssetResponse response;
  response.status = status;
  response.contentType = "text/plain; charset=utf-8";
  response.headers["Content-Type"] = response.contentType;
  response.body.assign(text.begin(), text.end());
  return response;
}

AssetResponse respondAsset(AssetTable table, std::string_view path,
                           std::string_view contentSecurityPolicy) {
  if (path.empty() || path == "/")
    path = "/index.html";
  const AssetEntry* entry = findAsset(table, path);
  if (!entry)
    return textResponse(404, "not found");
  auto body = decompressBrotli(entry->compressed, entry->size);
  if (!body)
    return textResponse(500, body.error());
  AssetResponse response;
  response.contentType = entry->contentType;
  response.body = std::move(*body);
  // A prefix test, because the type usually carries a charset after it.
  if (response.contentType.starts_with("text/html"))
    response.headers["Content-Security-Policy"] = contentSecurityPolicy;
  response.headers["Content-Type"] = response.contentType;
  return response;
}

} // namespace noorvia::host
