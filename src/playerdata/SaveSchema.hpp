/*
 * Maps the player's save graph to NRBF, the .NET binary serialisation format, with one
 * specialisation per enum and per record. A record's table pairs the name a member has in the file
 * with a pointer to the C++ member that holds the value, so the templates in engine::nrbf can walk
 * the graph without code written for one record. The walk starts at PlayerData and goes through
 * its references, lists, arrays and dictionaries to ChapterData, and from there to the room and
 * event records. The tables are compile-time constants; the extern declarations at the end leave
 * the code built from them to two source files.
 */
#pragma once

#include "engine/nrbf/Nrbf.hpp"
#include "playerdata/SaveRecords.hpp"

// The save records as the save files hold them: class names (namespace Tovik,
// except the two request records), members in file order. The one
// declaration both the writer and the reader follow.

template <>
struct engine::nrbf::EnumSchema<Tovik::EventState> {
  // The enum names have no namespace in the file, although the C++ types live in Tovik.
  // SpecialEventSave and SceneMonsterEvent both have a member of this type, so a change to the
  // name reaches both records.
  static constexpr std::string_view kName = "EventState";
};

template <>
struct engine::nrbf::EnumSchema<Tovik::SpecialEventType> {
  // The format stores an enum as its number, here an int32, so the enumerators' values belong to
  // the save. ST_Event2 is 1 and ST_Event1 is 2; renumbering them to follow their names would turn
  // one saved event into the other.
  static constexpr std::string_view kName = "SpecialEventType";
};

template <>
struct engine::nrbf::EnumSchema<Tovik::TouchAdType> {
  // Serves twice: as the touchAdType member of TouchAdSave and as the key of ChapterData's
  // touchAdSave dictionary. An entry thus holds its kind in the key and again inside the record,
  // and code that changes one has to keep the other equal.
  static constexpr std::string_view kName = "TouchAdType";
};

template <>
struct engine::nrbf::EnumSchema<Tovik::TouchAdState> {
  static constexpr std::string_view kName = "TouchAdState";
};

template <>
struct engine::nrbf::EnumSchema<Tovik::RoomState> {
  // FountainSave is the one record that uses this type. Zero is _open, also the default of its
  // roomState, so a fountain whose member the read did not set counts as open, not as locked.
  static constexpr std::string_view kName = "RoomState";
};

template <>
struct engine::nrbf::Schema<Tovik::ModuleRequest> {
  using T = Tovik::ModuleRequest;
  static constexpr std::string_view kName = "ModuleRequest";
  // The string is the file's side of a member and the pointer is the C++ side. Renaming a C++
  // member changes only the pointer; changing a string, or the order of the entries, changes the
  // file format.
  static constexpr auto kMembers =
      std::make_tuple(Field("gameVersion", &T::gameVersion), Field("forceClearData", &T::forceClearData),
                      Field("loadFromCloud", &T::loadFromCloud), Field("curChapterID", &T::curChapterID));
};

template <>
struct engine::nrbf::Schema<Tovik::PlayerInappReviewData> {
  using T = Tovik::PlayerInappReviewData;
  static constexpr std::string_view kName = "PlayerInappReviewData";
  // The strings follow the file letter for letter, cancleTime and isCancle included. Another
  // spelling would be another member to a save already written.
  static constexpr auto kMembers =
      std::make_tuple(Field("playerGameTime", &T::playerGameTime), Field("isReviewed", &T::isReviewed),
                      Field("cancleTime", &T::cancleTime), Field("isCancle", &T::isCancle));
};

template <>
struct engine::nrbf::Schema<Tovik::GameSetting> {
  using T = Tovik::GameSetting;
  // The dot is the .NET separator between namespace and class, so the name is not the C++ spelling
  // with two colons.
  static constexpr std::string_view kName = "Tovik.GameSetting";
  // Both members default to false, so a loaded record that lacks them has music and effects off.
  // The new-game values come only from the NewRecord constructor, which the reader does not run.
  static constexpr auto kMembers =
      std::make_tuple(Field("isMusicOn", &T::isMusicOn), Field("isEffectOn", &T::isEffectOn));
};

