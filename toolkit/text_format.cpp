/*
 * Turns numbers and texts into text by composite format strings such as "{0,8:F2}". FormatArgs
 * walks the format, has each item parsed, styles the argument and pads it to its width. Styled
 * numbers are first turned into a Decimal, a plain string of decimal digits with a point position,
 * so that rounding, scaling and grouping work on digits and not on binary values. A NumberCulture,
 * chosen by language code, supplies the decimal and group separators.
 */
#include "toolkit/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>

#include "engine/locale/localization.h"
#include "toolkit/type_name.h"

namespace QuorTools {
namespace {

// ---------------------------------------------------------------- decimal digits of a number

// |value| = 0.d1 d2 d3 ... x 10^point: `digits` has no leading or trailing zeros (empty for zero),
// `point` is the number of digits before the decimal point (negative or past the end allowed).
struct Decimal {
  // Kept apart from the digits, so it can stay set on a value that rounds to zero; the writers
  // test zero() before they put a minus sign.
  bool negative = false;
  std::string digits;
  int point = 0;

  // Restores the form the other members rely on. Example: digits "00450" with point 3 (4.5) become
  // "45" with point 1: each leading zero dropped lowers the point, trailing ones do not matter.
  void Trim() {
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
      digits.clear();
      point = 0;
      return;
    }
    digits.erase(0, first);
    point -= static_cast<int>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
  }
  // Right only for trimmed digits; "00" would not count as zero.
  bool zero() const { return digits.empty(); }
  // The digit at `index` counted from the first digit before the point's position (0 = the
  // first digit of `digits`); zero outside.
  char At(int index) const {
    // The zeros outside the stored digits give back what Trim removed: 1200 is kept as "12" with
    // point 4, and places 2 and 3 read as '0'.
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
  }
  // Rounds to `decimals` digits after the point, half away from zero.
  void Round(int decimals) {
    // Number of stored digits that survive. If all of them do there is nothing to round, and the
    // digit looked at below is sure to exist.
    const int keep = point + decimals;
    if (keep >= static_cast<int>(digits.size())) return;
    // The first stored digit lies at least two places past the last one kept, so the value is too
    // small to round up: 0.001 to one decimal gives zero.
    if (keep < 0) {
      digits.clear();
      point = 0;
      return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      // The carry runs left through the nines. Example: 0.995 to two decimals keeps "99", which
      // turns to "00"; with no digit left to raise, a '1' goes in front and the point moves from 0
      // to 1, giving 1.
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
    Trim();
  }
  // The whole part's digits ("" for a value below 1).
  std::string Whole() const {
    std::string out;
    for (int i = 0; i < point; ++i) out += At(i);
    return out;
  }
  // `count` digits after the point.
  std::string Fraction(int count) const {
    // A negative point yields the leading zeros: 0.05 is "5" with point -1, so two digits read
    // places -1 and 0 and give "05".
    std::string out;
    for (int j = 0; j < count; ++j) out += At(point + j);
    return out;
  }
};

Decimal FromUnsigned(unsigned long long value, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(value);
  d.point = static_cast<int>(d.digits.size());
  d.Trim();
  return d;
}

// Needs a finite value, since the text is split at its exponent; Styled sends the others
// elsewhere.
template <class F>
Decimal FromFloating(F value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buffer[64];
  // Without a precision, to_chars gives the shortest digits that read back as the same F, so a
  // float 0.1 yields "1" and not the digits of its widened double. Rounding then follows the
  // number as people write it: 2.675 to two decimals gives 2.68, though the binary value lies
  // slightly below 2.675.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  if (ec != std::errc()) return d;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));  // "d.dddde+XX"
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  // Scientific form has one digit before its point and Decimal has none, hence the added 1: 1234.5
  // is 1.2345e+03 and gets point 4.
  d.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  d.Trim();
  return d;
}

bool IsNumber(const FormatArg& a) { return a.kind != FormatArg::Kind::Text; }

// Goes by the argument's type and not its value: a double 3.0 is not whole here.
bool IsWhole(const FormatArg& a) {
  return a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Unsigned;
}

bool IsFinite(const FormatArg& a) {
  if (a.kind == FormatArg::Kind::Float) return std::isfinite(a.floatValue);
  if (a.kind == FormatArg::Kind::Double) return std::isfinite(a.doubleValue);
  return true;
}

// A text gives zero; Styled returns texts before it gets here.
Decimal ToDecimal(const FormatArg& a) {
  switch (a.kind) {
    case FormatArg::Kind::Signed: {
      const bool negative = a.signedValue < 0;
      // Negated in unsigned arithmetic: the most negative value has no positive counterpart.
      const unsigned long long magnitude =
          negative ? 0ull - static_cast<unsigned long long>(a.signedValue) : static_cast<unsigned long long>(a.signedValue);
      return FromUnsigned(magnitude, negative);
    }
    case FormatArg::Kind::Unsigned:
      return FromUnsigned(a.unsignedValue, false);
    case FormatArg::Kind::Float:
      return FromFloating(a.floatValue);
    case FormatArg::Kind::Double:
      return FromFloating(a.doubleValue);
    case FormatArg::Kind::Text:
      break;
  }
  return {};
}

// ---------------------------------------------------------------- writing numbers

// The shortest form, with the culture's decimal separator.
std::string PlainNumber(const FormatArg& a, const NumberCulture& culture) {
  std::string text;
  switch (a.kind) {
    case FormatArg::Kind::Signed:
      return std::to_string(a.signedValue);
    case FormatArg::Kind::Unsigned:
      return std::to_string(a.unsignedValue);
    case FormatArg::Kind::Float:
      text = ToText(a.floatValue);
      break;
    case FormatArg::Kind::Double:
      text = ToText(a.doubleValue);
      break;
    case FormatArg::Kind::Text:
      return a.text;
  }
  // Just the first '.' is replaced; a text without one stays as it is.
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
    text.replace(dot, 1, culture.decimalSeparator);
  }
  return text;
}

std::string Grouped(const std::string& whole, const NumberCulture& culture) {
  std::string out;
  const std::size_t n = whole.size();
  for (std::size_t i = 0; i < n; ++i) {
    out += whole[i];
    // Digits still to come after this one. For "1234567" it is 6 after the 1 and 3 after the 4, so
    // separators go there: 1,234,567.
    const std::size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += culture.groupSeparator;
  }
  return out;
}

// F and N: fixed decimals, N with thousands separators.
std::string Fixed(Decimal d, int decimals, bool grouped, const NumberCulture& culture) {
  d.Round(decimals);
  std::string whole = d.Whole();
  if (whole.empty()) whole = "0";
  // Tested after rounding, so -0.004 with two decimals is written "0.00" and not "-0.00".
  std::string out = d.negative && !d.zero() ? "-" : "";
  out += grouped ? Grouped(whole, culture) : whole;
  if (decimals > 0) out += culture.decimalSeparator + d.Fraction(decimals);
  return out;
}

// D: whole numbers with at least `minDigits` digits.
std::string WholeDigits(Decimal d, int minDigits) {
  std::string whole = d.Whole();
  if (whole.empty()) whole = "0";
  // The sign is not counted: -5 with three digits gives "-005". A count of -1, meaning none was
  // given, pads nothing.
  if (static_cast<int>(whole.size()) < minDigits) whole.insert(0, static_cast<std::size_t>(minDigits) - whole.size(), '0');
  return (d.negative && !d.zero() ? "-" : "") + whole;
}

// A pattern of digit places ('0', '#'), point, separators, '%' and text.
std::string Custom(std::string_view pattern, Decimal d, const NumberCulture& culture) {
  // What the pattern asks for.
  int wholePlaces = 0;
  // Every place from the first '0' on is mandatory: "##00" has it at index 2 of 4 places, so at
  // least two digits are written.
  int firstZero = -1;  // index among the whole places of the first '0'
  int fractionPlaces = 0;
  int lastFractionZero = -1;
  bool point = false;
  bool grouping = false;
  int scaleThousands = 0;
  int percents = 0;
  int pendingCommas = 0;  // commas after the last whole place
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      // Quoted text is passed over so that a '0' or '%' inside it does not count as part of the
      // pattern; an unclosed quote runs to the end.
      const std::size_t close = pattern.find(c, i + 1);
      i = close == std::string_view::npos ? pattern.size() : close;
      continue;
    }
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '0' || c == '#') {
      if (point) {
        if (c == '0') lastFractionZero = fractionPlaces;
        ++fractionPlaces;
      } else {
        // A comma between whole places asks for grouping, as in "#,##0". Commas right before the
        // point, or at the end of a pattern without one, divide by 1000 each instead: "0,," shows
        // 1234567 as 1.
        if (pendingCommas > 0 && wholePlaces > 0) grouping = true;
        pendingCommas = 0;
        if (c == '0' && firstZero < 0) firstZero = wholePlaces;
        ++wholePlaces;
      }
    } else if (c == '.' && !point) {
      point = true;
      scaleThousands += pendingCommas;
      pendingCommas = 0;
    } else if (c == ',' && !point) {
      ++pendingCommas;
    } else if (c == '%') {
      ++percents;
    }
  }
  if (!point) scaleThousands += pendingCommas;
  // Scaling just moves the point, so no precision is lost. Example: 0.256 with "0%" goes from
  // point 0 to 2, is 25.6, and comes out as "26%".
  d.point += 2 * percents - 3 * scaleThousands;
  // A zero has to keep point 0, or Whole would write a '0' for each place the percent signs added.
  if (d.zero()) d.point = 0;

  const int minWhole = firstZero < 0 ? 0 : wholePlaces - firstZero;
  const int minFraction = lastFractionZero + 1;
  // Comes after the scaling, so that the digits shown are the ones rounded.
  d.Round(fractionPlaces);
  std::string whole = d.Whole();
  if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, static_cast<std::size_t>(minWhole) - whole.size(), '0');
  // Trailing zeros are then cut down to the last '0' place: 1.5 gives "1.5" with "0.0##" but
  // "1.50" with "0.00#".
  std::string fraction = d.Fraction(fractionPlaces);
  while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') fraction.pop_back();

  // Walk the pattern again and write: all leading digits go at the first whole place.
  std::string out;
  // The sign comes before everything, also before text that opens the pattern.
  if (d.negative && !d.zero()) out += '-';
  const int wholeDigits = static_cast<int>(whole.size());
  int wholeSeen = 0;
  int fractionSeen = 0;
  bool inFraction = false;
  // Out-of-range starts are allowed: a negative `from` counts as 0 and a `to` of 0 or less writes
  // nothing, which is how '#' places without a digit stay empty.
  auto writeWhole = [&](int from, int to) {  // digits [from, to) of `whole`
    for (int k = std::max(from, 0); k < to; ++k) {
      out += whole[static_cast<std::size_t>(k)];
      const int left = wholeDigits - 1 - k;
      if (grouping && left > 0 && left % 3 == 0) out += culture.groupSeparator;
    }
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = pattern.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
      out += pattern.substr(i + 1, end - i - 1);
      i = end;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < pattern.size()) out += pattern[++i];
      continue;
    }
    if ((c == '0' || c == '#') && !inFraction) {
      // Whole place number `wholeSeen` (from the left) stands for the digit `wholePlaces - wholeSeen`
      // places left of the point.
      const int placeFromRight = wholePlaces - wholeSeen;  // 1 = the units
      const int digitIndex = wholeDigits - placeFromRight;
      // The first place takes all digits the pattern has no room for. Example: 12345 with "00-00"
      // writes "12" at the first place, then "3", the dash, "4" and "5", giving "123-45".
      if (wholeSeen == 0) {
        writeWhole(0, digitIndex + 1);
      } else {
        writeWhole(digitIndex, digitIndex + 1);
      }
      ++wholeSeen;
    } else if (c == '0' || c == '#') {
      // Places past the trimmed fraction write nothing.
      if (fractionSeen < static_cast<int>(fraction.size())) out += fraction[static_cast<std::size_t>(fractionSeen)];
      ++fractionSeen;
    } else if (c == '.' && !inFraction) {
      inFraction = true;
      if (wholePlaces == 0) writeWhole(0, wholeDigits);  // a pattern with no whole places
      // No fraction digits, no separator: 3 with "0.##" is written "3".
      if (!fraction.empty()) out += culture.decimalSeparator;
    } else if (c == ',' && !inFraction) {
      // separators and scaling are done by the digits
    } else {
      out += c;
    }
  }
  // A pattern of text alone still shows the number, after the text: 7 with "'pts '" gives "pts 7".
  if (!point && wholePlaces == 0) writeWhole(0, wholeDigits);
  return out;
}

