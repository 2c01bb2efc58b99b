/*
 * Turns a language file's JSON into tables of strings, all or nothing: the first bad table id,
 * table or row ends the parse, and the partly filled result is discarded with a reason naming the
 * table.
 */
#include "framework/Language/LanguageData.hpp"

#include "engine/base/Json.hpp"
#include "engine/base/Numbers.hpp"

namespace Tovik {

std::optional<LanguageData> LanguageData::Parse(std::string_view json, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<LanguageData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // A local reason is needed because the caller's error pointer may be null.
  std::string why;
  std::optional<engine::JsonValue> doc = engine::ParseJson(json, &why);
  if (!doc) return fail(why);
  const engine::JsonValue* tables = doc->IsObject() ? doc->Find("_languageData") : nullptr;
  if (!tables || !tables->IsObject()) return fail("no \"_languageData\" object");
  LanguageData data;
  for (const engine::JsonMember& table : tables->members) {
    int32_t id = 0;
    if (!engine::num::TryParseInt(table.first, id)) return fail("table id \"" + table.first + "\" is not an integer");
    if (!table.second.IsArray()) return fail("table " + table.first + " is not an array");
    std::vector<std::string> rows;
    rows.reserve(table.second.items.size());
    for (const engine::JsonValue& row : table.second.items) {
      if (!row.IsString()) return fail("table " + table.first + " holds a row that is not a string");
      rows.push_back(row.text);
    }
    // Stored by numeric id, so a later member that parses to the same id replaces the earlier
    // rows.
    data._languageData[id] = std::move(rows);
  }
  return data;
}

}  // namespace Tovik
