#pragma once
// JSON as the bridge carries it. Objects keep their keys in the order they were written
// or read, so records with a fixed key order reach the page in that order.
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace noorvia {

using Json = nlohmann::ordered_json;

// Parses JSON text, rejecting an object that repeats a key (at any depth): the default
// parser would keep one of the values silently.
std::expected<Json, std::string> parseJsonRejectingDuplicateKeys(std::string_view text);

// Compact text. Strings built in code may hold invalid UTF-8; it is replaced rather than thrown.
std::string dumpJson(const Json& value);

} // namespace noorvia