template <>
struct engine::nrbf::Schema<Tovik::StoreDataSave> {
  using T = Tovik::StoreDataSave;
  static constexpr std::string_view kName = "Tovik.StoreDataSave";
  // gift gets its length from the StoreGiftBag table when a new game is made, and a load brings
  // back the saved length. A save made with 3 rows still has 3 flags after the table grows to 5,
  // so an index from the table must be checked against the array.
  static constexpr auto kMembers = std::make_tuple(
      Field("buyAdsFree", &T::buyAdsFree), Field("buyAdministrator", &T::buyAdministrator),
      Field("buyDirector", &T::buyDirector), Field("gift", &T::gift), Field("jewel_Frist", &T::jewel_Frist),
      Field("DoubleIncomeTime", &T::DoubleIncomeTime), Field("DoubleIncome_Count", &T::DoubleIncome_Count),
      Field("DoubleIncome_DownTime", &T::DoubleIncome_DownTime), Field("isReceive", &T::isReceive),
      Field("maxTime", &T::maxTime));
};

template <>
struct engine::nrbf::Schema<Tovik::LotterySave> {
  using T = Tovik::LotterySave;
  static constexpr std::string_view kName = "Tovik.LotterySave";
  // StoreDataSave has an isReceive too. A name needs to be unique only within its record, because
  // the pointer is taken from T, the record of this specialisation.
  static constexpr auto kMembers =
      std::make_tuple(Field("LotteryCount", &T::LotteryCount), Field("LotteryTime", &T::LotteryTime),
                      Field("isReceive", &T::isReceive), Field("LotteryHasRewardList", &T::LotteryHasRewardList));
};

template <>
struct engine::nrbf::Schema<Tovik::FountainSave> {
  using T = Tovik::FountainSave;
  static constexpr std::string_view kName = "Tovik.FountainSave";
  static constexpr auto kMembers =
      std::make_tuple(Field("roomState", &T::roomState), Field("level", &T::level),
                      Field("LastFountainTime", &T::LastFountainTime), Field("capaityJewel", &T::capaityJewel));
};

template <>
struct engine::nrbf::Schema<Tovik::TechSkillSave> {
  using T = Tovik::TechSkillSave;
  static constexpr std::string_view kName = "Tovik.TechSkillSave";
  // A single member still goes through make_tuple, so that kMembers is a tuple here as in the
  // other schemas. The dictionary stays wrapped in its own class because the file has that class
  // between PlayerData and the entries.
  static constexpr auto kMembers = std::make_tuple(Field("skillList", &T::skillList));
};

template <>
struct engine::nrbf::Schema<Tovik::CardData> {
  using T = Tovik::CardData;
  static constexpr std::string_view kName = "Tovik.CardData";
  // PlayerData keys its cards by an int32, and the record carries an ID as well. value1 to value4
  // are saved results, taken from the PictorialBook row when the card was made, so a later change
  // to that table does not alter the values a loaded card brings.
  static constexpr auto kMembers =
      std::make_tuple(Field("ID", &T::ID), Field("Exp", &T::Exp), Field("Lv", &T::Lv), Field("star", &T::star),
                      Field("starLv", &T::starLv), Field("fashionValue", &T::fashionValue), Field("value1", &T::value1),
                      Field("value2", &T::value2), Field("value3", &T::value3), Field("value4", &T::value4));
};

template <>
struct engine::nrbf::Schema<Tovik::RobotData> {
  using T = Tovik::RobotData;
  static constexpr std::string_view kName = "Tovik.RobotData";
  static constexpr auto kMembers =
      std::make_tuple(Field("TowerLayer", &T::TowerLayer), Field("name", &T::name), Field("value1", &T::value1),
                      Field("value2", &T::value2), Field("value3", &T::value3), Field("value4", &T::value4),
                      Field("avatarID", &T::avatarID));
};

