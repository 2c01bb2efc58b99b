// The game's save classes on the platform's own object-graph serializer.
//   PlazaKeeper.exe write FILE   writes a game in progress
//   PlazaKeeper.exe check FILE   reads FILE and prints what it holds, one fact a line
// Built as PlazaKeeper.exe its classes carry the game's own library name; built into
// another assembly they show that any library name for them reads.
using System;
using System.Collections.Generic;
using System.IO;
using System.Numerics;
using System.Runtime.Serialization.Formatters.Binary;

public enum EventState { ES_Start = 0, ES_SettlementIng = 1, ES_SettlementOver = 2, ES_Over = 3 }
public enum SpecialEventType { ST_Start = 0, ST_Event2 = 1, ST_Event1 = 2, ST_Down = 3 }
public enum TouchAdType { T_Reward = 0, T_AddCustomer = 1, T_Celebration = 2, T_Down = 3 }
public enum TouchAdState { Start = 0, inProgress = 1, Over = 2, down = 3 }
public enum RoomState { _open = 0, _waitUnlock = 1, _lock = 2 }

[Serializable] public class ModuleRequest {
  public string gameVersion; public bool forceClearData; public bool loadFromCloud; public int curChapterID;
}
[Serializable] public class PlayerInappReviewData {
  public float playerGameTime; public bool isReviewed; public int cancleTime; public bool isCancle;
}

namespace Tovik {
[Serializable] public class GameSetting { public bool isMusicOn; public bool isEffectOn; }
[Serializable] public class StoreDataSave {
  public bool buyAdsFree; public bool buyAdministrator; public bool buyDirector; public bool[] gift; public bool[] jewel_Frist;
  public DateTime DoubleIncomeTime; public int DoubleIncome_Count; public float DoubleIncome_DownTime; public bool isReceive;
  public float maxTime;
}
[Serializable] public class LotterySave {
  public int LotteryCount; public DateTime LotteryTime; public bool isReceive; public List<int> LotteryHasRewardList;
}
[Serializable] public class FountainSave {
  public RoomState roomState; public int level; public DateTime LastFountainTime; public int capaityJewel;
}
[Serializable] public class TechSkillSave { public Dictionary<int, int> skillList; }
[Serializable] public class CardData {
  public int ID; public int Exp; public int Lv; public int star; public int starLv; public int fashionValue;
  public int value1; public int value2; public int value3; public int value4;
}
[Serializable] public class RobotData {
  public int TowerLayer; public string name; public int value1; public int value2; public int value3; public int value4;
  public int avatarID;
}
[Serializable] public class FakeAobot {
  public int score; public string name; public int value1; public int value2; public int value3; public int value4;
  public int avatarID;
}
[Serializable] public class ArenaSave {
  public DateTime RenovateRobotTime; public int arenaScore; public int scorStage; public int avatarID;
  public List<int> unlockAvatarID; public int ranking; public int challengesNum; public int RenovateNum;
  public DateTime RenovateTime; public string arenaName;
}
[Serializable] public class ArenaTowerSave {
  public int TowerLayer; public DateTime RenovateRobotTime; public int avatarID; public List<int> unlockAvatarID;
  public int ranking; public int challengesNum; public DateTime RenovateTime; public string arenaName;
}
[Serializable] public class WorkerSave { public int id; public int lv; }
[Serializable] public class ClassRoomSave {
  public int id; public int roomLevel; public WorkerSave worker; public BigInteger upRoomGold; public BigInteger curRoomEarning;
  public int TimeLevel; public float curTime; public int maxTimeLev; public BigInteger UpTimeGold; public int[] skillId;
  public bool[] upTimeAddStar; public int CurSitCount; public float successRate; public int succNum;
}
[Serializable] public class LiveRoomSave {
  public int id; public int[] Level; public float curTime; public BigInteger curEarning; public BigInteger upTimeGold;
}
[Serializable] public class PhotoStudioSave {
  public int id; public int roomLevel; public BigInteger upRoomGold; public BigInteger curRoomEarning; public int TimeLevel;
  public float curTime; public BigInteger UpTimeGold; public int CurSitCount; public float successRate;
}
[Serializable] public class ToiletSave {
  public int id; public int[] Level; public float curTime; public int moodValue; public BigInteger curRoomEarning;
}
[Serializable] public class TStageSave {
  public int id; public int roomLevel; public BigInteger curIncome; public int timeLv; public float curTime; public int VipNumLv;
  public int succRate;
}
[Serializable] public class VendingMachineSave {
  public BigInteger ShopIncome; public int[] Level; public bool isUnlock; public float incomeDownTime;
  public BigInteger ShopSavedIncome;
}
[Serializable] public class CashCheckSave {
  public int id; public int index; public float time; public int lv; public BigInteger curRoomEarning; public BigInteger UpNeedGold;
}
[Serializable] public class PromoteSave {
  public int id; public float time; public int lv; public int timelv; public int peoplelv; public int exp; public BigInteger revenue;
}
[Serializable] public class ParkingSave {
  public int Lv1F; public int parkingSpacNum_1F; public int parkingSpacNum_2F; public int adsLv; public float ganZiCD;
}
[Serializable] public class OfflineRevenueSave { public DateTime LastOfflineTime; }
[Serializable] public class SpecialEventSave {
  public EventState eventState; public SpecialEventType eventType; public int eventIndex; public float DisposeDownTime;
  public float waitDisposeTime; public float startDownTime; public BigInteger RewardRand; public bool[] frist;
}
[Serializable] public class TouchAdSave {
  public TouchAdType touchAdType; public TouchAdState touchAdState; public int surplusConsumersCount; public float upSpeedDownTime;
  public float OverDownTime; public DateTime StartTime; public float OverTime; public long RevenuePerMin;
  public BigInteger RevenuePer; public bool isPause; public float AddRevenue_f; public bool frist; public bool frist_use;
}
[Serializable] public class SceneMonsterEvent {
  public EventState eventState; public int monsterID; public int RewardType; public long Reward; public BigInteger Reward_new;
  public int posIndex; public int cambatCapacity; public bool isDeath; public bool isShow; public int count; public bool isFirst;
  public bool over; public float startDownTime;
}
[Serializable] public class EvaluationSave { public int id; public int ContentIndex; public int roleId; public bool goodReview; public int roomId; }
[Serializable] public class CustomerFlowSave { public int lv; public int curAddSpeedId; public float downTime; }
[Serializable] public class TaskDataSave {
  public int id; public int taskTypeId; public int state; public BigInteger completionNum; public float taskTime;
}
[Serializable] public class ChapterData {
  public int mallStar; public int eventRend_Star; public BigInteger gold; public int moodValue;
  public List<ClassRoomSave> classRoomSave; public TStageSave T_StageSave; public List<LiveRoomSave> LiveRoomSaveList;
  public PhotoStudioSave photoStudioSave; public List<int> unlockBackup; public ToiletSave toiletSave;
  public VendingMachineSave VendingMachineSave; public OfflineRevenueSave OfflineSave; public DateTime LastWishTime;
  public SpecialEventSave specialEventSave; public Dictionary<TouchAdType, TouchAdSave> touchAdSave;
  public ParkingSave parkingSave; public List<EvaluationSave> EvaluationSaveList; public CustomerFlowSave CustomerFlowLv;
  public TaskDataSave taskSave; public int VIP_Num; public int VIP_lv; public Dictionary<int, CashCheckSave> CashCheckSaveList;
  public Dictionary<int, PromoteSave> PromoteSaveList; public List<SceneMonsterEvent> monsterEventList;
}
[Serializable] public class PlayerData {
  public ModuleRequest moduleRequest; public int playerGameLanguageID; public int curChapter;
  public Dictionary<int, ChapterData> chapterData; public bool IsReview; public long Jewel; public FountainSave fountainSave;
  public LotterySave lotterySave; public TechSkillSave techSkillSave; public bool DialogueDisplay; public bool GoogleEvaluate;
  public DateTime PenQuanDataTime; public DateTime DailyGiftPack; public int DailyGiftPack_adsNum;
  public GameSetting gameSettingSave; public StoreDataSave storeDataSave; public Dictionary<int, bool> gameGuideRate;
  public int CurGameGuide; public int[] playAdsNum; public DateTime playGameDay; public int playGameTime;
  public Dictionary<int, CardData> CardDataDic; public int fashionFruit; public List<RobotData> RobotDataList;
  public ArenaSave arenaSave; public ArenaTowerSave arenaTowerSave; public FakeAobot[] fakeAobotList;
  public DateTime rankingAwardTime; public int arenaCurLevel; public int eventRend_arena;
  public PlayerInappReviewData playerInappReviewData;
}
}

