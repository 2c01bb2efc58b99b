#pragma once

#include <cstdint>

#include "framework/UI/UIBase.hpp"

namespace Tovik {

// The show arguments of the room panels the mall opens; the panels (built
// above the mall) read them.

// The shop room of that 0-based index (room id = index + 1).
class ClassRoomPanelData : public UIDataBase {
 public:
  explicit ClassRoomPanelData(int32_t _index) : index(_index) {}
  int32_t index = 0;
};

// Cash-check counter 1 to 3: which scene object was tapped.
class CashCheckPanelData : public UIDataBase {
 public:
  explicit CashCheckPanelData(int32_t id) : ID(id) {}
  int32_t ID = 0;
};

// Live room 1 to 3 (list position ID - 1).
class LiveRoomPanelData : public UIDataBase {
 public:
  explicit LiveRoomPanelData(int32_t id) : ID(id) {}
  int32_t ID = 0;
};

// Advancer 1 or 2.
class PromotePanelData : public UIDataBase {
 public:
  explicit PromotePanelData(int32_t id) : ID(id) {}
  int32_t ID = 0;
};

// The management panel's tab: 0 building list, 1 statistics, 2 reviews.
class SchoolManagtPanelData : public UIDataBase {
 public:
  explicit SchoolManagtPanelData(int32_t _index) : index(_index) {}
  int32_t index = 0;
};

// The full-screen tap blocker hides itself after downTimeClose seconds.
class CoveringPanelData : public UIDataBase {
 public:
  explicit CoveringPanelData(float _downTimeClose) : downTimeClose(_downTimeClose) {}
  float downTimeClose = 0;
};

}  // namespace Tovik