template <>
struct engine::nrbf::Schema<Tovik::FakeAobot> {
  using T = Tovik::FakeAobot;
  static constexpr std::string_view kName = "Tovik.FakeAobot";
  // Differs from RobotData only in the first member, score in place of TowerLayer. The two remain
  // separate classes in the file, and PlayerData holds these in an array but the RobotData records
  // in a list.
  static constexpr auto kMembers = std::make_tuple(
      Field("score", &T::score), Field("name", &T::name), Field("value1", &T::value1), Field("value2", &T::value2),
      Field("value3", &T::value3), Field("value4", &T::value4), Field("avatarID", &T::avatarID));
};

template <>
struct engine::nrbf::Schema<Tovik::ArenaSave> {
  using T = Tovik::ArenaSave;
  static constexpr std::string_view kName = "Tovik.ArenaSave";
  // RenovateRobotTime and RenovateTime have the same type, so the compiler cannot notice if their
  // pointers are exchanged; each would then load the other's time. The same care applies wherever
  // neighbours share a type.
  static constexpr auto kMembers = std::make_tuple(
      Field("RenovateRobotTime", &T::RenovateRobotTime), Field("arenaScore", &T::arenaScore),
      Field("scorStage", &T::scorStage), Field("avatarID", &T::avatarID), Field("unlockAvatarID", &T::unlockAvatarID),
      Field("ranking", &T::ranking), Field("challengesNum", &T::challengesNum), Field("RenovateNum", &T::RenovateNum),
      Field("RenovateTime", &T::RenovateTime), Field("arenaName", &T::arenaName));
};

template <>
struct engine::nrbf::Schema<Tovik::ArenaTowerSave> {
  using T = Tovik::ArenaTowerSave;
  static constexpr std::string_view kName = "Tovik.ArenaTowerSave";
  // Not a copy of ArenaSave's table: TowerLayer comes first, and arenaScore, scorStage and
  // RenovateNum do not exist here.
  static constexpr auto kMembers =
      std::make_tuple(Field("TowerLayer", &T::TowerLayer), Field("RenovateRobotTime", &T::RenovateRobotTime),
                      Field("avatarID", &T::avatarID), Field("unlockAvatarID", &T::unlockAvatarID),
                      Field("ranking", &T::ranking), Field("challengesNum", &T::challengesNum),
                      Field("RenovateTime", &T::RenovateTime), Field("arenaName", &T::arenaName));
};

template <>
struct engine::nrbf::Schema<Tovik::WorkerSave> {
  using T = Tovik::WorkerSave;
  static constexpr std::string_view kName = "Tovik.WorkerSave";
  // Reached through the worker reference of ClassRoomSave, which is null in a default-made room
  // until something sets it.
  static constexpr auto kMembers = std::make_tuple(Field("id", &T::id), Field("lv", &T::lv));
};

template <>
struct engine::nrbf::Schema<Tovik::ClassRoomSave> {
  using T = Tovik::ClassRoomSave;
  static constexpr std::string_view kName = "Tovik.ClassRoomSave";
  // worker is a reference to a record of its own, and skillId and upTimeAddStar are arrays; these
  // three can be null after a load, unlike the numbers beside them. upRoomGold and UpTimeGold
  // differ in the case of their first letter, and the strings have to keep that.
  static constexpr auto kMembers = std::make_tuple(
      Field("id", &T::id), Field("roomLevel", &T::roomLevel), Field("worker", &T::worker),
      Field("upRoomGold", &T::upRoomGold), Field("curRoomEarning", &T::curRoomEarning),
      Field("TimeLevel", &T::TimeLevel), Field("curTime", &T::curTime), Field("maxTimeLev", &T::maxTimeLev),
      Field("UpTimeGold", &T::UpTimeGold), Field("skillId", &T::skillId), Field("upTimeAddStar", &T::upTimeAddStar),
      Field("CurSitCount", &T::CurSitCount), Field("successRate", &T::successRate), Field("succNum", &T::succNum));
};