public static class Interop {
  static int Count<T>(ICollection<T> c) { return c == null ? -1 : c.Count; }

  static Tovik.ClassRoomSave Room(int id, int level) {
    return new Tovik.ClassRoomSave { id = id, roomLevel = level, worker = new Tovik.WorkerSave { id = id, lv = 2 },
                                     upRoomGold = BigInteger.Parse("123456789012345678901234567890"),
                                     curRoomEarning = 77, TimeLevel = 3, curTime = 6.5f, maxTimeLev = 4, UpTimeGold = 140,
                                     skillId = new int[] { 3, -1, -1, -1, -1 },
                                     upTimeAddStar = new bool[] { true, false, false, false }, CurSitCount = 2,
                                     successRate = 55.5f, succNum = 9 };
  }

  // A game in progress in chapter 2, as an older build with the same classes would save it.
  static Tovik.PlayerData Build() {
    var when = new DateTime(2025, 3, 14, 9, 30, 0, DateTimeKind.Local);
    var d = new Tovik.PlayerData();
    d.moduleRequest = new ModuleRequest { gameVersion = "1.3.9", curChapterID = 2 };
    d.playerGameLanguageID = 2; d.curChapter = 2; d.Jewel = 5000000000L; d.fashionFruit = 12; d.CurGameGuide = 5;
    d.playGameTime = 4321; d.playGameDay = when; d.DialogueDisplay = true;
    d.playAdsNum = new int[] { 1, 2, 3, 4 };
    d.gameGuideRate = new Dictionary<int, bool> { { 102, true } };
    d.fountainSave = new Tovik.FountainSave { roomState = RoomState._waitUnlock, level = 3, LastFountainTime = when };
    d.CardDataDic = new Dictionary<int, Tovik.CardData> { { 1003, new Tovik.CardData { ID = 1003, Lv = 4, value1 = 12 } } };
    d.fakeAobotList = new Tovik.FakeAobot[5];
    d.chapterData = new Dictionary<int, Tovik.ChapterData>();
    var c1 = new Tovik.ChapterData { mallStar = 40, gold = 900, VIP_lv = 1 };
    c1.classRoomSave = new List<Tovik.ClassRoomSave> { Room(1, 12) };
    var c2 = new Tovik.ChapterData { mallStar = 16, gold = BigInteger.Parse("-98765432109876543210"), VIP_lv = 2 };
    c2.classRoomSave = new List<Tovik.ClassRoomSave> { Room(1, 30), Room(2, 9), Room(3, 1) };
    c2.toiletSave = new Tovik.ToiletSave { id = 1, Level = new int[] { 2, 1, 1, 0, 0, 0, 0, 0, 0, 0 }, curTime = 8.5f };
    c2.OfflineSave = new Tovik.OfflineRevenueSave { LastOfflineTime = when };
    c2.touchAdSave = new Dictionary<TouchAdType, Tovik.TouchAdSave> {
      { TouchAdType.T_Celebration, new Tovik.TouchAdSave { touchAdType = TouchAdType.T_Celebration,
                                                           touchAdState = TouchAdState.inProgress, RevenuePer = -1 } },
      { TouchAdType.T_Down, new Tovik.TouchAdSave { touchAdType = TouchAdType.T_Down, touchAdState = TouchAdState.down } } };
    c2.monsterEventList = new List<Tovik.SceneMonsterEvent> {
      new Tovik.SceneMonsterEvent { eventState = EventState.ES_SettlementOver, monsterID = 4, Reward_new = -1, posIndex = -1 } };
    c2.CashCheckSaveList = new Dictionary<int, Tovik.CashCheckSave> { { 0, new Tovik.CashCheckSave { id = 1, lv = 7 } } };
    c2.taskSave = new Tovik.TaskDataSave { id = 6, taskTypeId = 4, completionNum = 3, taskTime = 18f };
    d.chapterData[1] = c1;
    d.chapterData[2] = c2;
    return d;
  }

