#include <gtest/gtest.h>

#include "PlayerDataFixture.hpp"
#include "engine/nrbf/Nrbf.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "playerdata/SaveSchema.hpp"

using Tovik::ChapterData;
using Tovik::ClassRoomSave;
using Tovik::PlayerData;
using Tovik::PlayerDataMgr;
using Tovik::SaveRef;

namespace {

class SaveModel : public pdtest::PlayerDataFixture {};

std::vector<int32_t> Ints(const Tovik::SaveArray<int32_t>& a) {
  return a ? std::vector<int32_t>(*a) : std::vector<int32_t>{};
}
std::vector<bool> Bools(const Tovik::SaveArray<bool>& a) { return a ? std::vector<bool>(*a) : std::vector<bool>{}; }

}  // namespace

// A new game: one chapter, its first shop room computed from the rows, its first task,
// and the account records at their starting values.
TEST_F(SaveModel, NewGameHoldsChapterOneWithItsFirstRoomAndTask) {
  const engine::DateTime now = Tovik::TimeHelp::Now();
  SaveRef<PlayerData> d = NewGame();

  EXPECT_EQ(d->curChapter, 1);
  ASSERT_TRUE(d->chapterData);
  EXPECT_EQ(d->chapterData->Keys(), std::vector<int32_t>{1});
  const ChapterData& c = **d->chapterData->Find(1);
  EXPECT_EQ(c.gold, engine::BigInteger(500));
  EXPECT_EQ(c.mallStar, 3 + 2 + 1);  // the chapter's stars, then the first room's and its seat's
  EXPECT_EQ(c.VIP_lv, 1);
  ASSERT_EQ(c.classRoomSave->size(), 1u);
  const ClassRoomSave& room = *(*c.classRoomSave)[0];
  EXPECT_EQ(room.id, 1);
  EXPECT_EQ(room.roomLevel, 1);
  EXPECT_EQ(room.curRoomEarning, engine::BigInteger(10));
  EXPECT_EQ(room.upRoomGold, engine::BigInteger(100));
  EXPECT_EQ(room.successRate, 50.0f);
  EXPECT_EQ(room.curTime, 10.0f);
  EXPECT_EQ(room.maxTimeLev, 4);
  EXPECT_EQ(room.UpTimeGold, engine::BigInteger(50));
  EXPECT_EQ(Ints(room.skillId), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(Bools(room.upTimeAddStar), (std::vector<bool>{false, false, false, false}));
  ASSERT_TRUE(room.worker);
  EXPECT_EQ(room.worker->id, 1);
  EXPECT_EQ(room.worker->lv, 0);
  EXPECT_EQ(c.taskSave->id, 1);
  EXPECT_EQ(c.taskSave->taskTypeId, 1);
  EXPECT_TRUE(c.touchAdSave && c.touchAdSave->size() == 0);
  EXPECT_TRUE(c.monsterEventList && c.monsterEventList->empty());
  EXPECT_EQ(c.CustomerFlowLv->curAddSpeedId, -1);
  EXPECT_EQ(c.specialEventSave->eventState, Tovik::EventState::ES_Over);
  EXPECT_EQ(c.specialEventSave->RewardRand, engine::BigInteger(-1));
  EXPECT_EQ(Bools(c.specialEventSave->frist), (std::vector<bool>{true, true}));
  EXPECT_FALSE(c.toiletSave || c.parkingSave || c.photoStudioSave || c.unlockBackup);

  EXPECT_EQ(d->Jewel, 0);
  EXPECT_EQ(d->fashionFruit, 0);
  EXPECT_EQ(d->CurGameGuide, 0);
  EXPECT_EQ(d->eventRend_arena, -1);
  EXPECT_TRUE(d->DialogueDisplay);
  EXPECT_EQ(*d->moduleRequest->gameVersion, pdtest::kVersion);
  EXPECT_EQ(d->moduleRequest->curChapterID, 1);
  EXPECT_TRUE(d->gameSettingSave->isMusicOn && d->gameSettingSave->isEffectOn);
  EXPECT_EQ(Bools(d->storeDataSave->gift), std::vector<bool>(3, false));  // one per gift-pack row
  EXPECT_EQ(Bools(d->storeDataSave->jewel_Frist), std::vector<bool>(5, false));
  EXPECT_EQ(d->lotterySave->LotteryCount, 5);
  EXPECT_EQ(d->arenaSave->ranking, 1001);
  EXPECT_EQ(d->fountainSave->level, 1);
  EXPECT_EQ(Ints(d->playAdsNum), (std::vector<int32_t>{0, 0, 0, 0}));
  ASSERT_TRUE(d->fakeAobotList);
  EXPECT_EQ(d->fakeAobotList->size(), 5u);
  EXPECT_EQ(d->gameGuideRate, nullptr);
  EXPECT_EQ(d->RobotDataList, nullptr);
  EXPECT_EQ(d->arenaTowerSave, nullptr);
  EXPECT_EQ(d->playGameDay, now);
  EXPECT_EQ(d->DailyGiftPack, now.AddDays(-1));
  EXPECT_EQ(d->storeDataSave->DoubleIncomeTime, now.AddDays(-1));
  EXPECT_EQ(d->arenaSave->RenovateTime, now.AddDays(-1));
  EXPECT_EQ(d->arenaSave->RenovateRobotTime, now.AddDays(-1));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E 当前语言:  1  :English"}));
}

// The wish-house and offline stamps of a new chapter come from the device clock, every
// other stamp from the trusted game clock.
TEST_F(SaveModel, NewChapterStampsWishAndOfflineTimesFromTheDeviceClock) {
  UseModel(Tovik::GameModel::Release);  // the game clock is the trusted one
  engine.clock().SetDeviceOffset(3600);
  SaveRef<PlayerData> d = NewGame();
  const ChapterData& c = **d->chapterData->Find(1);
  const engine::DateTime trusted = engine.clock().TrustedNow();
  const engine::DateTime device = engine.clock().DeviceNow();
  EXPECT_EQ(c.LastWishTime, device);
  EXPECT_EQ(c.OfflineSave->LastOfflineTime, device);
  EXPECT_EQ(d->PenQuanDataTime, trusted);
  EXPECT_EQ(d->lotterySave->LotteryTime, trusted);
  EXPECT_EQ(d->fountainSave->LastFountainTime, trusted);
}

// A chapter added while another is current reads its own rows, not the current chapter's.
TEST_F(SaveModel, ChapterAddedWhileAnotherIsCurrentReadsItsOwnRows) {
  SaveRef<PlayerData> d = NewGame();
  d->AddChapter(2);
  const ChapterData& c = **d->chapterData->Find(2);
  EXPECT_EQ(c.gold, *engine::BigInteger::Parse("90000000000000000000"));
  EXPECT_EQ(c.mallStar, 7 + 5 + 4);
  const ClassRoomSave& room = *(*c.classRoomSave)[0];
  EXPECT_EQ(room.curRoomEarning, engine::BigInteger(40));
  EXPECT_EQ(room.upRoomGold, engine::BigInteger(400));
  EXPECT_EQ(room.successRate, 60.0f);
  EXPECT_EQ(room.curTime, 20.0f);
  EXPECT_EQ(room.maxTimeLev, 10);
  EXPECT_EQ(c.taskSave->taskTypeId, 4);
  EXPECT_EQ(c.taskSave->taskTime, 18.0f);  // 20 - 1 - 1: levels 2 and 3
}

TEST_F(SaveModel, AddingAChapterTwiceKeepsTheFirstRecord) {
  SaveRef<PlayerData> d = NewGame();
  SaveRef<ChapterData> first = *d->chapterData->Find(1);
  first->gold = engine::BigInteger(12345);
  log.Clear();
  d->AddChapter(1);
  EXPECT_EQ(*d->chapterData->Find(1), first);
  EXPECT_EQ(first->gold, engine::BigInteger(12345));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E 当前已有第1章,请检查"}));

  PlayerData empty;  // a loaded root may lack the map: it is made first
  empty.AddChapter(2);
  ASSERT_TRUE(empty.chapterData);
  EXPECT_EQ(empty.chapterData->Keys(), std::vector<int32_t>{2});
}

// A whole new game survives the file format unchanged: reading and writing again gives
// the same bytes, and the reader's records start from zero, not from a new game's values.
TEST_F(SaveModel, NewGameRoundTripsThroughTheFileFormat) {
  SaveRef<PlayerData> d = NewGame();
  d->AddChapter(2);
  const std::vector<uint8_t> bytes = engine::nrbf::Serialize(*d);
  auto read = engine::nrbf::Deserialize<PlayerData>(bytes);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(engine::nrbf::Serialize(*read.value), bytes);
  EXPECT_EQ((*read.value->chapterData->Find(2))->gold, *engine::BigInteger::Parse("90000000000000000000"));

  PlayerData zero;
  EXPECT_EQ(zero.curChapter, 0);
  EXPECT_EQ(zero.moduleRequest, nullptr);
  EXPECT_FALSE(Tovik::GameSetting().isMusicOn);
}

struct LevelCase {
  int level;
  int earning;
  float successRate;
  int price;
};

// Earning, sale chance and next price along the levels (stage s of the fixture: earning
// step s+1, promotion bonus 100(s+1), price step 10(s+1), promotion price 1000(s+1), chance 50+s).
TEST_F(SaveModel, ShopRoomValuesFollowItsLevel) {
  const LevelCase cases[] = {
      {1, 10, 50, 100},       // base values
      {9, 18, 50, 2000},      // the next level promotes into stage 1
      {10, 119, 51, 200},     // stage 0's bonus; price steps of levels 2..10
      {19, 137, 51, 3000},    // promotion into stage 2
      {99, 5049, 59, 5580},   // the plain sum, not a promotion price
      {100, 6059, 59, 5680},  // stage 9's chance at the top
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    ClassRoomSave room;
    room.id = 1;
    room.roomLevel = c.level;
    PlayerDataMgr::ComputUpRoomGold(room, 1);
    EXPECT_EQ(room.curRoomEarning, engine::BigInteger(c.earning));
    EXPECT_EQ(room.successRate, c.successRate);
    EXPECT_EQ(room.upRoomGold, engine::BigInteger(c.price));
  }
}

struct TimeCase {
  const char* row;
  int timeLevel;
  int maxTimeLev;
  float curTime;
  int price;
};

TEST_F(SaveModel, ShopRoomServiceTimeFollowsItsTimeLevel) {
  const char* kTen = R"([{"ShopRoomID": 1, "BasicStudyCost": 50, "Increase": 10, "IncreaseRate": 0.5,
                         "StudyTime": 10, "ReduceTime": 2, "LimitTime": 5}])";
  const TimeCase cases[] = {
      {kTen, 1, 4, 10, 50},  // 10, 8, 6, then the limit 5
      {kTen, 3, 4, 6, 140},  // (50 + 10 x 2) x 2
      {kTen, 4, 4, 5, 200},  // the last level serves in exactly the limit
      {kTen, 9, 4, 5, 650},  // past the top: still the limit, the price keeps rising
      {R"([{"ShopRoomID": 1, "StudyTime": 10, "ReduceTime": 6, "LimitTime": 5}])", 1, 2, 10, 0},
      {R"([{"ShopRoomID": 1, "StudyTime": 10, "ReduceTime": 0, "LimitTime": 5}])", 50, 100, 10, 0},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.timeLevel) + " " + c.row);
    PutTable("ClassRoomTime_1", c.row);
    ClassRoomSave room;
    room.id = 1;
    room.TimeLevel = c.timeLevel;
    PlayerDataMgr::CheckCurTime(room, 1);
    EXPECT_EQ(room.maxTimeLev, c.maxTimeLev);
    EXPECT_EQ(room.curTime, c.curTime);
    EXPECT_EQ(room.UpTimeGold, engine::BigInteger(c.price));
  }
}