template <>
struct engine::nrbf::Schema<Tovik::LiveRoomSave> {
  using T = Tovik::LiveRoomSave;
  static constexpr std::string_view kName = "Tovik.LiveRoomSave";
  // Level is an array here, where ClassRoomSave has the single number roomLevel. The price is
  // upTimeGold with a small u, while the class room and photo studio records write UpTimeGold.
  static constexpr auto kMembers =
      std::make_tuple(Field("id", &T::id), Field("Level", &T::Level), Field("curTime", &T::curTime),
                      Field("curEarning", &T::curEarning), Field("upTimeGold", &T::upTimeGold));
};

template <>
struct engine::nrbf::Schema<Tovik::PhotoStudioSave> {
  using T = Tovik::PhotoStudioSave;
  static constexpr std::string_view kName = "Tovik.PhotoStudioSave";
  // Has the members of ClassRoomSave in the same relative order, without worker, maxTimeLev,
  // skillId, upTimeAddStar and succNum. A member added to one record is not added to the other.
  static constexpr auto kMembers =
      std::make_tuple(Field("id", &T::id), Field("roomLevel", &T::roomLevel), Field("upRoomGold", &T::upRoomGold),
                      Field("curRoomEarning", &T::curRoomEarning), Field("TimeLevel", &T::TimeLevel),
                      Field("curTime", &T::curTime), Field("UpTimeGold", &T::UpTimeGold),
                      Field("CurSitCount", &T::CurSitCount), Field("successRate", &T::successRate));
};

template <>
struct engine::nrbf::Schema<Tovik::ToiletSave> {
  using T = Tovik::ToiletSave;
  static constexpr std::string_view kName = "Tovik.ToiletSave";
  // moodValue is this record's own number; ChapterData has a separate member of the same name, and
  // the two are stored independently.
  static constexpr auto kMembers =
      std::make_tuple(Field("id", &T::id), Field("Level", &T::Level), Field("curTime", &T::curTime),
                      Field("moodValue", &T::moodValue), Field("curRoomEarning", &T::curRoomEarning));
};

template <>
struct engine::nrbf::Schema<Tovik::TStageSave> {
  using T = Tovik::TStageSave;
  static constexpr std::string_view kName = "Tovik.TStageSave";
  // succRate is an int32, while the successRate of ClassRoomSave and PhotoStudioSave is a float.
  // The member pointer carries the C++ type into the table, so changing a member's type in
  // SaveRecords.hpp changes this schema without an edit here.
  static constexpr auto kMembers =
      std::make_tuple(Field("id", &T::id), Field("roomLevel", &T::roomLevel), Field("curIncome", &T::curIncome),
                      Field("timeLv", &T::timeLv), Field("curTime", &T::curTime), Field("VipNumLv", &T::VipNumLv),
                      Field("succRate", &T::succRate));
};

template <>
struct engine::nrbf::Schema<Tovik::VendingMachineSave> {
  using T = Tovik::VendingMachineSave;
  static constexpr std::string_view kName = "Tovik.VendingMachineSave";
  // ShopIncome is the sum that ComputeShopIncome builds from Level, stored next to its source.
  // After a load it is the saved sum until that method runs again; ShopSavedIncome is a separate
  // amount.
  static constexpr auto kMembers =
      std::make_tuple(Field("ShopIncome", &T::ShopIncome), Field("Level", &T::Level), Field("isUnlock", &T::isUnlock),
                      Field("incomeDownTime", &T::incomeDownTime), Field("ShopSavedIncome", &T::ShopSavedIncome));
};

template <>
struct engine::nrbf::Schema<Tovik::CashCheckSave> {
  using T = Tovik::CashCheckSave;
  static constexpr std::string_view kName = "Tovik.CashCheckSave";
  // time, curRoomEarning and UpNeedGold follow from lv through CheckUpInfo, yet they are saved
  // too. Code that changes lv has to call CheckUpInfo before the next save, or the file keeps
  // values of the old level.
  static constexpr auto kMembers =
      std::make_tuple(Field("id", &T::id), Field("index", &T::index), Field("time", &T::time), Field("lv", &T::lv),
                      Field("curRoomEarning", &T::curRoomEarning), Field("UpNeedGold", &T::UpNeedGold));
};

