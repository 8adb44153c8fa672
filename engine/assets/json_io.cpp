/*
 * Turns JSON values into compact text and back, answering bad input with replacement characters or
 * nullopt instead of exceptions.
 */
#include "engine/assets/json_io.h"

#include <charconv>

namespace engine {

std::string WriteJson(const OrderedJson& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string WriteJson(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

double JsonFloat(float value) {
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same float, so
  // 0.1f becomes "0.1" and then the double 0.1.
  auto written = std::to_chars(buf, buf + sizeof buf, value);
  if (written.ec != std::errc()) return static_cast<double>(value);
  double out = static_cast<double>(value);
  std::from_chars(buf, written.ptr, out);
  return out;
}

std::optional<Json> ParseJson(std::string_view text) {
  // With exceptions off, a syntax error yields a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

std::optional<OrderedJson> ParseOrderedJson(std::string_view text) {
  OrderedJson j = OrderedJson::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace engine