// A standard style: one letter and an optional count of at most 9 digits.
bool ReadStandard(std::string_view style, char& letter, int& count) {
  // The length limit keeps the count within int. Whatever is refused here, such as "0.00" or
  // "D2x", is read as a custom pattern by Styled.
  if (style.empty() || style.size() > 10) return false;
  const char c = style[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  // -1 tells the caller that no count was given, which differs from 0: "F" writes two decimals,
  // "F0" none.
  count = -1;
  if (style.size() > 1) {
    int n = 0;
    auto [end, ec] = std::from_chars(style.data() + 1, style.data() + style.size(), n);
    if (ec != std::errc() || end != style.data() + style.size()) return false;
    count = n;
  }
  letter = static_cast<char>(c & ~0x20);  // upper case
  return true;
}

std::string Styled(const FormatArg& a, std::string_view style, const NumberCulture& culture) {
  if (!IsNumber(a)) return a.text;
  // Infinity and NaN have no decimal digits, so they skip the styles and are written in the plain
  // form.
  if (style.empty() || !IsFinite(a)) return PlainNumber(a, culture);
  char letter = 0;
  int count = -1;
  if (ReadStandard(style, letter, count)) {
    switch (letter) {
      case 'D':
        // Arguments of a floating type ignore D and keep their plain form.
        return IsWhole(a) ? WholeDigits(ToDecimal(a), count) : PlainNumber(a, culture);
      case 'F':
        return Fixed(ToDecimal(a), count < 0 ? 2 : count, false, culture);
      case 'N':
        return Fixed(ToDecimal(a), count < 0 ? 2 : count, true, culture);
      default:
        return PlainNumber(a, culture);
    }
  }
  return Custom(style, ToDecimal(a), culture);
}

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx), so a two-byte "é" fills
// one column.
std::size_t Letters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// A positive width puts the spaces in front, a negative one behind: "7" becomes "  7" with 3 and
// "7  " with -3. Longer text is never cut.
void Align(std::string& text, int width) {
  const std::size_t wanted = static_cast<std::size_t>(std::abs(width));
  const std::size_t have = Letters(text);
  if (have >= wanted) return;
  if (width > 0) {
    text.insert(0, wanted - have, ' ');
  } else {
    text.append(wanted - have, ' ');
  }
}

