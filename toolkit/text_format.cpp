#include "toolkit/text_format.h"

#include <cstdint>
#include <typeinfo>

#include "toolkit/type_name.h"

namespace QuorTools {

std::string AnyToText(const std::any& value) {
  if (!value.has_value()) return {};
  const std::type_info& t = value.type();
  if (t == typeid(bool)) return ToText(std::any_cast<bool>(value));
  if (t == typeid(int)) return ToText(std::any_cast<int>(value));
  if (t == typeid(long)) return ToText(std::any_cast<long>(value));
  if (t == typeid(long long)) return ToText(std::any_cast<long long>(value));
  if (t == typeid(unsigned)) return ToText(std::any_cast<unsigned>(value));
  if (t == typeid(float)) return ToText(std::any_cast<float>(value));
  if (t == typeid(double)) return ToText(std::any_cast<double>(value));
  if (t == typeid(std::string)) return std::any_cast<const std::string&>(value);
  if (t == typeid(const char*)) return std::any_cast<const char*>(value);
  if (t == typeid(std::string_view)) return std::string(std::any_cast<std::string_view>(value));
  return DemangledName(t);
}

std::string FormatTexts(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t close = format.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view inner = format.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
        if (ec == std::errc() && end == inner.data() + inner.size() && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace QuorTools
