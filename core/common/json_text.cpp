#include "common/json_text.h"

#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace noorvia {
namespace {

struct DuplicateKey : std::runtime_error {
  using std::runtime_error::runtime_error;
};

} // namespace

std::expected<Json, std::string> parseJsonRejectingDuplicateKeys(std::string_view text) {
  std::vector<std::unordered_set<std::string>> openObjects;
  auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
    case Json::parse_event_t::object_start:
      openObjects.emplace_back();
      break;
    case Json::parse_event_t::object_end:
      openObjects.pop_back();
      break;
    case Json::parse_event_t::key:
      if (!openObjects.back().insert(parsed.get<std::string>()).second)
        throw DuplicateKey("duplicate key \"" + parsed.get<std::string>() + "\"");
      break;
    default:
      break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), callback);
  } catch (const DuplicateKey& e) {
    return std::unexpected(std::string(e.what()));
  } catch (const Json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace noorvia
