#pragma once
// The interface build compiled into the executable: one Brotli-compressed entry per file,
// keyed by its URL path, and the responses the asset protocol gives for a path. The table is
// read-only once built: any thread.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace noorvia::host {

struct AssetEntry {
  std::string_view path;        // "/index.html", "/assets/index-3f2a.js"
  std::string_view contentType; // "text/html; charset=utf-8"
  std::span<const std::uint8_t> compressed;
  std::size_t size; // decompressed
};

using AssetTable = std::span<const AssetEntry>;

const AssetEntry* findAsset(AssetTable table, std::string_view path);

std::expected<std::vector<std::uint8_t>, std::string>
decompressBrotli(std::span<const std::uint8_t> compressed, std::size_t expectedSize);

struct AssetResponse {
  int status = 200;
  std::string contentType;
  std::map<std::string, std::string> headers; // always carries Content-Type
  std::vector<std::uint8_t> body;
};

// A plain-text answer, for errors.
AssetResponse textResponse(int status, std::string_view text);

// "/" means "/index.html"; HTML documents carry `contentSecurityPolicy`; unknown paths are 404.
AssetResponse respondAsset(AssetTable table, std::string_view path,
                           std::string_view contentSecurityPolicy);

} // namespace noorvia::host
