#include "tables/TableSupport.hpp"

namespace Tovik::tables {

std::string NotFoundMessage(std::string_view table, int id) {
  return "表格：" + std::string(table) + " 中找不到ID： " + std::to_string(id);
}

std::string NotFoundMessage(std::string_view table, int id, int lev) {
  return NotFoundMessage(table, id) + "_lev:" + std::to_string(lev);
}

std::string OutOfRangeMessage(std::string_view table, int index) {
  return "表格：" + std::string(table) + " 中下标越界： " + std::to_string(index);
}

}  // namespace Tovik::tables
