#pragma once
// Localisation: one term table per language (<folder>/<code>.json, an object term -> text) and
// the list of languages with their names in their own language (<folder>/languages.json, an
// array of {"code", "name"} in display order). A sub-folder may hold more tables of the same
// names (<folder>/<area>/<code>.json, a game's own terms for one): they join the language's
// table, and a term given twice keeps its first text, with a warning.
//
// A term is looked up in the current (or given) language, then in English, and is shown as the
// term itself when neither has it. Until LoadFrom is called, the first use loads the tables from
// <data root>/Localization.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct Language {
  std::string code;  // "en", "fr", ...
  std::string name;  // in the language itself: "English", "Français", ...
};

class Localization {
 public:
  using LanguageChanged = std::function<void(const std::string& code)>;

  // Replaces every table with the ones in folder. Returns false (and keeps what was loaded)
  // when the language list cannot be read.
  static bool LoadFrom(const std::string& folder);

  static std::vector<Language> Languages();
  static std::string CurrentLanguage();
  // Switches language and tells the listeners; an unknown code is logged and changes nothing.
  static void SetLanguage(const std::string& code);
  static int AddLanguageChanged(LanguageChanged listener);
  static void RemoveLanguageChanged(int id);

  static std::string Translate(const std::string& term);
  static std::string Translate(const std::string& term, const std::string& code);

  // Replaces each {name} with its parameter; placeholders without a parameter stay as written.
  static std::string Fill(const std::string& text,
                          const std::map<std::string, std::string>& params);
  // Upper-cases UTF-8 text: ASCII, Latin-1 and Latin Extended-A letters; "ß" becomes "SS".
  static std::string ToUpper(const std::string& text);
};

}  // namespace engine