  static void Print(Tovik.PlayerData d) {
    Console.WriteLine("version=" + (d.moduleRequest == null ? "(none)" : d.moduleRequest.gameVersion)
                      + " cloud=" + (d.moduleRequest != null && d.moduleRequest.loadFromCloud));
    Console.WriteLine("curChapter=" + d.curChapter + " chapters=" + string.Join(",", d.chapterData.Keys)
                      + " jewel=" + d.Jewel + " guide=" + d.CurGameGuide + " played=" + d.playGameTime);
    foreach (var entry in d.chapterData) {
      var c = entry.Value;
      var room = c.classRoomSave[0];
      Console.WriteLine("chapter " + entry.Key + ": gold=" + c.gold + " stars=" + c.mallStar
                        + " rooms=" + Count(c.classRoomSave) + " live=" + Count(c.LiveRoomSaveList)
                        + " room1=" + room.id + "/" + room.curRoomEarning + "/" + room.upRoomGold + "/" + room.curTime
                        + "/" + string.Join(",", room.skillId) + " worker=" + room.worker.lv
                        + " task=" + c.taskSave.id + " touchAds=" + Count(c.touchAdSave)
                        + " monsters=" + Count(c.monsterEventList) + " event=" + c.specialEventSave.eventState
                        + "/" + c.specialEventSave.RewardRand + " flow=" + c.CustomerFlowLv.curAddSpeedId
                        + " offline=" + c.OfflineSave.LastOfflineTime.Ticks + "/" + c.OfflineSave.LastOfflineTime.Kind);
    }
    Console.WriteLine("gifts=" + d.storeDataSave.gift.Length + " lottery=" + d.lotterySave.LotteryCount
                      + " fountain=" + d.fountainSave.roomState + " bots=" + d.fakeAobotList.Length
                      + " guideRate=" + (d.gameGuideRate == null ? "null" : "set")
                      + " music=" + d.gameSettingSave.isMusicOn + " review=" + (d.playerInappReviewData != null));
    Console.WriteLine("arena=" + (d.arenaTowerSave == null ? "(none)" : d.arenaTowerSave.arenaName));
  }

  public static int Main(string[] args) {
    if (args.Length != 2) { Console.Error.WriteLine("usage: write|check FILE"); return 2; }
    var formatter = new BinaryFormatter();
    if (args[0] == "write") {
      using (var fs = new FileStream(args[1], FileMode.Create)) formatter.Serialize(fs, Build());
      return 0;
    }
    Tovik.PlayerData read;
    using (var fs = File.OpenRead(args[1])) read = (Tovik.PlayerData)formatter.Deserialize(fs);
    Print(read);
    return 0;
  }
}
