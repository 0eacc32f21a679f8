/*
 * Parses and prints JSON, with the parser's callback enforcing a depth limit and unique keys. The
 * callback keeps one set of seen keys per open object, and a breach throws Refused, which ends up
 * as an error string just like the library's own exceptions.
 */
#include "common/json_text.h"

#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace noorvia {
namespace {

// Thrown from the parser's callback to stop reading at once.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

} // namespace

std::expected<Json, std::string> parseJsonRejectingDuplicateKeys(std::string_view text,
                                                                 int maxDepth) {
  std::vector<std::unordered_set<std::string>> openObjects;
  // `depth` counts the containers already open around the one starting.
  auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
    case Json::parse_event_t::array_start:
    case Json::parse_event_t::object_start:
      // With maxDepth 2, `[[1]]` starts arrays at depths 0 and 1 and passes, while `[[[1]]]`
      // reaches depth 2 and is refused.
      if (depth >= maxDepth)
        throw Refused("nested deeper than " + std::to_string(maxDepth) + " levels");
      if (event == Json::parse_event_t::object_start)
        openObjects.emplace_back();
      break;
    case Json::parse_event_t::object_end:
      openObjects.pop_back();
      break;
    case Json::parse_event_t::key:
      // The insertion fails when this object already has the key; the same key in a nested object
      // goes into another set.
      if (!openObjects.back().insert(parsed.get<std::string>()).second)
        throw Refused("duplicate key \"" + parsed.get<std::string>() + "\"");
      break;
    default:
      break;
    }
    // Returning false would drop the value from the result without an error.
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), callback);
  } catch (const Refused& e) {
    return std::unexpected(std::string(e.what()));
  } catch (const Json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace noorvia
