/*
 * Builds the message texts for failed table lookups and reads, and hands table loading on to
 * AssetMgr for the templates in the header.
 */
#include "tables/TableSupport.hpp"

#include "framework/Asset/AssetMgr.hpp"

namespace Tovik::tables {

std::string NotFoundMessage(std::string_view table, int id) {
  return "表格：" + std::string(table) + " 中找不到ID： " + std::to_string(id);
}

std::string NotFoundMessage(std::string_view table, int id, int lev) {
  // Extends the shorter message, so id 5 with lev 2 ends in "5_lev:2".
  return NotFoundMessage(table, id) + "_lev:" + std::to_string(lev);
}

std::string OutOfRangeMessage(std::string_view table, int index) {
  return "表格：" + std::string(table) + " 中下标越界： " + std::to_string(index);
}

std::optional<std::string> LoadTableText(std::string_view asset, std::string* error) {
  return AssetMgr::LoadExcleText(asset, error);
}

std::string TableReadError(std::string_view asset, std::string_view why) {
  return std::string(asset) + "_JsonData: " + std::string(why);
}

}  // namespace Tovik::tables
