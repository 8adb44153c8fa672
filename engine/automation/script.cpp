/*
 * Turns script text into a list of commands, one line at a time, and stops at the first bad line.
 * ParseScript looks up the command word in kOps, then splits the line into tokens, except for free
 * text commands, whose remainder is kept raw. A LineParser made for that line reads the tokens
 * left to right through one cursor and fills in a single Command. Errors come back as plain
 * messages, and ParseScript puts the source and line number in front. Object names are only stored
 * here, not looked up.
 */
#include "engine/automation/script.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace engine::automation {
namespace {

struct Names {
  Op op;
  std::string_view name;
};
// Used in both directions: ParseScript looks up words here and OpName looks up ops. An op without
// a row could not be written in a script and would be named "?".
constexpr Names kOps[] = {
    {Op::Wait, "wait"},       {Op::WaitFor, "wait_for"},     {Op::Tap, "tap"},   {Op::Hold, "hold"},
    {Op::Drag, "drag"},       {Op::Tap2, "tap2"},            {Op::Drag2, "drag2"}, {Op::Key, "key"},
    {Op::Text, "text"},       {Op::Screenshot, "screenshot"}, {Op::Dump, "dump"}, {Op::Log, "log"},
    {Op::Expect, "expect"},   {Op::Quit, "quit"},
};

// '\r' counts as a blank because lines are split on '\n' alone; Trim then removes what a CRLF line
// end leaves behind.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Reads a quoted string starting at s[i] == '"'; i ends after the closing quote.
bool ReadQuoted(std::string_view s, std::size_t& i, std::string& out) {
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    // A backslash makes the next character literal, except n and t, so \" puts a quote into the
    // text. A backslash at the very end has nothing to escape: it is kept, the loop ends and the
    // quote counts as unterminated.
    if (c == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
    } else {
      out += c;
    }
  }
  return false;
}

// Splits on blanks; "quoted text" and @"quoted name" are single tokens.
bool Tokenize(std::string_view s, std::vector<std::string>& out, std::string& error) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (IsSpace(s[i])) {
      ++i;
      continue;
    }
    std::string token;
    // @"Play Button" becomes the single token @Play Button. The marker is kept in front so that
    // Point can still tell an object from a coordinate.
    if (s[i] == '@' && i + 1 < s.size() && s[i + 1] == '"') {
      token = "@";
      ++i;
    }
    // The closing quote ends the token even with no blank after it, so "a"b gives a and b. A quote
    // inside an unquoted token is an ordinary character. An empty pair of quotes gives an empty
    // token, which the parser has to refuse itself.
    if (s[i] == '"') {
      if (!ReadQuoted(s, i, token)) {
        error = "unterminated quote";
        return false;
      }
    } else {
      while (i < s.size() && !IsSpace(s[i])) token += s[i++];
    }
    out.push_back(std::move(token));
  }
  return true;
}