// Reads "index[,width][:style]" (spaces allowed after the index and around the width).
bool ReadItem(std::string_view inner, std::size_t& index, int& width, std::string_view& style) {
  const char* p = inner.data();
  const char* end = p + inner.size();
  // No space or sign is accepted before the index, so "{ 0}" is not an item. Example: "0,-8:F1"
  // gives index 0, width -8 and style "F1".
  auto [afterIndex, ec] = std::from_chars(p, end, index);
  if (ec != std::errc() || afterIndex == p) return false;
  p = afterIndex;
  while (p < end && *p == ' ') ++p;
  width = 0;
  if (p < end && *p == ',') {
    ++p;
    while (p < end && *p == ' ') ++p;
    auto [afterWidth, wec] = std::from_chars(p, end, width);
    if (wec != std::errc() || afterWidth == p) return false;
    p = afterWidth;
    while (p < end && *p == ' ') ++p;
  }
  style = {};
  if (p < end) {
    if (*p != ':') return false;
    // A view into the format text, so it must not outlive that text. It may be empty, as in
    // "{0:}", which then means the plain form.
    style = std::string_view(p + 1, static_cast<std::size_t>(end - p - 1));
  }
  return true;
}

}  // namespace

const NumberCulture& NumberCulture::Invariant() {
  static const NumberCulture invariant;
  return invariant;
}

