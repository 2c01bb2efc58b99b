#pragma once

#include "engine/base/BigInteger.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Tovik {

class Worker_PropertyBase;
class WorkerLevel_PropertyBase;

// The hire and raise of a shop room's worker, shared by the shop-room window
// and the worker list: prices by recruit type, the conditions of each step,
// and the change to the room and its save. What each window does around a
// purchase (skills, cards, camera, analytics) stays with the window.
struct WorkerRules {
  // Type 1 pays gold of the current chapter, type 2 jewels (a price beyond
  // 64 bits is never affordable); any other type pays nothing.
  static bool CanPay(int recruitType, const engine::BigInteger& price, bool spend);
  // Takes the price without effect: gold for type 1, jewels otherwise.
  static void Pay(int recruitType, const engine::BigInteger& price);
  static bool HireMet(const Worker_PropertyBase& worker, int stars, int roomLevel);
  static bool RaiseMet(const WorkerLevel_PropertyBase& level, int stars, int roomLevel, int succNum);
  // The worker of the shop room at list position index takes level 1 and
  // appears in the room.
  static void Hire(int index, ClassRoomSave& save);
  // One level more, through the room when its scene exists.
  static void Raise(int index, ClassRoomSave& save);
  // The worker's name and face, coloured and grey, as both windows show them.
  static void ShowFace(const Worker_PropertyBase& worker, engine::Text* name, engine::Image* avatar,
                       engine::Image* gray);
};

}  // namespace Tovik
