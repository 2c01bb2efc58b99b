#pragma once

#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class CashCheck;

// A counter's level view: the counters change nothing in the scene by level.
class CashCheckLvCol : public RoomLevelBase {
 public:
  // The counter's upgrade row id and basic row id; 0 until the first OnInit.
  int upgradeId = 0;
  int basicId = -1;
  engine::Ref<CashCheck> cashCheck;

  void OnInit(int index) override;
  void UpdateRoom() override {}
  void UnlockSit() override {}
};
ENGINE_COMPONENT_DECL(CashCheckLvCol)

// The counters' level views, one per child in counter order.
class CashCheckLvMgr : public Singleton<CashCheckLvMgr> {
 public:
  std::vector<engine::Ref<CashCheckLvCol>> allRoom;
  SaveDict<int32_t, SaveRef<CashCheckSave>> cashCheckSave;

  void OnInit();
  // Null past the views.
  CashCheckLvCol* View(int index) const;
};
ENGINE_COMPONENT_DECL(CashCheckLvMgr)
SINGLETON_DECL(CashCheckLvMgr)

}  // namespace Tovik
