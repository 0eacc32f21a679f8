/*
 * Converts alarms between JSON and the Alarm struct, strictly on the way in. Text is parsed with
 * duplicate keys refused, then the array is checked for type and size, then every element is read
 * field by field through small typed readers. Errors travel back as text, gaining the element's
 * index on the way, and nothing is returned from a list with a bad element. Writing goes the other
 * way and shares no state with reading.
 */
#include "alarms/alarm_json.h"

#include <limits>

namespace noorvia {
namespace {

using json = Json;

// Reads a required integer without rounding or wrapping it.
std::expected<std::int64_t, std::string> readInteger(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end())
    return std::unexpected(std::string("missing key \"") + key + "\"");
  // The parser keeps integer literals apart from fractions and exponents; a literal above
  // the signed range arrives as unsigned (or as a float beyond 64 bits).
  if (it->is_number_integer() && !it->is_number_unsigned())
    return it->get<std::int64_t>();
  // 9223372036854775807 still fits and is converted; 9223372036854775808 is refused as out of
  // range instead of turning negative.
  if (it->is_number_unsigned() &&
      it->get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max())
    return static_cast<std::int64_t>(it->get<std::uint64_t>());
  if (it->is_number_unsigned())
    return std::unexpected(std::string("\"") + key + "\" is out of range");
  // Fractions, strings, booleans and null all end here, and so does 5.0, although its value is
  // whole.
  return std::unexpected(std::string("\"") + key + "\" must be an integer");
}

std::expected<std::string, std::string> readString(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end())
    return std::unexpected(std::string("missing key \"") + key + "\"");
  if (!it->is_string())
    return std::unexpected(std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

// An absent key and an explicit null both give an empty optional; an empty string stays a present
// value.
std::expected<std::optional<std::string>, std::string> readOptionalString(const json& object,
                                                                          const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null())
    return std::optional<std::string>();
  if (!it->is_string())
    return std::unexpected(std::string("\"") + key + "\" must be a string or null");
  return std::optional<std::string>(it->get<std::string>());
}

json optionalToJson(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

} // namespace

std::expected<Alarm, std::string> readAlarm(const json& value) {
  if (!value.is_object())
    return std::unexpected(std::string("an alarm must be an object"));
  Alarm alarm;
  std::optional<std::string> firstError;
  // Stores a value or remembers the first error; later results are then ignored. The readers still
  // run, since they are evaluated as arguments, but the order of the calls below decides which
  // error is reported: with both "id" and "title" missing, the message names "id".
  auto take = [&firstError](auto read, auto& field) {
    if (firstError)
      return;
    if (read)
      field = std::move(*read);
    else
      firstError = std::move(read.error());
  };
  take(readInteger(value, "id"), alarm.id);
  take(readInteger(value, "triggerAt"), alarm.triggerAt);
  take(readString(value, "kind"), alarm.kind);
  take(readOptionalString(value, "event"), alarm.event);
  take(readString(value, "title"), alarm.title);
  take(readString(value, "body"), alarm.body);
  take(readOptionalString(value, "sound"), alarm.sound);
  take(readOptionalString(value, "url"), alarm.url);
  take(readOptionalString(value, "name"), alarm.name);
  if (firstError)
    return std::unexpected(std::move(*firstError));
  return alarm;
}

// The size is checked here as well as by the command's argument decoder, because readAlarmsText
// reaches this function without passing through that decoder.
std::expected<std::vector<Alarm>, std::string> readAlarms(const json& value) {
  if (!value.is_array())
    return std::unexpected(std::string("alarms must be an array"));
  if (value.size() > MAX_ALARMS)
    return std::unexpected("more than " + std::to_string(MAX_ALARMS) + " alarms");
  std::vector<Alarm> alarms;
  alarms.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto alarm = readAlarm(value[i]);
    // The index counts from zero: a fourth alarm without a title gives alarms[3]: missing key
    // "title".
    if (!alarm)
      return std::unexpected("alarms[" + std::to_string(i) + "]: " + alarm.error());
    alarms.push_back(std::move(*alarm));
  }
  return alarms;
}

// Parser errors are passed on unchanged, without an index.
std::expected<std::vector<Alarm>, std::string> readAlarmsText(std::string_view text) {
  auto parsed = parseJsonRejectingDuplicateKeys(text);
  if (!parsed)
    return std::unexpected(parsed.error());
  return readAlarms(*parsed);
}

// Output of this function can be read back by readAlarm: null optionals and a missing name both
// return as empty.
json alarmToJson(const Alarm& alarm) {
  json out;
  out["id"] = alarm.id;
  out["triggerAt"] = alarm.triggerAt;
  out["kind"] = alarm.kind;
  out["event"] = optionalToJson(alarm.event);
  out["title"] = alarm.title;
  out["body"] = alarm.body;
  out["sound"] = optionalToJson(alarm.sound);
  out["url"] = optionalToJson(alarm.url);
  if (alarm.name) // newer than the other keys: absent rather than null, as older pages sent it
    out["name"] = *alarm.name;
  return out;
}

std::string writeAlarm(const Alarm& alarm) {
  return dumpJson(alarmToJson(alarm));
}

} // namespace noorvia
