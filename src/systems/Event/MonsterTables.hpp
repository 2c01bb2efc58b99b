#pragma once

#include "tables/gen/Monster1.hpp"
#include "tables/gen/Monster2.hpp"
#include "tables/gen/Monster3.hpp"
#include "tables/gen/Monster4.hpp"
#include "tables/gen/Monster5.hpp"
#include "tables/gen/Monster6.hpp"

namespace Tovik {

// Calls visit with each row of the monster's own table (monsters 1 to 6) in
// table order; any other id visits nothing. The six tables share their
// columns but are distinct types.
template <class Visit>
void VisitMonsterRows(int monsterID, Visit&& visit) {
  const auto each = [&](const auto& rows) {
    for (const auto& row : rows) visit(row);
  };
  switch (monsterID) {
    case 1:
      return each(Monster1_DataGetter::GetArray(-1));
    case 2:
      return each(Monster2_DataGetter::GetArray(-1));
    case 3:
      return each(Monster3_DataGetter::GetArray(-1));
    case 4:
      return each(Monster4_DataGetter::GetArray(-1));
    case 5:
      return each(Monster5_DataGetter::GetArray(-1));
    case 6:
      return each(Monster6_DataGetter::GetArray(-1));
    default:
      return;
  }
}

}  // namespace Tovik