template <>
struct engine::nrbf::Schema<Tovik::PromoteSave> {
  using T = Tovik::PromoteSave;
  static constexpr std::string_view kName = "Tovik.PromoteSave";
  // Three levels are stored, lv, timelv and peoplelv, together with the time, exp and revenue that
  // CheckUpInfo derives from them. A load restores the derived values as they were saved and does
  // not recompute them.
  static constexpr auto kMembers =
      std::make_tuple(Field("id", &T::id), Field("time", &T::time), Field("lv", &T::lv), Field("timelv", &T::timelv),
                      Field("peoplelv", &T::peoplelv), Field("exp", &T::exp), Field("revenue", &T::revenue));
};

template <>
struct engine::nrbf::Schema<Tovik::ParkingSave> {
  using T = Tovik::ParkingSave;
  static constexpr std::string_view kName = "Tovik.ParkingSave";
  // The reader has to make this record with the default constructor. The one that takes an int
  // also adds stars to the current chapter, so using it on a load would add them again each time.
  static constexpr auto kMembers = std::make_tuple(
      Field("Lv1F", &T::Lv1F), Field("parkingSpacNum_1F", &T::parkingSpacNum_1F),
      Field("parkingSpacNum_2F", &T::parkingSpacNum_2F), Field("adsLv", &T::adsLv), Field("ganZiCD", &T::ganZiCD));
};

template <>
struct engine::nrbf::Schema<Tovik::OfflineRevenueSave> {
  using T = Tovik::OfflineRevenueSave;
  static constexpr std::string_view kName = "Tovik.OfflineRevenueSave";
  // A default-made record is not stamped with the clock, so the loaded time is the one saved.
  // Stamping it during the read would lose the moment from which offline time is counted.
  static constexpr auto kMembers = std::make_tuple(Field("LastOfflineTime", &T::LastOfflineTime));
};

template <>
struct engine::nrbf::Schema<Tovik::SpecialEventSave> {
  using T = Tovik::SpecialEventSave;
  static constexpr std::string_view kName = "Tovik.SpecialEventSave";
  // frist is an array of flags here but a single bool in TouchAdSave. The array can be null or of
  // another length after a load, so check it before indexing.
  static constexpr auto kMembers = std::make_tuple(
      Field("eventState", &T::eventState), Field("eventType", &T::eventType), Field("eventIndex", &T::eventIndex),
      Field("DisposeDownTime", &T::DisposeDownTime), Field("waitDisposeTime", &T::waitDisposeTime),
      Field("startDownTime", &T::startDownTime), Field("RewardRand", &T::RewardRand), Field("frist", &T::frist));
};

template <>
struct engine::nrbf::Schema<Tovik::TouchAdSave> {
  using T = Tovik::TouchAdSave;
  static constexpr std::string_view kName = "Tovik.TouchAdSave";
  // RevenuePerMin is an int64 and RevenuePer a BigInteger: two members with similar names, and
  // neither replaces the other in the file. frist and frist_use are likewise two separate flags.
  static constexpr auto kMembers = std::make_tuple(
      Field("touchAdType", &T::touchAdType), Field("touchAdState", &T::touchAdState),
      Field("surplusConsumersCount", &T::surplusConsumersCount), Field("upSpeedDownTime", &T::upSpeedDownTime),
      Field("OverDownTime", &T::OverDownTime), Field("StartTime", &T::StartTime), Field("OverTime", &T::OverTime),
      Field("RevenuePerMin", &T::RevenuePerMin), Field("RevenuePer", &T::RevenuePer), Field("isPause", &T::isPause),
      Field("AddRevenue_f", &T::AddRevenue_f), Field("frist", &T::frist), Field("frist_use", &T::frist_use));
};

