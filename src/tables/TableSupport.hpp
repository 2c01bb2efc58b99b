#pragma once

// What every generated table family shares: the lookups with their fallbacks
// and messages, the lazy load of a variant, and the column lists.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "framework/Config/ExcleJson.hpp"
#include "tables/TableContext.hpp"

namespace Tovik::tables {

// "表格：" + table + " 中找不到ID： " + id, and the same with "_lev:" + lev.
std::string NotFoundMessage(std::string_view table, int id);
std::string NotFoundMessage(std::string_view table, int id, int lev);
// "表格：" + table + " 中下标越界： " + index.
std::string OutOfRangeMessage(std::string_view table, int index);

// Every field at its default: the answer of a lookup in a table without rows,
// which has no row 0 to fall back on.
template <class Row>
const Row& DefaultRow() {
  static const Row row{};
  return row;
}

template <class Row>
const Row& FallbackRow(const std::vector<Row>& rows) {
  return rows.empty() ? DefaultRow<Row>() : rows.front();
}

// The first row whose key equals id; else the message and row 0.
template <class Row>
const Row& FindByID(const std::vector<Row>& rows, int32_t Row::*key, int id, std::string_view table) {
  for (const Row& row : rows)
    if (row.*key == id) return row;
  engine::Log::Error(NotFoundMessage(table, id));
  return FallbackRow(rows);
}

// The lev-th row (from 0) of the first run of consecutive rows whose key is id;
// the first other row after a match ends the scan. Else the message and row 0.
template <class Row>
const Row& FindBySameID(const std::vector<Row>& rows, int32_t Row::*key, int id, int lev, std::string_view table) {
  int count = 0;
  bool inRun = false;
  for (const Row& row : rows) {
    if (row.*key == id) {
      if (count == lev) return row;
      ++count;
      inRun = true;
    } else if (inRun) {
      break;
    }
  }
  engine::Log::Error(NotFoundMessage(table, id, lev));
  return FallbackRow(rows);
}

template <class Row>
const Row& FindByIndex(const std::vector<Row>& rows, int index, std::string_view table) {
  if (index >= 0 && static_cast<size_t>(index) < rows.size()) return rows[static_cast<size_t>(index)];
  engine::Log::Error(OutOfRangeMessage(table, index));
  return FallbackRow(rows);
}

template <class Row, class T>
std::vector<T> ColumnList(const std::vector<Row>& rows, T Row::*column) {
  std::vector<T> list;
  list.reserve(rows.size());
  for (const Row& row : rows) list.push_back(row.*column);
  return list;
}

// The variant that stands in while a table could not be loaded: no rows.
template <class Data>
const Data& EmptyData() {
  static const Data data{};
  return data;
}

// The text of a table variant through the asset manager (kept out of this
// header, which every table includes); nothing and the reason when it cannot
// be read, in the manager's words.
std::optional<std::string> LoadTableText(std::string_view asset, std::string* error);
// "<asset>_JsonData: " + why, the manager's prefix of a failed table read.
std::string TableReadError(std::string_view asset, std::string_view why);

// Reads a text under the rows' rules into rows; false and the reason otherwise.
template <class Row>
bool ParseTableRows(std::string_view text, std::vector<Row>& rows, std::string* error) {
  std::string why;
  if (ExcleJson::ReadRowsFromText(text, rows, why)) return true;
  if (error) *error = why;
  return false;
}

// Loads one variant through the config-table loader. The data object exists
// only once the whole text has been read; a failure logs why and gives none,
// so the next call tries again.
template <class Data, class Row>
std::unique_ptr<Data> LoadVariant(std::string_view table, std::string_view asset) {
  std::string why;
  std::optional<std::string> text = LoadTableText(asset, &why);
  std::vector<Row> rows;
  if (!text || !ExcleJson::ReadRowsFromText(*text, rows, why)) {
    engine::Log::Error("config table " + std::string(table) + " not loaded: " + TableReadError(asset, why));
    return nullptr;
  }
  auto data = std::make_unique<Data>();
  data->DataArray = std::move(rows);
  data->ArrayLenth = static_cast<int>(data->DataArray.size());
  return data;
}

}  // namespace Tovik::tables