NumberCulture NumberCulture::ForLanguage(std::string_view code) {
  if (code == "de" || code == "es" || code == "it" || code == "pt") return NumberCulture{",", "."};
  // French groups use a no-break space, which takes two bytes in UTF-8, so separators have to be
  // handled as strings and not as single characters.
  if (code == "fr") return NumberCulture{",", "\u00A0"};
  return Invariant();
}

// Asks for the language on each call, so a switch shows in the next text formatted.
NumberCulture NumberCulture::Current() { return ForLanguage(engine::Localization::CurrentLanguage()); }

std::string AnyToText(const std::any& value) {
  if (!value.has_value()) return {};
  // An any matches only the exact stored type, without conversions. A type not listed here, such
  // as short, ends up as its type name instead of its value.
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

// A bool passes as text, so number styles do not affect it. An empty any has type void, matches
// nothing here and becomes an empty text.
FormatArg AnyToFormatArg(const std::any& value) {
  const std::type_info& t = value.type();
  if (t == typeid(int)) return ToFormatArg(std::any_cast<int>(value));
  if (t == typeid(long)) return ToFormatArg(std::any_cast<long>(value));
  if (t == typeid(long long)) return ToFormatArg(std::any_cast<long long>(value));
  if (t == typeid(unsigned)) return ToFormatArg(std::any_cast<unsigned>(value));
  if (t == typeid(float)) return ToFormatArg(std::any_cast<float>(value));
  if (t == typeid(double)) return ToFormatArg(std::any_cast<double>(value));
  return FormatArg::Text(AnyToText(value));
}

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args, const NumberCulture& culture) {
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
      // The first '}' ends the item, even inside a quoted part of the style, so a style cannot
      // contain one.
      if (close != std::string_view::npos) {
        std::size_t index = 0;
        int width = 0;
        std::string_view style;
        // An item that does not parse or has no argument falls through to the copy below and stays
        // in the output as written: "{5}" with two arguments comes out as "{5}".
        if (ReadItem(format.substr(i + 1, close - i - 1), index, width, style) && index < args.size()) {
          std::string text = Styled(args[index], style, culture);
          Align(text, width);
          out += text;
          // Continues behind the item in the format; the inserted text is not scanned, so braces
          // in an argument come out unchanged.
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

// The arguments count as texts, so widths apply but styles do not: "{0:F2}" with "3.14159" writes
// all of it.
std::string FormatTexts(std::string_view format, const std::vector<std::string>& args) {
  std::vector<FormatArg> texts;
  texts.reserve(args.size());
  for (const std::string& a : args) texts.push_back(FormatArg::Text(a));
  return FormatArgs(format, texts);
}

}  // namespace QuorTools