template <>
struct engine::nrbf::Schema<Tovik::SceneMonsterEvent> {
  using T = Tovik::SceneMonsterEvent;
  static constexpr std::string_view kName = "Tovik.SceneMonsterEvent";
  // Reward and Reward_new are both stored, the first as an int64 and the second as a BigInteger,
  // which can hold amounts beyond the int64 range. Dropping either entry would change the class
  // layout that the file describes.
  static constexpr auto kMembers = std::make_tuple(
      Field("eventState", &T::eventState), Field("monsterID", &T::monsterID), Field("RewardType", &T::RewardType),
      Field("Reward", &T::Reward), Field("Reward_new", &T::Reward_new), Field("posIndex", &T::posIndex),
      Field("cambatCapacity", &T::cambatCapacity), Field("isDeath", &T::isDeath), Field("isShow", &T::isShow),
      Field("count", &T::count), Field("isFirst", &T::isFirst), Field("over", &T::over),
      Field("startDownTime", &T::startDownTime));
};

template <>
struct engine::nrbf::Schema<Tovik::EvaluationSave> {
  using T = Tovik::EvaluationSave;
  static constexpr std::string_view kName = "Tovik.EvaluationSave";
  // goodReview sits between roleId and roomId in the file, although the four-argument constructor
  // has no parameter for it. The order here follows the members, not that constructor.
  static constexpr auto kMembers =
      std::make_tuple(Field("id", &T::id), Field("ContentIndex", &T::ContentIndex), Field("roleId", &T::roleId),
                      Field("goodReview", &T::goodReview), Field("roomId", &T::roomId));
};

template <>
struct engine::nrbf::Schema<Tovik::CustomerFlowSave> {
  using T = Tovik::CustomerFlowSave;
  static constexpr std::string_view kName = "Tovik.CustomerFlowSave";
  // A new record starts with lv 1 and curAddSpeedId -1, but a default-made one has 0 in both. If a
  // file lacks curAddSpeedId, the loaded value is therefore 0 and not -1.
  static constexpr auto kMembers =
      std::make_tuple(Field("lv", &T::lv), Field("curAddSpeedId", &T::curAddSpeedId), Field("downTime", &T::downTime));
};

template <>
struct engine::nrbf::Schema<Tovik::TaskDataSave> {
  using T = Tovik::TaskDataSave;
  static constexpr std::string_view kName = "Tovik.TaskDataSave";
  // completionNum is a BigInteger, so a task's progress can pass the int32 range that id,
  // taskTypeId and state are limited to.
  static constexpr auto kMembers =
      std::make_tuple(Field("id", &T::id), Field("taskTypeId", &T::taskTypeId), Field("state", &T::state),
                      Field("completionNum", &T::completionNum), Field("taskTime", &T::taskTime));
};

template <>
struct engine::nrbf::Schema<Tovik::ChapterData> {
  using T = Tovik::ChapterData;
  static constexpr std::string_view kName = "Tovik.ChapterData";
  // Inside T, VendingMachineSave names the member and not the record type, which is why its
  // declaration has to spell the type as ::Tovik::VendingMachineSave. T_StageSave is the member
  // name, while its class is called TStageSave. The records below a chapter are held by reference,
  // directly or in a container, so a loaded chapter can have any of them null.
  static constexpr auto kMembers = std::make_tuple(
      Field("mallStar", &T::mallStar), Field("eventRend_Star", &T::eventRend_Star), Field("gold", &T::gold),
      Field("moodValue", &T::moodValue), Field("classRoomSave", &T::classRoomSave),
      Field("T_StageSave", &T::T_StageSave), Field("LiveRoomSaveList", &T::LiveRoomSaveList),
      Field("photoStudioSave", &T::photoStudioSave), Field("unlockBackup", &T::unlockBackup),
      Field("toiletSave", &T::toiletSave), Field("VendingMachineSave", &T::VendingMachineSave),
      Field("OfflineSave", &T::OfflineSave), Field("LastWishTime", &T::LastWishTime),
      Field("specialEventSave", &T::specialEventSave), Field("touchAdSave", &T::touchAdSave),
      Field("parkingSave", &T::parkingSave), Field("EvaluationSaveList", &T::EvaluationSaveList),
      Field("CustomerFlowLv", &T::CustomerFlowLv), Field("taskSave", &T::taskSave), Field("VIP_Num", &T::VIP_Num),
      Field("VIP_lv", &T::VIP_lv), Field("CashCheckSaveList", &T::CashCheckSaveList),
      Field("PromoteSaveList", &T::PromoteSaveList), Field("monsterEventList", &T::monsterEventList));
};

