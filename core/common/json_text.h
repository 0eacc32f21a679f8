#pragma once
// JSON as the bridge carries it. Objects keep their keys in the order they were written
// or read, so records with a fixed key order reach the page in that order.
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace noorvia {

using Json = nlohmann::ordered_json;

// Deeper than any record we exchange, and far below where copying or printing a value
// (both recursive) would run out of stack.
inline constexpr int MAX_JSON_DEPTH = 64;

// Parses JSON text, rejecting an object that repeats a key (at any depth): the default
// parser would keep one of the values silently. Arrays and objects nested more than
// `maxDepth` levels are refused while reading, before the value is built. An escaped lone
// surrogate (`"\ud800"`, which no UTF-8 text can hold) reads as U+FFFD.
std::expected<Json, std::string> parseJsonRejectingDuplicateKeys(std::string_view text,
                                                                 int maxDepth = MAX_JSON_DEPTH);

// Compact text. Strings built in code may hold invalid UTF-8; it is replaced rather than thrown.
std::string dumpJson(const Json& value);

} // namespace noorvia
