// Every generated family against the table list and the column lists of the
// game's design, written out here once more by hand: a typo in a declaration
// (a column name, its place, its kind, a key or a deviation) fails this test.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "tables/TableRegistry.hpp"

using Tovik::tables::ColumnInfo;
using Tovik::tables::ColumnKind;

namespace {

// One entry of the hand-written design. EveryFamilyMatchesTheDesign looks up the generated family
// by name and compares the other five members with it. The texts are string literals, so an entry
// owns no memory.
struct ExpectedTable {
  const char* name;
  // A family with this flag counts as two assets in TotalsOfTheTableList, any other as one.
  bool perChapter;
  const char* key;  // "" for a table without a key column
  // In the list below this is set only for tables that also have a key column. Eleven entries set
  // it, the number TotalsOfTheTableList expects.
  bool sameId;
  // The words must stand in the order the test appends them: no-plain-data, chapter-classes,
  // index-loop, getter-lacks-list=. Language has two of them and is written "no-plain-data
  // index-loop"; the other way round the comparison would fail. An empty text means none of the
  // four applies.
  const char* deviations;  // space-separated, as in the declarations
  // The whole text is compared at once, so the order of the columns counts as much as their names.
  // The kind words are the ones KindText returns, with exactly one space between entries, as
  // ColumnsText writes them.
  const char* columns;     // "name:kind ...", in file order
};

// Names are compared letter for letter, so the spelling here must follow the declarations, odd
// forms included: the key of PhotoStudioSit is "iD" while many other tables use "ID". Long column
// lists are split into adjacent literals, which the compiler joins without a separator, so each
// piece but the last ends in a space; without it "FeeUp:big" and "MaxFeeLv:int" would merge into
// one word. The order of the entries is free, since families are found by name. A new table needs
// an entry here and new numbers in TotalsOfTheTableList.
const ExpectedTable kExpected[] = {
    {"AdcancerUpMsg", true, "id", false, "",
     "id:int FeeUpCoudGold:big FeeUpAddGold:big FeeUpAddFactor:float BaseFee:big FeeUp:big "
     "MaxFeeLv:int BaseExp:int ExpUpRote:int addRate:int TimeUpBaseCoudGold:big TimeUpAddGold:big "
     "TimeUpAddFactor:float BaseTime:float TimeReduse:float MaxTimeLv:int"},
    {"Advancer", true, "ID", false, "",
     "ID:int CanAdvancerMagcian:int[] maxPeople:int UpClerkCountCoudGold:big[] succProb:float "
     "UpTenLevelAddStar:int unlockStar:int unlockGold:big addStar:int sitChangeLv:int[] "
     "upNumAddStar:int"},
    {"Arena", true, "ID", false, "",
     "ID:int beizhu:string name:int[] icon:string minRanking:int maxRanking:int floor:int "
     "RobotFloat:int weight:int DailyChange:int BonusPeriod:int[]"},
    {"ArenaTower", false, "TowerID", false, "chapter-classes",
     "TowerID:int NeedCombat:int RewardCoin:float RewardDiamonds:int"},
    {"CafeRoomBasic", false, "ShopRoomID", false, "",
     "ShopRoomID:int ShopNameID:int[] RoomIntro:int[] Beizhu:string RequireLv:int CostGold:big "
     "MaxTimeLv:int BasicTuition:big BasicCost:big UnlockRoomAddStart:int StageUpAddStart:int "
     "UnlockSitAddStart:int UpTimeAdStar:int prommoteID:int[] UnLockSkillLv:int[] skillID:int[] "
     "ChairChangeLv:int[] abName:string chairAbName:string icon:string TeacherID:int"},
    {"CafeRoomSit", false, "ShopRoomID", false, "", "ShopRoomID:int MaxSitCount:int UnlockCost:big[]"},
    {"CafeRoomSkill", false, "ID", false, "",
     "ID:int classRoomId:int name:int[] dec:int[] icon:string successRateRoleID:int successRate:float "
     "RoomIncome:float unlockJewel:int"},
    {"CafeRoomStage", false, "ShopID", true, "",
     "ShopID:int ShopName:string Stage:int StageNameID:int[] StageDescID:int[] TextureName:string "
     "IncreaseCost:big ProteShopCost:big IncreaseTuition:big PromoteTuition:big StudySucRate:int "
     "StageNeedStar:int"},
    {"CafeRoomTime", false, "ShopRoomID", true, "",
     "ShopRoomID:int BasicStudyCost:big Increase:big IncreaseRate:float StudyTime:float "
     "ReduceTime:float LimitTime:float"},
    {"CardLevel", false, "CardId", true, "",
     "CardId:int level:int UpgradeExp:int UpStarNeedGold1:big UpStarNeedGold2:big AttackMagic:int "
     "DefenseMagic:int TreatmentMagic:int BlessingMagic:int AttackFac:float DefenseFac:float "
     "TreatmentFacr:float BlessingFac:float"},
    {"CashCheckBasic", false, "CashCheckID", false, "",
     "CashCheckID:int CashCheckNaeID:int[] DescID:int[] MaxLev:int LimitTime:float unlockStar:int "
     "UpStar:int CashCheckCategorynaeID:int[]"},
    {"CashCheckUpgrade", false, "ID", true, "",
     "ID:int index:int BasicCost:big Increase:big IncreaseRate:float ServerTime:float ReduceTime:float "
     "UnLockCost1:big UnlockNeedStar1:int Stage1NeedStar:int Stage2NeedStar:int Stage3NeedStar:int "
     "UpBaseGold:big UpRate:big UpRate2:float"},
    {"ChapterMap", false, "ID", false, "",
     "ID:int MapNae:int[] Desc:int[] VIPcount:int CoudStar:int mapIcon:string mapJumpSceneBg:string "
     "MaxStarLev:int InitGold:big InitSchoolStar:int wisdomTip:int[] peopleNae:int[] "
     "AchievementNae:int[]"},
    {"ChooseAvatar", false, "ID", false, "",
     "ID:int Nae:int[] Desc:int[] AcquiescentIcon:int WizardId:int Teacher:int[] Monster:int[] "
     "IconNae:string"},
    {"ClassRoomBasic", true, "ShopRoomID", false, "",
     "ShopRoomID:int ShopNameID:int[] RoomIntro:int[] Beizhu:string RequireLv:int CostGold:big "
     "MaxTimeLv:int BasicTuition:big BasicCost:big UnlockRoomAddStart:int StageUpAddStart:int "
     "UnlockSitAddStart:int UpTimeAdStar:int prommoteID:int[] UnLockSkillLv:int[] skillID:int[] "
     "ChairChangeLv:int[] abName:string chairAbName:string icon:string TeacherID:int"},
    {"ClassRoomSit", true, "ShopRoomID", false, "", "ShopRoomID:int MaxSitCount:int UnlockCost:big[]"},
    {"ClassRoomStage", true, "ShopID", true, "",
     "ShopID:int ShopName:string Stage:int StageNameID:int[] StageDescID:int[] TextureName:string "
     "IncreaseCost:big ProteShopCost:big IncreaseTuition:big PromoteTuition:big StudySucRate:int "
     "StageNeedStar:int"},
    {"ClassRoomTime", true, "ShopRoomID", false, "",
     "ShopRoomID:int BasicStudyCost:big Increase:big IncreaseRate:float StudyTime:float "
     "ReduceTime:float LimitTime:float"},
    {"CurrentMoney", false, "ID", false, "", "ID:int bz:string icon:string"},
    {"Customer", true, "ID", false, "", "ID:int bz:string icon:string abName:string"},
    {"CustomerFlow", true, "", false, "", "level:int Attribute:int upNeedGold:big"},
    {"CustomerFlowAds", true, "", false, "", "adsBtn:int time:int Effect:int goldORjewel:int goldNum:int"},
    {"DailyDivination", false, "ID", false, "index-loop",
     "ID:int Name:int[] AwardTypeName:int[] buffIcon:string Icon:string Desc:int[] Levl:int weight:int "
     "buffType:int buffProp:float buffTime:float"},
    {"EvaluationSystem", true, "ID", false, "",
     "ID:int Probability:int Content1:int[] Content2:int[] Content3:int[] RelevantEmoj:int"},
    {"EventType2", true, "ID", false, "", "ID:int Icon:string Reward:float[] settlementTime:int"},
    {"Fountain", true, "levID", false, "",
     "levID:int ProducingWather:int MaxCapaity:int UpMoneyType:int UpgradeJewer:int needStar:int"},
    {"FruitLevelData", true, "ID", true, "", "ID:int level:int UpNeedWater:int UnlockNeedID:int SkillEffect:float"},
    {"GuideMsg", false, "ID", false, "", "ID:int Bz:string Dec:int[] role:int[]"},
    {"Language", true, "", false, "no-plain-data index-loop",
     "Index:int CN:string BeiZhu:string EN:string CNT:string DE:string FR:string PT:string ES:string "
     "JP:string KR:string Thai:string ID:string Vi:string MS:string RU:string Itl:string IND:string"},
    {"LanguageConfig", false, "ID", false, "", "ID:int Notice:string LoadName:string CountryName:string Order:int"},
    {"LiveRoom_DressConfig", true, "PropId", false, "no-plain-data",
     "PropId:int MaxLevel:int UnlockCost:big UnlockNeedStar:int"},
    {"LiveRoom_DressItem", true, "LiveRoomDressItemID", true, "no-plain-data",
     "LiveRoomDressItemID:int DressItemIcon:string PropNae:int[] PropDesc:int[] PropLv:int "
     "GoldCost:big GoldIncome:big UpgradeNeedStar:int upstar:int"},
    {"LiveRoomBase", true, "LiveRoomID", false, "no-plain-data",
     "LiveRoomID:int name:int[] abName:string chairAbName:string MaxSeatCount:int MaxSleepTime:int "
     "changeSitTimelv:int[] Preconditio:int BuildGold:big UpTimeAddStar:int UnlockAddStar:int "
     "UnlockFoodAddStar:int UnlockSitAddStar:int BasicTuition:big PropsId:int[] "
     "AddCashCheckRevenue:int"},
    {"LiveRoomSeat", true, "LiveRoomID", false, "no-plain-data",
     "LiveRoomID:int UnlockSeatCost:big[] UnlockSeatStar:big[]"},
    {"LiveRoomServerTime", true, "LiveRoomID", false, "no-plain-data",
     "LiveRoomID:int BasicCost:big Increase:big IncreaseRate:float ServerTime1:float ReduceTime1:float"},
    {"Lottery", true, "ID", false, "", "ID:int rewardPropor:int rewardType:int rewardNum:int icon:string"},
    {"LotteryGem", true, "GemID", false, "", "GemID:int GemNum:int Gempor:int GemLev:int"},
    {"Monster1", true, "ID", false, "",
     "ID:int NeedCombatLowe:int UpFloating:int DownFloating:int RewardGold:int RewardCount:float "
     "addRevenue:float"},
    {"Monster2", true, "ID", false, "",
     "ID:int NeedCombatLowe:int UpFloating:int DownFloating:int RewardGold:int RewardCount:float "
     "addRevenue:float"},
    {"Monster3", true, "ID", false, "",
     "ID:int NeedCombatLowe:int UpFloating:int DownFloating:int RewardGold:int RewardCount:float "
     "addRevenue:float"},
    {"Monster4", true, "ID", false, "",
     "ID:int NeedCombatLowe:int UpFloating:int DownFloating:int RewardGold:int RewardCount:float "
     "addRevenue:float"},
    {"Monster5", true, "ID", false, "",
     "ID:int NeedCombatLowe:int UpFloating:int DownFloating:int RewardGold:int RewardCount:float "
     "addRevenue:float"},
    {"Monster6", true, "ID", false, "",
     "ID:int NeedCombatLowe:int UpFloating:int DownFloating:int RewardGold:int RewardCount:float "
     "addRevenue:float"},
    {"ParkingLot1F", true, "", false, "", "lv:int num1:int num2:int price:big star:int"},
    {"ParkingLot2F", true, "", false, "", "lv:int CD:float price:big star:int"},
    {"PhotoStudio", true, "PhotoStudioID", false, "",
     "PhotoStudioID:int ShopNameID:int[] RoomIntro:int[] Beizhu:string RequireLv:int CostGold:big "
     "BasicTuition:big BasicCost:big UnlockRoomAddStart:int StageUpAddStart:int UnlockSitAddStart:int "
     "abName:string chairAbName:string"},
    {"PhotoStudioSit", true, "iD", false, "", "iD:int UnlockSeatCost:big[]"},
    {"PhotoStudioStage", true, "ShopID", true, "",
     "ShopID:int ShopName:string Stage:int StageNameID:int[] StageDescID:int[] TextureName:string "
     "IncreaseCost:big ProteShopCost:big IncreaseTuition:big PromoteTuition:big StudySucRate:int "
     "StageNeedStar:int"},
    {"PhotoStudioTime", true, "ID", false, "",
     "ID:int BasicStudyCost:big Increase:big IncreaseRate:float StudyTime:float ReduceTime:float "
     "LimitTime:float maxTimeLev:int"},
    {"PictorialBook", false, "ID", false, "",
     "ID:int Name:int[] BeiZhu:string abName:string maxStarLev:int maxLev:int promoteDesc:int[] "
     "DescID:int[] AttackMagic:float DefenseMagic:float TreatmentMagic:float BlessingMagic:float "
     "BigIcon:string BigEnIcon:string smallIcon:string BigEnIconBG:string smallIconBG:string "
     "spineABName:string spineName:string"},
    {"Ranking", true, "ID", false, "", "ID:int RankingRange:int[] award:int[]"},
    {"RankName", true, "id", false, "",
     "id:int ChineseName:string EnglishName:string PlayerRandNameCN:string PlayerRandNameEN:string "
     "areaRandName:string"},
    {"RoomSkill", true, "ID", false, "",
     "ID:int classRoomId:int name:int[] dec:int[] icon:string successRateRoleID:int successRate:float "
     "RoomIncome:float unlockJewel:int"},
    {"SceneEvent", true, "ID", false, "",
     "ID:int BeiZhu:string name:int[] Icon:string DescID:int[] TouchEventCD:float"},
    {"SpecialEvent", true, "ID", false, "", "ID:int MaintainTime:int icon:string"},
    {"StoreAdmin", false, "Id", false, "", "Id:int Time:int[] IncomePro:float[]"},
    {"StoreGiftBag", false, "Id", false, "", "Id:int Beizhu:string Jewel:int Gold:float fruit:int LimitedTime:int"},
    {"StoreGold", false, "Id", false, "", "Id:int Golde:int Price1:int fruit:int Price2:float"},
    {"StoreJewel", false, "Id", false, "", "Id:int Jewel:int Price:float GiveJewel:int"},
    {"StoreSDKID", false, "", false, "", "bz:string idstr:string idstrIOS:string pisces:string Subscription:int"},
    {"Task", true, "TaskID", false, "",
     "TaskID:int Beizhu:string RewardGold:int RewarDiamond:int TypeID:int ConditionId:int[] "
     "ConditionNum:int[]"},
    {"TaskType", true, "id", false, "", "id:int bz1:string bz2:string dec:int[]"},
    {"TechTreeFruit", true, "ID", false, "",
     "ID:int Name:int[] BeiZhu:string EffectDesc:int[] Icon:string Effect:int MaxLevel:int "
     "UnlockNeedID:int UnlockNeedWater:int"},
    {"ToiletsBasic", true, "ID", false, "",
     "ID:int NameID:int[] RoomIntro:int[] abName:string RequireLv:int CostGold:big icon:string "
     "UnlockRoomAddStart:int UnlockSitAddStart:int UnlockProbAddStart:int moodValue:int earning:big "
     "baseTime:float upLessenTime:float timeMaxLv:int changeSitTimelv:int[] probMaxLv:int "
     "MaxSitCount:int UnlockCost:big[]"},
    {"ToiletsUp", true, "id", true, "",
     "id:int lv:int UpNeedGold:big unlockGold:big moodvalue:int price:big icon:string PropNae:int[] "
     "PropDesc:int[] UpProbAddStart:int"},
    {"TouchAd", true, "ID", false, "getter-lacks-list=Desc",
     "ID:int bz:string Name:int[] Desc:int[] RewardDesc:int[] EventKeepTime:float Icon:string "
     "TouchEventProb1:float TouchEventProb2:float RweardNumCoe:float[] TouchEventCD:float "
     "FirstCD:float ExtraGoldRevenue:float"},
    {"TStageBasic", true, "ID", false, "",
     "ID:int NameID:int[] RoomIntro:int[] RequireLv:int CostGold:big UnlockRoomAddStart:int "
     "abName:string"},
    {"TStageUp", true, "", false, "",
     "incomebase:big incomeUp:big maxIncomeLv:int UpIncomeGold:big addIncomeGold:big timebase:float "
     "timeUp:float maxTimeLv:int UpTimeGoldBase:big addTimeGold:big SuccessRate:int upSuccessRate:int "
     "maxSuccRate:int UpSuccRateGold:big addSuccRateGold:big addSuccRateStar:int[]"},
    {"VendingMachine", true, "ID", false, "",
     "ID:int ShopName:int[] BeiZhu:string Desc:int[] ShopIcin:string BuildNeedAStar:int "
     "UpgradeNeedJewel:int UnlockPropAddStar:int UpAddStar:int"},
    {"VendingPropsLevelData", true, "PropId", true, "",
     "PropId:int level:int PropName:int[] PropDesc:int[] Income:big UpGold:big Icon:string "
     "UpgradeNeedStar:int"},
    {"VendingPropsUnlock", true, "PropId", false, "", "PropId:int MaxLevel:int UnlockGold:big UnlockNeedStar:int"},
    {"vipRoom", false, "", false, "", "lv:int UpNeedGold:big NeedStar:int probability:int StudySucRate:int"},
    {"WishHouse", true, "ID", false, "", "ID:int Award:float[] Weight:int Precondition:int"},
    {"Worker", true, "ID", false, "",
     "ID:int ModelNae:string Name:int[] Desc:int[] avatar:string Icon:string RecruitType:int "
     "RecruitCount:big maxLevel:int unlockProm1:int unlockProm2:int"},
    {"WorkerLevel", true, "id", true, "",
     "id:int level:int RecruitType:int RecruitCount:big UpProm1:int UpProm2:int UpProm3:int "
     "Skill1ID:int Skill1Effect:float Skill2ID:int Skill2Effect:float Skill3ID:int "
     "Skill3Effect:float[]"},
    {"WorkerSkill", true, "ID", false, "", "ID:int SkillDesc:int[]"},
};

// The columns of the single constants record, in the same "name:kind" form and under the same
// spacing rule as the lists above. It has 64 entries, a number ConstantsRecordMatchesTheDesign
// also checks by itself, so adding a constant means changing both places.
const char* const kExpectedAppConst =
    "roleMoveSpeed:int WishHouseCD:int FountainCD:int FountainGiveNum:int OfflineTime:int "
    "doubleOfflineJewel:int OfflineShopRoomCoe:float OfflineAdMuil:int OfflineJewelMuil:int "
    "OfflineJewelCount:int OfflineMaxTime:int SpecialEventInterval:float "
    "BuyFreeAdTouchAdCDTimeCoe:float BuyFreeAdSpecialEventCDTimeCoe:float LotteryResetTime:int "
    "MaxHangUpTime:int InitSchoolStar:int[] InitholyWater:int[] InitJewel:int LotteryNeedJewel:int "
    "LotteryMaxTimesEvery:int OfflineMallCoe:float MachineExpandJewel:int vendingTime:int "
    "doubleIncomeTime:int doubleIncomeCoe:float vendingIncomeTime:int FreeAdReveneCoe:float "
    "touchAdsCustomerCount:int[] addSpeedTime:float ParkingLotCD:float[] vipCD:float "
    "vipReveneCoe:float queueTime:float VipSuccCoe:float DailyGiftPack:float[] MallIncomeCoe:float "
    "GoParkinglotCD:float[] getOffCarCD:float getOnCarCD:float CustomerFlowRatio:float "
    "TravelTime:float queueTimeCashCheck:float bubbleCD:float liveGoToWcRito:int classGoToWcRito:int "
    "GoToVendingRito:int unlockMonsterEventRoomId:int unlockArenaID:int maxChallengesNum:int "
    "arenaRab:float changeNameJewel:int pkingFloat:int pkingFloat2:float RenovateCD:int "
    "challengesJewel:int[] rankingAwardCD:int TstageCD:float playads5GetJewel:int "
    "playLotter3GetJewel:int spectEventJewel:int haveFreeAdsDoubleUseJewel:int toPhotoRoomCoe:int "
    "queueAngerEmo:int";

// Turns a column kind into the word used in the expected lists. These words are the shared
// vocabulary of both sides: changing one here means changing it in every expected column list that
// uses it.
std::string KindText(ColumnKind kind) {
  // There is no default branch, so a compiler that warns about unhandled enumerators can point out
  // a kind added later.
  switch (kind) {
    case ColumnKind::Int:
      return "int";
    case ColumnKind::Float:
      return "float";
    case ColumnKind::String:
      return "string";
    case ColumnKind::BigInteger:
      return "big";
    case ColumnKind::IntArray:
      return "int[]";
    case ColumnKind::FloatArray:
      return "float[]";
    case ColumnKind::BigIntegerArray:
      return "big[]";
  }
  // Reached only for a value outside the seven kinds above. No expected list contains "?", so such
  // a column makes the comparison fail instead of passing unnoticed.
  return "?";
}

// Writes the generated columns in the form of the expected lists, so that one string comparison
// covers name, kind, order and number of columns. A column TaskID of kind Int followed by Beizhu
// of kind String gives "TaskID:int Beizhu:string"; an empty list gives an empty text.
std::string ColumnsText(std::span<const ColumnInfo> columns) {
  std::string text;
  for (const ColumnInfo& c : columns) {
    // The space goes before each entry except the first, which leaves none at the end; a trailing
    // space would make equal lists compare as different.
    if (!text.empty()) text += ' ';
    text += std::string(c.name) + ":" + KindText(c.kind);
  }
  return text;
}

// Column lists differ in long strings; name the first column that differs.
std::string FirstDifference(const std::string& want, const std::string& got) {
  // Both texts are split at white space, so one extracted word is one "name:kind" entry. For
  // "ID:int bz:string" against "ID:int bz:int" the first words agree and the result is "column 1:
  // expected 'bz:string', got 'bz:int'", with columns counted from 0.
  std::istringstream a(want), b(got);
  std::string x, y;
  // The loop needs no bound of its own: it returns at the first difference, or when both streams
  // run out in the same round.
  for (int i = 0;; ++i) {
    // The results of the two reads are kept because a read at the end of the stream leaves the
    // word from the round before in x or y. Without ha and hb, that stale word could be compared
    // or printed as if it were a column.
    bool ha = static_cast<bool>(a >> x), hb = static_cast<bool>(b >> y);
    // Both lists ended together, so every word agreed. An empty result next to a failed comparison
    // therefore means that the texts differ only in their spacing.
    if (!ha && !hb) return "";
    // A list that ends early counts as a difference too. "ID:int bz:string" against "ID:int"
    // reports "expected 'bz:string', got '(end)'" for column 1.
    if (!ha || !hb || x != y)
      return "column " + std::to_string(i) + ": expected '" + (ha ? x : "(end)") + "', got '" + (hb ? y : "(end)") +
             "'";
  }
}

// Checks both directions: the size comparison catches a generated family that the design lacks,
// and the loop over the design catches one that was not generated or differs in some property.
TEST(TableSchema, EveryFamilyMatchesTheDesign) {
  std::map<std::string, const Tovik::tables::TableInfo*> generated;
  // The map stores pointers to the registry's own entries, so what AllTables() refers to must
  // outlive this loop. Two families with the same name would share one slot, and the lower count
  // would show up in the size check below.
  for (const auto& t : Tovik::tables::AllTables()) generated[std::string(t.name)] = &t;
  // This does not stop the test on failure, so the loop still runs and can name the family that is
  // missing.
  EXPECT_EQ(generated.size(), std::size(kExpected));

  for (const ExpectedTable& e : kExpected) {
    // Adds the table name to each failure reported in this round. The flag comparisons below would
    // otherwise print only two values, without saying which table they belong to.
    SCOPED_TRACE(e.name);
    auto it = generated.find(e.name);
    // ASSERT rather than EXPECT, because the next line dereferences the iterator. It leaves the
    // whole test, so entries after a missing family are not compared in that run.
    ASSERT_NE(it, generated.end()) << "no generated family " << e.name;
    const auto& t = *it->second;
    EXPECT_EQ(t.perChapter, e.perChapter);
    // A table without a key column has an empty text on both sides. An entry with "" therefore
    // also fails if the generated family does declare a key.
    EXPECT_EQ(t.keyColumn, e.key);
    EXPECT_EQ(t.sameId, e.sameId);
    // Rebuilds the deviation text from four separate properties of the family, so that a missing
    // deviation and an unexpected one both fail the same comparison.
    std::string deviations;
    // Appends a word only when its condition holds, with a space before all but the first. For
    // Language, plainData is false and indexLoop is true, which gives "no-plain-data index-loop".
    // The order of the calls below fixes the order of the words in the expected entries.
    auto add = [&](bool on, std::string text) {
      if (on) deviations += (deviations.empty() ? "" : " ") + text;
    };
    // The flag is negated because having plain data is the normal case; only its absence is listed
    // as a deviation.
    add(!t.plainData, "no-plain-data");
    add(t.chapterClasses, "chapter-classes");
    add(t.indexLoop, "index-loop");
    // This one carries a value as well: TouchAd expects "getter-lacks-list=Desc", so the named
    // column is compared too and not just the presence of the deviation.
    add(!t.getterLacksList.empty(), "getter-lacks-list=" + std::string(t.getterLacksList));
    EXPECT_EQ(deviations, e.deviations);
    const std::string got = ColumnsText(t.columns);
    // The message is built only when the comparison fails, so FirstDifference is not run for lists
    // that match.
    EXPECT_EQ(got, e.columns) << FirstDifference(e.columns, got);
  }
}

// Counts the registry directly, without using kExpected. An edit that changes the declarations and
// the expected list in step still has to agree with these totals.
TEST(TableSchema, TotalsOfTheTableList) {
  int single = 0, perChapter = 0, keyed = 0, sameId = 0, assets = 0;
  for (const auto& t : Tovik::tables::AllTables()) {
    (t.perChapter ? perChapter : single)++;
    // The bool adds 0 or 1, so this counts the families that have a key column.
    keyed += !t.keyColumn.empty();
    sameId += t.sameId;
    // A per-chapter family counts for two assets and a single one for one.
    assets += t.perChapter ? 2 : 1;
  }
  // Together with the 54 per-chapter families this makes 76, the number of entries in kExpected.
  EXPECT_EQ(single, 22);
  EXPECT_EQ(perChapter, 54);
  // Eight of the 76 tables have an empty key in the list above, from CustomerFlow to vipRoom,
  // which leaves 68.
  EXPECT_EQ(keyed, 68);
  EXPECT_EQ(sameId, 11);
  // The loop gives 22 * 1 + 54 * 2 = 130, and the constants record is one more asset that is not
  // part of AllTables().
  EXPECT_EQ(assets + 1, 131);  // with the constants record
}

// The constants are registered through AllRecords() and not as a table, so the two tests above do
// not cover their columns.
TEST(TableSchema, ConstantsRecordMatchesTheDesign) {
  auto records = Tovik::tables::AllRecords();
  // Must stop the test when it fails, since the lines below index records[0] and an empty list has
  // no such element.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "AppConst_Property");
  EXPECT_EQ(records[0].asset, "AppConst");
  EXPECT_EQ(records[0].getter, "Const_DataGetter");
  // A separate count, so that a column dropped from both the record and kExpectedAppConst is still
  // noticed.
  EXPECT_EQ(records[0].columns.size(), 64u);
  const std::string got = ColumnsText(records[0].columns);
  EXPECT_EQ(got, kExpectedAppConst) << FirstDifference(kExpectedAppConst, got);
}

// The reader of each family knows each column under its exact name and kind: a
// value of the right kind loads, and a value no kind takes (an object) is
// refused, which a misspelt key (skipped as unknown) would not be.
TEST(TableSchema, ReadersKnowEveryColumnByName) {
  // One valid JSON value for each column kind, stored as raw JSON text; that is why the string and
  // big values carry their own quotes. Both big samples exceed 64 bits, so a reader that went
  // through a built-in integer could not hold them. A kind without an entry here makes at() throw,
  // which fails the test.
  const std::map<ColumnKind, std::string> good = {
      {ColumnKind::Int, "-7"},
      {ColumnKind::Float, "2.5"},
      {ColumnKind::String, "\"text\""},
      {ColumnKind::BigInteger, "\"123456789012345678901234567890\""},
      {ColumnKind::IntArray, "[1, 2]"},
      {ColumnKind::FloatArray, "[1.5]"},
      {ColumnKind::BigIntegerArray, "[\"99999999999999999999\"]"},
  };
  for (const auto& t : Tovik::tables::AllTables()) {
    for (const ColumnInfo& c : t.columns) {
      // Only the name and the colon are built here; the value is added in each check. For TaskID
      // in Task the accepted text becomes [{"TaskID": -7}] and the refused one [{"TaskID": {}}].
      const std::string key = "\"" + std::string(c.name) + "\": ";
      std::string error;
      // The row holds a single column, so the check also relies on the other columns being
      // optional. Testing one column per row ties a failure to exactly one name.
      EXPECT_TRUE(t.parseRows("[{" + key + good.at(c.kind) + "}]", &error, nullptr))
          << t.name << "." << c.name << error;
      // Uses the same key with an empty object as its value. Only the result matters here, so
      // neither the error text nor the row count is asked for.
      EXPECT_FALSE(t.parseRows("[{" + key + "{}}]", nullptr, nullptr)) << t.name << "." << c.name;
    }
  }
  // A record is one object and not a list of rows, so the texts below have no square brackets and
  // parse takes no row count.
  for (const auto& r : Tovik::tables::AllRecords()) {
    for (const ColumnInfo& c : r.columns) {
      const std::string key = "\"" + std::string(c.name) + "\": ";
      // For InitJewel, an Int column, the text is {"InitJewel": -7}.
      EXPECT_TRUE(r.parse("{" + key + good.at(c.kind) + "}", nullptr)) << r.name << "." << c.name;
      EXPECT_FALSE(r.parse("{" + key + "{}}", nullptr)) << r.name << "." << c.name;
    }
  }
}

}  // namespace
