#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Tovik::tables {

enum class ColumnKind { Int, Float, String, BigInteger, IntArray, FloatArray, BigIntegerArray };

struct ColumnInfo {
  std::string_view name;
  ColumnKind kind;
};

// One generated table family, as declared.
struct TableInfo {
  std::string_view name;
  bool perChapter;
  std::string_view keyColumn;  // empty: no GetDataByID
  bool sameId;
  bool plainData;                    // has <Name>_Data
  bool chapterClasses;               // a single table that also declares <Name>_1_Data and <Name>_2_Data
  bool indexLoop;                    // the index lookup is written as a scan (same answers)
  std::string_view getterLacksList;  // a column whose list operation the getter lacks
  std::span<const ColumnInfo> columns;
  // Loads (if needed) the variant of that chapter (ignored for a single table); true when it is cached.
  bool (*load)(int chapterID);
  void (*clearCache)();
  // Reads a text under the table's rules without touching the cache.
  bool (*parseRows)(std::string_view text, std::string* error, int* rowCount);
};

struct RecordInfo {
  std::string_view name;
  std::string_view asset;
  std::string_view getter;
  std::span<const ColumnInfo> columns;
  bool (*parse)(std::string_view text, std::string* error);
};

// Every declared table in name order of the declaration files, and the records.
std::span<const TableInfo> AllTables();
std::span<const RecordInfo> AllRecords();

}  // namespace Tovik::tables