// A level read from a damaged save cannot make the price loops run for ever.
TEST_F(SaveModel, OutOfRangeLevelsFromASaveAreBoundedInTheLoops) {
  ClassRoomSave room;
  room.id = 1;
  room.roomLevel = INT32_MAX;
  room.TimeLevel = INT32_MAX;
  PlayerDataMgr::ComputUpRoomGold(room, 1);
  PlayerDataMgr::CheckCurTime(room, 1);
  EXPECT_EQ(room.curRoomEarning, engine::BigInteger(6059));
  EXPECT_EQ(room.curTime, 5.0f);
}

TEST_F(SaveModel, TimeTaskTargetsTheRoomsTimeAtItsLevel) {
  Tovik::TaskDataSave task;
  task.taskTime = 99;
  task.Init(1, 1);  // type 1: the target time is left alone
  EXPECT_EQ(task.taskTypeId, 1);
  EXPECT_EQ(task.taskTime, 99.0f);
  task.completionNum = engine::BigInteger(7);
  task.state = 1;
  task.Init(2, 1);  // type 4, level 3 of room 1: two cuts of 2 s
  EXPECT_EQ(task.id, 2);
  EXPECT_EQ(task.taskTime, 6.0f);
  EXPECT_EQ(task.completionNum, engine::BigInteger(0));
  EXPECT_EQ(task.state, 0);

  PutTable("Task_1", R"([{"TaskID": 1, "TypeID": 4, "ConditionId": [], "ConditionNum": []}])");
  log.Clear();
  task.Init(1, 1);  // a time task row without its condition keeps the old target
  EXPECT_EQ(task.taskTime, 6.0f);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(SaveModel, RecordConstructorsGiveTheirStartingValues) {
  PutTable(
      "LiveRoomServerTime_1",
      R"([{"LiveRoomID": 1, "BasicCost": 80, "Increase": 5, "IncreaseRate": 0.3, "ServerTime1": 30, "ReduceTime1": 2}])");
  PutTable("LiveRoomBase_1", R"([{"LiveRoomID": 1, "BasicTuition": 25}])");
  PutTable("ToiletsBasic_1", R"([{"ID": 1, "baseTime": 8.5, "moodValue": 3, "earning": 12}])");
  PutTable("TStageUp_1", R"([{"incomebase": 600, "timebase": 4.5, "SuccessRate": 35}])");
  PutTable("PictorialBook", R"([{"ID": 1003, "AttackMagic": 12.9, "DefenseMagic": -2.7, "TreatmentMagic": 0.5,
                                 "BlessingMagic": 7}])");
  PutTable("EvaluationSystem_1", R"([{"ID": 3, "RelevantEmoj": 1}, {"ID": 5, "RelevantEmoj": 2}])");

  Tovik::LiveRoomSave live(1);
  EXPECT_EQ(Ints(live.Level), (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(live.curTime, 30.0f);
  EXPECT_EQ(live.curEarning, engine::BigInteger(25));
  EXPECT_EQ(live.upTimeGold, engine::BigInteger(80));

  Tovik::ToiletSave toilet(7);
  EXPECT_EQ(toilet.id, 1);
  EXPECT_EQ(Ints(toilet.Level), (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(toilet.curTime, 8.5f);
  EXPECT_EQ(toilet.moodValue, 3);
  EXPECT_EQ(toilet.curRoomEarning, engine::BigInteger(12));

  Tovik::TStageSave stage(4);
  EXPECT_EQ(stage.id, 4);
  EXPECT_EQ(stage.curIncome, engine::BigInteger(600));
  EXPECT_EQ(stage.curTime, 4.5f);
  EXPECT_EQ(stage.succRate, 35);
  EXPECT_EQ(stage.roomLevel + stage.timeLv + stage.VipNumLv, 3);

  Tovik::CardData card(1003);  // float values cut toward zero
  EXPECT_EQ(card.Lv, 1);
  EXPECT_EQ(std::vector<int32_t>({card.value1, card.value2, card.value3, card.value4}),
            (std::vector<int32_t>{12, -2, 0, 7}));

  EXPECT_TRUE(Tovik::EvaluationSave(3, 2, 9, 4).goodReview);
  EXPECT_FALSE(Tovik::EvaluationSave(5, 1, 9, 4).goodReview);

  Tovik::SceneMonsterEvent monster(Tovik::kNewRecord);
  EXPECT_EQ(monster.eventState, Tovik::EventState::ES_Start);
  EXPECT_EQ(monster.posIndex, -1);
  EXPECT_EQ(monster.Reward_new, engine::BigInteger(-1));
  monster.IsDeath();
  EXPECT_TRUE(monster.isDeath);
  EXPECT_EQ(monster.RewardType, -1);
  EXPECT_EQ(monster.count, 1);

  Tovik::TouchAdSave offer(Tovik::TouchAdType::T_Celebration);
  EXPECT_EQ(offer.touchAdState, Tovik::TouchAdState::Over);
  EXPECT_EQ(offer.RevenuePer, engine::BigInteger(-1));
  EXPECT_TRUE(offer.frist && offer.frist_use);
  EXPECT_EQ(offer.StartTime, Tovik::TimeHelp::Now());
  offer.Init();
  EXPECT_EQ(offer.surplusConsumersCount, -1);
  EXPECT_EQ(offer.upSpeedDownTime, -1.0f);
  EXPECT_EQ(offer.touchAdState, Tovik::TouchAdState::Over);

  Tovik::ArenaTowerSave tower(Tovik::kNewRecord);
  EXPECT_EQ(tower.challengesNum, 7);
  EXPECT_EQ(tower.ranking, 5000);
  EXPECT_EQ(tower.arenaName, std::string());
}
