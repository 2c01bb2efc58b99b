#pragma once

namespace Tovik {

// The arena's 100 ranking robots, kept in the save: made on the first run,
// climbing once per calendar day of the game clock, sorted highest floor
// first, and the player's ranking against them. No state of its own.
class RobotMgr {
 public:
  RobotMgr() = delete;

  // Makes sure the arena record exists, then creates the robots when the
  // save has none, else runs the daily refresh.
  static void OnInit();
  static void RenovateRankingLing();
  static void CompareToRobot_floos();
  // Stores the player's ranking in the arena record and returns it.
  static int SetPlayerRanking();

  static constexpr int kRobotCount = 100;

 private:
  static void CreateRobots();
};

}  // namespace Tovik
