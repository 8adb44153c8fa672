#include "engine/locale/localization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/assets/json_io.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEnglish = "en";

struct LocaleState {
  std::mutex mutex;
  bool loaded = false;  // LoadFrom has run (or the first-use load was tried)
  std::vector<Language> languages;
  std::map<std::string, std::map<std::string, std::string>> tables;
  std::string current = kEnglish;
  std::map<int, Localization::LanguageChanged> listeners;
  int nextListener = 1;
};

LocaleState& State() {
  static LocaleState* state = new LocaleState();  // lives to the end of the process
  return *state;
}

std::optional<Json> ReadJsonFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str());
}

void Notify(const std::string& code) {
  LocaleState& s = State();
  std::map<int, Localization::LanguageChanged> listeners;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    listeners = s.listeners;
  }
  for (auto& [id, listener] : listeners) {
    {
      // A listener removed by an earlier one in this round is skipped.
      std::lock_guard<std::mutex> lock(s.mutex);
      if (!s.listeners.count(id)) continue;
    }
    listener(code);
  }
}

void EnsureLoaded() {
  {
    LocaleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.loaded) return;
    s.loaded = true;
  }
  std::string root = Assets::DataRoot();
  if (root.empty()) {
    Log::Warning("Localization: no data folder; terms show as written");
    return;
  }
  Localization::LoadFrom((fs::path(root) / "Localization").string());
}

const std::string* Find(const LocaleState& s, const std::string& code, const std::string& term) {
  auto table = s.tables.find(code);
  if (table == s.tables.end()) return nullptr;
  auto it = table->second.find(term);
  if (it == table->second.end() || it->second.empty()) return nullptr;
  return &it->second;
}

// UTF-8 decoding of one code point at text[i]; returns its length, or 0 for a malformed byte.
std::size_t Decode(const std::string& text, std::size_t i, char32_t& cp) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Simple upper-case mapping for Basic Latin, Latin-1 Supplement and Latin Extended-A.
char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;  // ÿ
  if (c == 0x131) return U'I';  // dotless ı
  if (c == 0x17F) return U'S';  // long s
  // In Latin Extended-A, upper and lower case alternate; the lower-case letter comes second.
  bool oddIsLower = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) ||
                    (c >= 0x14A && c <= 0x177);
  bool evenIsLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((oddIsLower && (c & 1)) || (evenIsLower && !(c & 1))) return c - 1;
  return c;
}

// The sub-folders of the localisation folder, by name, so the tables merge in the same order
// on every machine.
std::vector<fs::path> AreaFolders(const fs::path& dir) {
  std::vector<fs::path> areas;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) areas.push_back(it->path());
  }
  std::sort(areas.begin(), areas.end());
  return areas;
}

}  // namespace

bool Localization::LoadFrom(const std::string& folder) {
  const fs::path dir(folder);
  std::optional<Json> list = ReadJsonFile(dir / "languages.json");
  if (!list || !list->is_array()) {
    Log::Error("Localization: cannot read the language list ", (dir / "languages.json").string());
    std::lock_guard<std::mutex> lock(State().mutex);
    State().loaded = true;
    return false;
  }

  std::vector<Language> languages;
  std::map<std::string, std::map<std::string, std::string>> tables;
  for (const Json& entry : *list) {
    Language language;
    ReadMember(entry, "code", language.code);
    ReadMember(entry, "name", language.name);
    if (language.code.empty() || tables.count(language.code)) {
      Log::Warning("Localization: skipping a bad or repeated entry in the language list");
      continue;
    }
    std::optional<Json> terms = ReadJsonFile(dir / (language.code + ".json"));
    if (!terms || !terms->is_object()) {
      Log::Warning("Localization: no readable term table for ", language.code, " in ", folder);
      continue;
    }
    auto& table = tables[language.code];
    int skipped = 0;
    auto take = [&](const Json& from, const fs::path& file) {
      for (const auto& [term, text] : from.items()) {
        if (!text.is_string()) {
          ++skipped;
        } else if (!table.emplace(term, text.get<std::string>()).second) {
          Log::Warning("Localization: ", file.string(), " repeats the term \"", term, "\"");
        }
      }
    };
    take(*terms, dir / (language.code + ".json"));
    // A game or an area keeps its own terms beside the others: <folder>/<area>/<code>.json.
    for (const fs::path& area : AreaFolders(dir)) {
      const fs::path file = area / (language.code + ".json");
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) continue;
      std::optional<Json> more = ReadJsonFile(file);
      if (!more || !more->is_object()) {
        Log::Warning("Localization: cannot read the term table ", file.string());
        continue;
      }
      take(*more, file);
    }
    if (skipped > 0) {
      Log::Warning("Localization: ", skipped, " terms of ", language.code, " are not text");
    }
    if (language.name.empty()) language.name = language.code;
    languages.push_back(std::move(language));
  }
  if (!tables.count(kEnglish)) {
    Log::Warning("Localization: no English table in ", folder, "; missing terms show as written");
  }

  LocaleState& s = State();
  std::string changedTo;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loaded = true;
    s.languages = std::move(languages);
    s.tables = std::move(tables);
    if (!s.tables.count(s.current)) {
      std::string next = s.tables.count(kEnglish) || s.languages.empty() ? kEnglish
                                                                         : s.languages[0].code;
      if (next != s.current) changedTo = s.current = next;
    }
  }
  if (!changedTo.empty()) Notify(changedTo);
  return true;
}

std::vector<Language> Localization::Languages() {
  EnsureLoaded();
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().languages;
}

std::string Localization::CurrentLanguage() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().current;
}

void Localization::SetLanguage(const std::string& code) {
  EnsureLoaded();
  LocaleState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.tables.count(code)) {
      Log::Warning("Localization: unknown language \"", code, "\"; staying with ", s.current);
      return;
    }
    if (code == s.current) return;
    s.current = code;
  }
  Notify(code);
}

int Localization::AddLanguageChanged(LanguageChanged listener) {
  LocaleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextListener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Localization::RemoveLanguageChanged(int id) {
  LocaleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.listeners.erase(id);
}

std::string Localization::Translate(const std::string& term) {
  EnsureLoaded();
  LocaleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (const std::string* text = Find(s, s.current, term)) return *text;
  if (const std::string* text = Find(s, kEnglish, term)) return *text;
  return term;
}

std::string Localization::Translate(const std::string& term, const std::string& code) {
  EnsureLoaded();
  LocaleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (const std::string* text = Find(s, code, term)) return *text;
  if (const std::string* text = Find(s, kEnglish, term)) return *text;
  return term;
}

std::string Localization::Fill(const std::string& text,
                               const std::map<std::string, std::string>& params) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      std::size_t close = text.find('}', i + 1);
      if (close != std::string::npos) {
        auto it = params.find(text.substr(i + 1, close - i - 1));
        if (it != params.end()) {
          out += it->second;
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

std::string Localization::ToUpper(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    std::size_t len = Decode(text, i, cp);
    if (len == 0) {
      out += text[i++];  // not UTF-8: kept as it is
      continue;
    }
    i += len;
    if (cp == 0xDF) {
      out += "SS";  // ß
    } else {
      Encode(Upper(cp), out);
    }
  }
  return out;
}

}  // namespace engine
