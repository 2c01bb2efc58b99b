/*
 * Builds the small world in which bonuses are tested: short JSON rows stand in for the tables, a
 * new game goes into the player data manager, and its starting shop room is removed. Tests then
 * add rooms through AddShop and set technology values through SetTech. Those values live in a
 * static map, so the constructor installs an empty one and the destructor drops it, which keeps
 * one test's technology out of the next. The log is cleared last, so that Errors reports what the
 * test itself caused.
 */
#include "systems/Bonus/BonusFixture.hpp"

namespace bonustest {

BonusFixture::BonusFixture() {
  PutTable("AppConst", R"({"OfflineTime": 300, "doubleIncomeCoe": 100, "MallIncomeCoe": 1})");
  PutTable("RoomSkill_1", R"([
    {"ID": 1, "RoomIncome": 10, "successRateRoleID": 7, "successRate": 5},
    {"ID": 2, "RoomIncome": 25, "successRateRoleID": 8, "successRate": -50},
    {"ID": 3, "RoomIncome": 0, "successRateRoleID": 7, "successRate": 12},
    {"ID": 4, "RoomIncome": 0, "successRateRoleID": 9, "successRate": 80}])");
  PutTable("WorkerLevel_1", R"([
    {"id": 1, "level": 1, "Skill1ID": 2, "Skill1Effect": 10, "Skill2ID": 2, "Skill2Effect": 10},
    {"id": 1, "level": 2, "Skill1ID": 1, "Skill1Effect": 20, "Skill2ID": 3, "Skill2Effect": 50},
    {"id": 1, "level": 3, "Skill1ID": 1, "Skill1Effect": -90, "Skill2ID": 2, "Skill2Effect": 5},
    {"id": 1, "level": 4, "Skill1ID": 1, "Skill1Effect": 5, "Skill2ID": 1, "Skill2Effect": 7}])");
  PutTable("Advancer_1", R"([{"ID": 1, "succProb": 40}, {"ID": 2, "succProb": 30}])");
  PutTable("AdcancerUpMsg_1", R"([{"id": 1, "addRate": 99}, {"id": 2, "addRate": 5}])");
  PutTable("TechTreeFruit_1", R"([{"ID": 1, "Effect": 7, "MaxLevel": 3}])");
  PutTable("FruitLevelData_1",
           R"([{"ID": 7, "level": 1, "SkillEffect": 10}, {"ID": 7, "level": 2, "SkillEffect": 32}])");
  Mgr().data = NewGame();
  // A new game's first shop room: the tests add their own.
  Mgr().GetAllClassRoomData(-1)->clear();
  Tovik::TechSkillEff::skillEffList = std::make_shared<engine::OrderedMap<Tovik::TechType, float>>();
  log.Clear();
}

BonusFixture::~BonusFixture() { Tovik::TechSkillEff::skillEffList.reset(); }

Tovik::ChapterData& BonusFixture::chapter() { return **Mgr().data->chapterData->Find(1); }

Tovik::ClassRoomSave& BonusFixture::AddShop(int64_t earning, float successRate, std::initializer_list<int32_t> skills,
                                            int workerLv) {
  // This is a handle on the saved list, so the push below reaches the player data.
  Tovik::SaveList<Tovik::SaveRef<Tovik::ClassRoomSave>> rooms = Mgr().GetAllClassRoomData(-1);
  auto room = std::make_shared<Tovik::ClassRoomSave>();
  // Taken before the push, so an empty list gives id 1 and the next room gets 2.
  room->id = static_cast<int32_t>(rooms->size()) + 1;
  room->curRoomEarning = engine::BigInteger(earning);
  room->successRate = successRate;
  room->CurSitCount = 2;
  room->curTime = 10;
  room->skillId = std::make_shared<engine::nrbf::Array<int32_t>>(skills);
  room->worker = std::make_shared<Tovik::WorkerSave>(room->id);
  room->worker->lv = workerLv;
  rooms->push_back(room);
  return *room;
}

void BonusFixture::SetTech(Tovik::TechType kind, float value) {
  Tovik::TechSkillEff::skillEffList->InsertOrAssign(kind, value);
}

// A line counts as an error when it starts with E and a space; rfind from position 0 tests just
// that prefix.
std::vector<std::string> BonusFixture::Errors() const {
  std::vector<std::string> errors;
  for (const std::string& line : Lines())
    if (line.rfind("E ", 0) == 0) errors.push_back(line);
  return errors;
}

}  // namespace bonustest
