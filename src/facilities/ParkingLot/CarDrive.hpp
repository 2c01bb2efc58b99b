#pragma once

#include <functional>

#include "facilities/ParkingLot/ParkingLot_up.hpp"

namespace Tovik {

// Drives the car over nodes (reversing when asked) and then runs then; a leg
// the layout lacks arrives at once, so no car stands for good.
void Drive(CarAi* car, Nodes nodes, std::function<void(CarAi*)> then, bool reverse = false);
// The car goes back to its pool.
void Despawn(CarAi* car);
// Puts the car on the first node, facing the second.
void Place(CarAi* car, const Nodes& nodes);

}  // namespace Tovik
