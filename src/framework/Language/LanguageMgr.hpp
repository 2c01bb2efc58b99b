#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Language/LanguageData.hpp"

namespace Tovik {

// A format argument: a text pair ({table, row}) is replaced by its text in the
// language current when the text is set; numbers by their plain text; a
// string is used as it is.
using LanguageArg =
    std::variant<std::string, int32_t, int64_t, float, double, engine::BigInteger, std::vector<int32_t>>;
using LanguageArgs = std::vector<LanguageArg>;

// Every text the player reads: lookups by (table, row), rows counted from 1,
// in the loaded language file, and a registry of bound text widgets that a
// change of language sets again. Texts are never format strings: only {n}
// with an argument n is replaced; any other brace stays as written. Main
// thread only; all state is static.
class LanguageMgr {
 public:
  static constexpr const char* kError = "多语言错误!";

  // The loaded file; none when loading failed (lookups then find no table).
  static inline std::optional<LanguageData> languageData;

  // Loads the file of the player's language.
  static void Init();

  static std::string GetTranstion(int32_t index1, int32_t index2, const LanguageArgs& pObjects = {});
  // A pair {table, row}; null logs "数组为空", another length gives "" silently.
  static std::string GetTranstion(const std::vector<int32_t>* languageArray, const LanguageArgs& pObjects = {});
  static std::string GetTranstion(const std::vector<int32_t>& languageArray, const LanguageArgs& pObjects = {}) {
    return GetTranstion(&languageArray, pObjects);
  }
  // GetTranstion written into out, whose buffer is kept: a text shown again
  // and again (a customer's bubble) costs no allocation once it has grown.
  static void WriteTranstion(std::string& out, const std::vector<int32_t>* languageArray,
                             const LanguageArgs& pObjects = {});
  // A copy of every row of a table; empty for a table that is not loaded.
  static std::vector<std::string> GetLanguageArr(int32_t index);

  // Binds the widget to (table, row, arguments), replacing its earlier
  // binding, sets its text and returns it. No widget: "" and nothing bound.
  static std::string SetTranstion(engine::Text* text, int32_t index1, int32_t index2,
                                  const LanguageArgs& pObjects = {});
  static std::string SetTranstion(engine::Text* text, const std::vector<int32_t>* languageArray,
                                  const LanguageArgs& pObjects = {});
  static std::string SetTranstion(engine::Text* text, const std::vector<int32_t>& languageArray,
                                  const LanguageArgs& pObjects = {}) {
    return SetTranstion(text, &languageArray, pObjects);
  }
  // Binds the widget to an action that sets its text, runs it and returns the text.
  static std::string SetTranstion(engine::Text* text, std::function<void()> action);

  // Loads the file of the player's (new) language and sets every bound text
  // again, pair bindings first, each registry in the order its widgets were
  // first bound. Bindings of widgets that are gone are dropped.
  static void ChangeLanguage();

  // {n} replaced by args[n] for every n below args.size(); everything else kept.
  static std::string Format(std::string_view text, const std::vector<std::string>& args);
  // Format written into out, whose buffer is kept.
  static void FormatInto(std::string& out, std::string_view text, const std::vector<std::string>& args);
  // The plain text of an argument (a pair: its text in the current language).
  static std::string ArgText(const LanguageArg& arg);
  // Live bindings of each kind (for tests and the console).
  static size_t BindingCount();
  static size_t ActionBindingCount();
};

}  // namespace Tovik
