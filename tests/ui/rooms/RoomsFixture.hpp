#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "framework/Records/TechType.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/hud/HudFixture.hpp"

namespace Tovik {
class ClassRoomPanel;
}

namespace roomstest {

// The game started as plaza starts it, with a save builder for the room
// windows: rooms built in data and scene, their levels, seats, workers and
// skills, the balances and the technology bonuses. A test fails on any error
// logged while it ran (a missing language row or template field shows
// there), except the messages it names as expected.
class RoomsGame : public hudtest::HudGame {
 protected:
  RoomsGame();
  void TearDown() override;

 public:
  // The builder is also reached from the case tables of the tests.

  // Shop room index, building every room up to it first.
  Tovik::ClassRoomSave& Room(int index);
  void SetLevel(int index, int level);
  void SetWorker(int index, int lv);
  void SetGold(const engine::BigInteger& gold);
  engine::BigInteger Gold();
  void SetJewels(int64_t jewels);
  int64_t Jewels();
  void SetStars(int stars);
  int Stars();
  void SetSkill(Tovik::TechType type, float value);

  // Shows the shop-room window on the room and points the harness at it.
  Tovik::ClassRoomPanel& Open(int index);
  Tovik::ClassRoomPanel* Panel();
  std::string Money(const engine::BigInteger& amount);
  // With PLAZA_UI_SNAPSHOT_DIR set: the panel's description written there as <name>.json.
  void Snapshot(std::string_view className, std::string_view name);

  engine::LogCapture log;
  std::vector<std::string> expectedErrors;
};

}  // namespace roomstest