template <>
struct engine::nrbf::Schema<Tovik::PlayerData> {
  using T = Tovik::PlayerData;
  static constexpr std::string_view kName = "Tovik.PlayerData";
  // The root of the walk: a record type is saved only if it can be reached from one of these
  // members. A new record needs its own schema above and an entry here or in a record already
  // reached. curChapter is a key into chapterData, and the two are stored apart, so a loaded
  // curChapter may have no entry; look it up before use.
  static constexpr auto kMembers = std::make_tuple(
      Field("moduleRequest", &T::moduleRequest), Field("playerGameLanguageID", &T::playerGameLanguageID),
      Field("curChapter", &T::curChapter), Field("chapterData", &T::chapterData), Field("IsReview", &T::IsReview),
      Field("Jewel", &T::Jewel), Field("fountainSave", &T::fountainSave), Field("lotterySave", &T::lotterySave),
      Field("techSkillSave", &T::techSkillSave), Field("DialogueDisplay", &T::DialogueDisplay),
      Field("GoogleEvaluate", &T::GoogleEvaluate), Field("PenQuanDataTime", &T::PenQuanDataTime),
      Field("DailyGiftPack", &T::DailyGiftPack), Field("DailyGiftPack_adsNum", &T::DailyGiftPack_adsNum),
      Field("gameSettingSave", &T::gameSettingSave), Field("storeDataSave", &T::storeDataSave),
      Field("gameGuideRate", &T::gameGuideRate), Field("CurGameGuide", &T::CurGameGuide),
      Field("playAdsNum", &T::playAdsNum), Field("playGameDay", &T::playGameDay),
      Field("playGameTime", &T::playGameTime), Field("CardDataDic", &T::CardDataDic),
      Field("fashionFruit", &T::fashionFruit), Field("RobotDataList", &T::RobotDataList),
      Field("arenaSave", &T::arenaSave), Field("arenaTowerSave", &T::arenaTowerSave),
      Field("fakeAobotList", &T::fakeAobotList), Field("rankingAwardTime", &T::rankingAwardTime),
      Field("arenaCurLevel", &T::arenaCurLevel), Field("eventRend_arena", &T::eventRend_arena),
      Field("playerInappReviewData", &T::playerInappReviewData));
};

// The save's reader and writer are the largest templates of the game: they are
// compiled once, in SaveSchema.cpp, not in every file that reads or writes a save.
extern template std::vector<uint8_t> engine::nrbf::Serialize<Tovik::PlayerData>(const Tovik::PlayerData&);
// An extern template stops other files from instantiating the function and leaves the linker to
// find it, so SaveSchema.cpp must be part of the build. This covers PlayerData alone; serialising
// another record as the root would compile its templates where they are used.
extern template void engine::nrbf::SerializeInto<Tovik::PlayerData>(engine::nrbf::StreamWriter&,
                                                                    const Tovik::PlayerData&);
// The reader's instantiation is in SaveSchema.Read.cpp, apart from the two writer functions. The
// signature has to match the one there, and these declarations stay below the schemas because a
// specialisation must be declared before anything instantiates it.
extern template engine::nrbf::ReadResult<Tovik::PlayerData> engine::nrbf::Deserialize<Tovik::PlayerData>(
    std::span<const uint8_t>, const engine::nrbf::Limits&);
