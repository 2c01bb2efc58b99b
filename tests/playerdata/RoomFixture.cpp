/*
 * Builds a small, predictable world for the room and facility rules from config tables written as
 * inline JSON, a new save and level views with adjustable room counts. The tables go in first,
 * then the views and the save, and the log is cleared last so that setup leaves no errors behind.
 * Chapter and Shop return references into the manager's live save, so a test's edits take effect
 * at once. Teardown clears the manager's static hooks, which would otherwise reach the next test.
 */
#include "RoomFixture.hpp"

#include <string>

namespace pdtest {

namespace {

// Stage s of a room: earning step (s+1)k, promotion bonus 100(s+1)k, price
// step 10(s+1)k, promotion price 1000(s+1)k, sale chance 50+s (k the scale).
std::string Stages(const char* key, int id, int scale) {
  std::string rows;
  for (int s = 0; s < 10; ++s) {
    const int k = (s + 1) * scale;
    // The comma goes in front of each row but the first, so none trails. The caller adds the
    // brackets and the commas between rooms.
    if (!rows.empty()) rows += ",";
    // For id 2 and scale 3, stage 4 gives k = 15: earning step 15, promotion bonus 1500, price
    // step 150, promotion price 15000, sale chance 54. The chance is not scaled, so it is the same
    // in every room.
    rows += "{\"" + std::string(key) + "\":" + std::to_string(id) + ",\"Stage\":" + std::to_string(s) +
            ",\"IncreaseTuition\":" + std::to_string(k) + ",\"PromoteTuition\":" + std::to_string(100 * k) +
            ",\"IncreaseCost\":" + std::to_string(10 * k) + ",\"ProteShopCost\":" + std::to_string(1000 * k) +
            ",\"StudySucRate\":" + std::to_string(50 + s) + "}";
  }
  return rows;
}

}  // namespace

RoomFixture::RoomFixture() {
  // MallIncomeCoe halves the summed income per minute: the 60 of a new room 1 becomes 30.
  PutTable("AppConst",
           R"({"OfflineTime": 300, "LotteryMaxTimesEvery": 5, "maxChallengesNum": 7, "MallIncomeCoe": 0.5})");
  // Room 3 has no skills and a worker capped at 3.
  PutTable("ClassRoomBasic_1", R"([
    {"ShopRoomID": 1, "BasicTuition": 10, "BasicCost": 100, "UnlockRoomAddStart": 2, "UnlockSitAddStart": 1,
     "skillID": [11, 12, 13, 14, 15]},
    {"ShopRoomID": 2, "BasicTuition": 30, "BasicCost": 300, "UnlockRoomAddStart": 4, "UnlockSitAddStart": 3,
     "skillID": [21, 22]},
    {"ShopRoomID": 3, "BasicTuition": 50, "BasicCost": 500, "UnlockRoomAddStart": 6, "UnlockSitAddStart": 5}])");
  PutTable("ClassRoomSit_1", R"([{"ShopRoomID": 1, "MaxSitCount": 3}, {"ShopRoomID": 2, "MaxSitCount": 4},
                                 {"ShopRoomID": 3, "MaxSitCount": 2}])");
  // Scales 1, 3 and 5 keep the rooms apart: their stage 0 promotion bonuses are 100, 300 and 500,
  // so a row taken from the wrong room shows in the result.
  PutTable("ClassRoomStage_1",
           "[" + Stages("ShopID", 1, 1) + "," + Stages("ShopID", 2, 3) + "," + Stages("ShopID", 3, 5) + "]");
  // Room 1: 10, 8, 6, then the 5 s limit: four time levels. Room 2: 20 s down
  // by 1 s to an 11.5 s limit: ten time levels. Room 3: a limit above the
  // first cut, so two levels.
  PutTable("ClassRoomTime_1", R"([
    {"ShopRoomID": 1, "BasicStudyCost": 50, "Increase": 10, "IncreaseRate": 0.5,
     "StudyTime": 10, "ReduceTime": 2, "LimitTime": 5},
    {"ShopRoomID": 2, "BasicStudyCost": 60, "Increase": 20, "IncreaseRate": 0.25,
     "StudyTime": 20, "ReduceTime": 1, "LimitTime": 11.5},
    {"ShopRoomID": 3, "BasicStudyCost": 70, "Increase": 5, "IncreaseRate": 1,
     "StudyTime": 7, "ReduceTime": 3, "LimitTime": 6}])");
  PutTable("Worker_1", R"([{"ID": 1, "maxLevel": 5}, {"ID": 2, "maxLevel": 9}, {"ID": 3, "maxLevel": 3}])");

  // The position in PropsId is the upgrade slot and 0 means no item, so room 1 has items in slots
  // 2 and 3 only, and room 2's shorter list ends at slot 2. MaxSleepTime caps the time level,
  // which is kept in slot 1.
  PutTable("LiveRoomBase_1", R"([
    {"LiveRoomID": 1, "MaxSeatCount": 4, "MaxSleepTime": 3, "UnlockAddStar": 5, "UnlockSitAddStar": 2,
     "BasicTuition": 20, "PropsId": [0, 0, 101, 102, 0, 0, 0, 0, 0, 0]},
    {"LiveRoomID": 2, "MaxSeatCount": 2, "MaxSleepTime": 5, "UnlockAddStar": 7, "UnlockSitAddStar": 1,
     "BasicTuition": 60, "PropsId": [0, 0, 102]}])");
  // After two time upgrades room 1 takes 12 - 2 x 1.5 = 9 s, and its price is (40 + 2 x 8) x (1 +
  // 2 x 0.25) = 84.
  PutTable("LiveRoomServerTime_1", R"([
    {"LiveRoomID": 1, "BasicCost": 40, "Increase": 8, "IncreaseRate": 0.25, "ServerTime1": 12, "ReduceTime1": 1.5},
    {"LiveRoomID": 2, "BasicCost": 90, "Increase": 9, "IncreaseRate": 0.5, "ServerTime1": 30, "ReduceTime1": 0.1}])");
  // Rows with the same id are that item's levels in order, so moving one changes the income. With
  // slot 2 at level 2 and slot 3 at level 1, room 1 earns 20 + 7 + 11 = 38.
  PutTable("LiveRoom_DressItem_1", R"([
    {"LiveRoomDressItemID": 101, "GoldIncome": 5}, {"LiveRoomDressItemID": 101, "GoldIncome": 7},
    {"LiveRoomDressItemID": 101, "GoldIncome": 9},
    {"LiveRoomDressItemID": 102, "GoldIncome": 11}, {"LiveRoomDressItemID": 102, "GoldIncome": 13}])");

  PutTable("PhotoStudio_1", R"([{"PhotoStudioID": 1, "BasicTuition": 15, "BasicCost": 150}])");
  // The id key is spelled differently from table to table (iD here, ID in PhotoStudioTime_1, id in
  // ToiletsUp_1), and JSON names that differ in case are different names.
  PutTable("PhotoStudioSit_1", R"([{"iD": 1, "UnlockSeatCost": [10, 20]}])");
  PutTable("PhotoStudioStage_1", "[" + Stages("ShopID", 1, 2) + "]");
  // 9, 7, 5, then 3 s raised to the 4 s limit.
  PutTable("PhotoStudioTime_1", R"([{"ID": 1, "BasicStudyCost": 30, "Increase": 6, "IncreaseRate": 0.5,
                                     "StudyTime": 9, "ReduceTime": 2, "LimitTime": 4, "maxTimeLev": 4}])");

  PutTable("ToiletsBasic_1", R"([{"ID": 1, "baseTime": 20, "upLessenTime": 2.5, "earning": 50, "moodValue": 3,
                                  "UnlockSitAddStart": 2, "UnlockRoomAddStart": 6}])");
  PutTable("ToiletsUp_1", R"([{"id": 3, "price": 4, "moodvalue": 1}, {"id": 3, "price": 5, "moodvalue": 2},
                              {"id": 4, "price": 7, "moodvalue": 3}])");
  PutTable("TStageUp_1", R"([{"incomebase": 100, "incomeUp": 25, "timebase": 30, "timeUp": 2.5, "maxIncomeLv": 5,
                              "maxTimeLv": 4, "SuccessRate": 40, "upSuccessRate": 5, "maxSuccRate": 6}])");
  PutTable("VendingPropsLevelData_1", R"([{"PropId": 1, "Income": 3}, {"PropId": 1, "Income": 6},
                                          {"PropId": 2, "Income": 10}, {"PropId": 2, "Income": 20}])");

  // Counter 0 at level n serves in 3.25 - 0.5 (n - 1) s, never under 1.15 s.
  PutTable("CashCheckBasic", R"([{"CashCheckID": 1, "LimitTime": 1.15, "unlockStar": 3},
                                 {"CashCheckID": 2, "LimitTime": 2, "unlockStar": 4}])");
  // Counter 0 takes 3.25 - 2 = 1.25 s at level 5. At level 6 the formula gives 0.75, so the 1.15 s
  // limit holds from there on.
  PutTable("CashCheckUpgrade", R"([
    {"ID": 1, "BasicCost": 8, "ServerTime": 3.25, "ReduceTime": 0.5, "UpBaseGold": 100, "UpRate": 20, "UpRate2": 0.5},
    {"ID": 2, "BasicCost": 12, "ServerTime": 5, "ReduceTime": 1, "UpBaseGold": 200, "UpRate": 30, "UpRate2": 0.25}])");

  PutTable("AdcancerUpMsg_1", R"([
    {"id": 1, "BaseTime": 8, "TimeReduse": 0.5, "BaseExp": 5, "ExpUpRote": 2, "BaseFee": 40, "FeeUp": 15,
     "MaxFeeLv": 5, "MaxTimeLv": 4},
    {"id": 2, "BaseTime": 6, "TimeReduse": 1, "BaseExp": 9, "ExpUpRote": 3, "BaseFee": 70, "FeeUp": 35,
     "MaxFeeLv": 3, "MaxTimeLv": 2}])");
  PutTable("Advancer_1", R"([{"ID": 1, "maxPeople": 3}, {"ID": 2, "maxPeople": 1}])");

  // Only the first level's row has a star column, here and in ParkingLot2F_1.
  PutTable("ParkingLot1F_1", R"([{"lv": 1, "num1": 4, "num2": 0, "star": 2}, {"lv": 2, "num1": 6, "num2": 2},
                                 {"lv": 3, "num1": 8, "num2": 4}])");
  PutTable("ParkingLot2F_1", R"([{"lv": 1, "CD": 0, "star": 1}, {"lv": 2, "CD": 10}])");

  PutTable("ChooseAvatar", R"([{"ID": 1, "AcquiescentIcon": 1}, {"ID": 2, "WizardId": 7},
                               {"ID": 3, "Teacher": [1, 2]}, {"ID": 4, "Teacher": [1, 3]}])");

  // The lambdas read the members at each call, so a test can change the room counts after setup.
  // With classRoomViews at 0, every shop index is out of range.
  Tovik::PlayerDataMgr::SetRoomLevelViews({[this] { return classRoomViews; }, [this] { return liveRoomViews; }});
  Mgr().data = NewGame();
  log.Clear();
}

// The revenue and service hooks are not set by this constructor, but a test may install its own,
// so they are cleared here too.
RoomFixture::~RoomFixture() {
  Tovik::PlayerDataMgr::SetRoomLevelViews({});
  Tovik::PlayerDataMgr::SetShopRoomRevenue(nullptr);
  Tovik::PlayerDataMgr::SetServices({});
}

// The chapter must already be in the save; chapter 2 is there only after AddChapter(2).
Tovik::ChapterData& RoomFixture::Chapter(int id) { return **Mgr().data->chapterData->Find(id); }

// Takes a position in chapter 1's list, not a room id: Shop(1) is the room with id 2. The index
// must be from 0 to one below the list's size.
Tovik::ClassRoomSave& RoomFixture::Shop(int index) { return *(*Chapter().classRoomSave)[static_cast<size_t>(index)]; }

}  // namespace pdtest

namespace pdtest {

// Keeps the "E " prefix, so expected texts must include it. Errors pile up until the log is
// cleared, which a test looping over cases does before each one.
std::vector<std::string> RoomFixture::Errors() const {
  std::vector<std::string> errors;
  for (const std::string& line : Lines())
    if (line.rfind("E ", 0) == 0) errors.push_back(line);
  return errors;
}

}  // namespace pdtest