// The number must fill the whole token: "1.5s" is refused because reading stops at the s.
std::optional<float> Number(const std::string& s) {
  float v = 0.0f;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "nan" and "inf": a wait of either would never end.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

class LineParser {
 public:
  // The rest is a view into the script text, which therefore has to outlive the parser.
  LineParser(std::vector<std::string> tokens, std::string_view rest) : tokens_(std::move(tokens)), rest_(rest) {}

  // Each case moves at_ past the tokens it understands, and the check after the switch rejects
  // whatever is left, so a case need not look for excess itself. On failure the Command may be
  // half filled; ParseScript drops it.
  bool Parse(Op op, Command& c, std::string& error) {
    std::string_view name = OpName(op);
    auto fail = [&](std::string message) {
      error = std::move(message);
      return false;
    };
    switch (op) {
      case Op::Wait:
        if (!Seconds(c.seconds)) return fail("wait expects SECONDS");
        break;
      case Op::WaitFor:
        if (!Name(c.text)) return fail("wait_for expects NAME_OR_PATH [active] [TIMEOUT]");
        // Set before the optional part, since Seconds writes only on success. The word active
        // counts only right after the name: "wait_for Door active 5" is accepted, while "wait_for
        // Door 5 active" ends as unexpected 'active'.
        c.seconds = kDefaultWaitForTimeout;
        if (Peek() == "active") {
          c.active = true;
          ++at_;
        }
        if (at_ < tokens_.size() && !Seconds(c.seconds)) return fail("wait_for: bad timeout '" + tokens_[at_] + "'");
        break;
      case Op::Tap:
      case Op::Hold:
      case Op::Drag:
      case Op::Tap2:
      case Op::Drag2: {
        // For example, "drag2 1 2 @A 3 4 @B 0.5" reads the targets (1, 2), A, (3, 4) and B, then a
        // duration of 0.5. A point may take one or two tokens, so the tokens cannot simply be
        // counted up front.
        int points = op == Op::Tap || op == Op::Hold ? 1 : op == Op::Drag2 ? 4 : 2;
        bool timed = op == Op::Hold || op == Op::Drag || op == Op::Drag2;
        std::string usage = std::string(name) + " expects";
        for (int i = 0; i < points; ++i) usage += " POINT";
        usage += timed ? " SECONDS (a point is X Y or @NAME)" : " (a point is X Y or @NAME)";
        for (int i = 0; i < points; ++i) {
          Target t;
          if (!Point(t)) return fail(usage);
          c.targets.push_back(std::move(t));
        }
        if (timed && !Seconds(c.seconds)) return fail(usage);
        break;
      }
      case Op::Key: {
        if (at_ >= tokens_.size()) return fail("key expects a key name");
        c.key = KeyCodeFromName(tokens_[at_]);
        if (c.key == KeyCode::None) return fail("unknown key '" + tokens_[at_] + "'");
        ++at_;
        break;
      }
      case Op::Text:
      case Op::Log: {
        // Works on the raw remainder, so inner runs of blanks stay as written. Quotes are needed
        // only to keep blanks at the ends or to use escapes.
        std::string_view rest = Trim(rest_);
        if (!rest.empty() && rest.front() == '"') {
          std::size_t i = 0;
          std::string s;
          if (!ReadQuoted(rest, i, s)) return fail("unterminated quote");
          if (i != rest.size()) return fail("unexpected text after the closing quote");
          c.text = std::move(s);
        } else {
          c.text = std::string(rest);
        }
        if (op == Op::Text && c.text.empty()) return fail("text expects the text to type");
        at_ = tokens_.size();
        break;
      }
      case Op::Screenshot:
        if (at_ >= tokens_.size() || tokens_[at_].empty()) return fail("screenshot expects NAME");
        c.text = tokens_[at_++];
        break;
      case Op::Dump:
        if (at_ >= tokens_.size() || tokens_[at_].empty()) return fail("dump expects FILE");
        c.text = tokens_[at_++];
        break;
      case Op::Expect:
        if (!Name(c.text)) return fail("expect expects NAME_OR_PATH");
        break;
      case Op::Quit:
        // The status is optional; a bare quit keeps the Command's default of 0.
        if (at_ < tokens_.size()) {
          int status = 0;
          const std::string& s = tokens_[at_];
          auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), status);
          if (ec != std::errc() || end != s.data() + s.size() || status < 0 || status > 255) {
            return fail("quit expects a status from 0 to 255");
          }
          c.status = status;
          ++at_;
        }
        break;
    }
    if (at_ < tokens_.size()) return fail("unexpected '" + tokens_[at_] + "' after " + std::string(name));
    return true;
  }

 private:
  std::string_view Peek() const { return at_ < tokens_.size() ? std::string_view(tokens_[at_]) : std::string_view(); }

  // Leaves both the output and the cursor alone on failure, so the caller keeps its default and
  // can still quote the bad token.
  bool Seconds(float& out) {
    if (at_ >= tokens_.size()) return false;
    auto v = Number(tokens_[at_]);
    if (!v || *v < 0.0f) return false;
    out = *v;
    ++at_;
    return true;
  }

  // The '@' is optional where only a name can stand, so "expect Door" equals "expect @Door". Just
  // one is removed: a name that itself begins with '@' is written with two.
  bool Name(std::string& out) {
    if (at_ >= tokens_.size()) return false;
    std::string s = tokens_[at_];
    if (!s.empty() && s.front() == '@') s.erase(0, 1);
    if (s.empty()) return false;
    out = std::move(s);
    ++at_;
    return true;
  }

  bool Point(Target& out) {
    if (at_ >= tokens_.size()) return false;
    if (!tokens_[at_].empty() && tokens_[at_].front() == '@') {
      out.object = tokens_[at_].substr(1);
      ++at_;
      return !out.object.empty();
    }
    // Both coordinates must be present before either is read; the second access would otherwise
    // run past the end.
    if (at_ + 1 >= tokens_.size()) return false;
    auto x = Number(tokens_[at_]);
    auto y = Number(tokens_[at_ + 1]);
    if (!x || !y) return false;
    out.point = {*x, *y};
    at_ += 2;
    return true;
  }

  std::vector<std::string> tokens_;
  std::string_view rest_;
  std::size_t at_ = 1;  // after the command word
};

}  // namespace

std::string_view OpName(Op op) {
  for (const Names& n : kOps) {
    if (n.op == op) return n.name;
  }
  return "?";
}

ParsedScript ParseScript(std::string_view text, std::string_view source) {
  ParsedScript result;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without '\n' is taken whole by the substr above, and the empty view set here
    // ends the loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNumber;
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;

    // Drops the commands already parsed, so a script with a bad line yields an error and no
    // commands rather than its first half.
    auto fail = [&](const std::string& message) {
      result.error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + message;
      result.commands.clear();
      return result;
    };
    std::vector<std::string> tokens;
    std::string error;
    std::size_t wordEnd = 0;
    while (wordEnd < line.size() && !IsSpace(line[wordEnd])) ++wordEnd;
    std::string_view word = line.substr(0, wordEnd);
    std::string_view rest = line.substr(wordEnd);

    const Names* found = nullptr;
    for (const Names& n : kOps) {
      if (n.name == word) found = &n;
    }
    if (!found) return fail("unknown command '" + std::string(word) + "'");
    bool freeText = found->op == Op::Text || found->op == Op::Log;
    if (!freeText && !Tokenize(line, tokens, error)) return fail(error);
    // The parser's cursor starts at 1, so free text commands need the command word in place as
    // token 0 too.
    if (freeText) tokens.emplace_back(word);

    Command c;
    c.op = found->op;
    c.line = lineNumber;
    c.written = std::string(line);
    LineParser parser(std::move(tokens), rest);
    if (!parser.Parse(found->op, c, error)) return fail(error);
    result.commands.push_back(std::move(c));
  }
  return result;
}

}  // namespace engine::automation
