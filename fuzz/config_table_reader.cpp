// Feeds arbitrary text to the config-table readers: the first byte picks one
// of the declared tables (or the constants record), the rest is the table's
// JSON text. A text is either read into rows or refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/TableRegistry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto tables = Tovik::tables::AllTables();
  const auto records = Tovik::tables::AllRecords();
  const size_t pick = data[0] % (tables.size() + records.size());
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  bool ok;
  if (pick < tables.size()) {
    int rows = -1;
    ok = tables[pick].parseRows(text, &error, &rows);
    if (ok && rows < 0) __builtin_trap();
  } else {
    ok = records[pick - tables.size()].parse(text, &error);
  }
  if (!ok && error.empty()) __builtin_trap();  // every refusal says why
  return 0;
}
