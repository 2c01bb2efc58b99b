#include "framework/GlobalFunction/GlobalFunction.hpp"

namespace Tovik {

GlobalFunction::GlobalFunction()
    : NumStrUnit{"",  "K", "M", "B", "T", "q", "Q", "s", "S", "o", "N",
                 "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N"} {}

}  // namespace Tovik
