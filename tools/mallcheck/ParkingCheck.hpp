#pragma once

#include <vector>

#include "mallcheck/MallCheck.hpp"

namespace mallcheck {

// The car park's rules: the approaches' gate nodes, the lift hall, the
// "ParkingLot" object with its three parts, its twenty five-node space paths,
// the right lot and each lot's drives. Each finding names the missing or
// short child.
void CheckCarPark(const ChapterContent& content, std::vector<Finding>& out);

}  // namespace mallcheck
