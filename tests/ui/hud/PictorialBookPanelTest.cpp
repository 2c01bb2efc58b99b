// The collection book with its worker list: the cards owned first, the star
// fills and the star-up price, the level cut, next and previous; the worker
// cards by room and worker state, and a purchase that changes only the
// worker level and the balance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "mall/RoomType.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/PanelData.hpp"
#include "tables/gen/CardLevel.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/PictorialBook.hpp"
#include "tables/gen/Worker.hpp"
#include "tables/gen/WorkerLevel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/PictorialBookPanel.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/ClassRoomUnlockSkillPanel.hpp"

namespace {

using Tovik::CarInfor;
using Tovik::PictorialBookPanel;
using Tovik::PlayerDataMgr;
using Tovik::WorkerItem;

// Checks the card tabs and worker cards of the collection book against a save that the tests write
// by hand. A test gives itself cards, rooms, stars and money, opens the book, presses through the
// screen or calls a handler directly, then reads both the save and the widgets. After a later edit
// of the save it calls Refresh, OnStart or RefreshItem before it looks again. Worker card i
// belongs to room index i, which ties the two halves of the setup together.
class Book : public hudtest::HudGame {
 protected:
  // The ids are static and outlive the fixture, so they are cleared before the next test.
  ~Book() override { Tovik::ChapterSceneState::unlockCardId.clear(); }
  PlayerDataMgr& Player() { return *PlayerDataMgr::Ins(); }
  // Owns the card without its reveal: the book reads the save.
  Tovik::CardData& Own(int id) {
    // Adding 0 experience still creates the card's entry. The reference returned below is the
    // saved card itself, so tests edit it in place.
    Player().AddPictorialBookCar_exp(id, 0);
    Mgr().HideUI("UnlockNewCardPanel");
    return *Player().GetPictorialBook_id(id);
  }
  // Builds the rooms up to the index that do not exist yet, in order, the save first and then the
  // room in the scene. It spends no gold, which the hire test relies on when it compares balances.
  Tovik::ClassRoomSave& Room(int index) {
    for (int i = 0; i <= index; ++i) {
      if (Player().GetClassRoomData_toIndex(i, -1)) continue;
      Player().UnlockClassRoomSave(i, -1);
      Tovik::RoomMgrController::Ins()->UnlockRoom(Tovik::RoomType::ShopRoom, i);
    }
    ui.Tick();
    return *Player().GetClassRoomData_toIndex(index, -1);
  }
  void SetStars(int stars) { Player().GetChapterData(-1)->mallStar = stars; }
  // SetfashionFruit adds its argument, so passing the difference to the present balance makes this
  // an absolute set. SetGold adds in the same way.
  void SetFruit(int fruit) { Player().SetfashionFruit(fruit - Player().GetfashionFruit(), false); }
  PictorialBookPanel& Open() {
    Mgr().ShowUI<PictorialBookPanel>();
    Watch("PictorialBookPanel");
    ui.Tick();
    return *Mgr().GetUIByAllUIDic<PictorialBookPanel>();
  }
  WorkerItem& Card(PictorialBookPanel& book, size_t i) { return *book.workerPanel.Resolve()->itemList.at(i).Resolve(); }
  static std::string Text(const engine::Ref<engine::Text>& t) { return t.Resolve() ? t.Resolve()->text : "?"; }
  static bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve() && o.Resolve()->activeSelf(); }
  // One number for each tab: the card's id if owned, its negative if locked, 0 for a tab without a
  // card row.
  std::vector<int> TabIds(PictorialBookPanel& book) {
    std::vector<int> ids;
    for (const auto& ref : book.Car_List) {
      const Tovik::Car_Tab* t = ref.Resolve();
      ids.push_back(t && t->car_proper ? (t->carData ? t->car_proper->ID : -t->car_proper->ID) : 0);
    }
    return ids;
  }
};

TEST_F(Book, OwnedCardsComeFirstInTableOrderAndRowsUpToAThousandNeverAppear) {
  // Owned in reverse, so the expected 1002, 1005 cannot come from the order of getting them.
  Own(1005);
  Own(1002);
  PictorialBookPanel& book = Open();
  EXPECT_TRUE(ui.IsVisible("Frame/WorkerPanel")) << "the worker tab shows first";
  EXPECT_FALSE(ui.IsVisible("Frame/Card_obj"));
  ASSERT_TRUE(ui.Tap("Frame/CardTab_btn"));
  EXPECT_TRUE(ui.IsVisible("Frame/Card_obj"));
  std::vector<int> expected = {1002, 1005};
  for (const auto& row : Tovik::PictorialBook_DataGetter::GetArray())
    if (row.ID > 1000 && row.ID != 1002 && row.ID != 1005) expected.push_back(-row.ID);
  // There is a tab for each table row plus 5. Rows with ids up to 1000 fill none, so they add to
  // the spare tabs at the end.
  ASSERT_EQ(book.Car_List.size(), static_cast<size_t>(Tovik::PictorialBook_DataGetter::GetArrayLenth() + 5));
  std::vector<int> ids = TabIds(book);
  ids.resize(expected.size());
  EXPECT_EQ(ids, expected) << "owned (positive) first, then the locked (negative)";
  EXPECT_EQ(TabIds(book)[expected.size()], 0) << "spare tabs stay as made";
}

// With 3 steps to a star, 4 steps fill the first star and a third of the second, and 12 stop at
// three full stars. The comparison is exact, so a third must be 0.33f and not 1.0f / 3.
TEST(StarFills, ByStarSteps) {
  const struct {
    int starLv;
    std::vector<float> fills;
  } cases[] = {{0, {0, 0, 0}},     {1, {0.33f, 0, 0}}, {2, {0.66f, 0, 0}}, {3, {1, 0, 0}},
               {4, {1, 0.33f, 0}}, {6, {1, 1, 0}},     {9, {1, 1, 1}},     {12, {1, 1, 1}}};
  for (const auto& c : cases) EXPECT_EQ(CarInfor::StarFills(c.starLv, 3), c.fills) << c.starLv;
}

TEST_F(Book, TheStarUpPaysItsPriceInFruitAtTheLevelCapAndTheDetailCutsALevelAboveTheTop) {
  Tovik::CardData& card = Own(1001);
  // The row of star 0, still in force at starLv 2; the step to 3 moves on to the row of star 1.
  const Tovik::CardLevel_PropertyBase& row = Tovik::CardLevel_DataGetter::GetDataBySameID(1001, 0);
  card.starLv = 2;
  EXPECT_EQ(CarInfor::UpStarPrice(row, 2), row.UpStarNeedGold1 + engine::BigInteger(2) * row.UpStarNeedGold2);
  const int price =
      static_cast<int>((row.UpStarNeedGold1 + engine::BigInteger(2) * row.UpStarNeedGold2).ToInt64Saturating());
  // At starLv 2 the cap is 2 * 10 + 10 = 30, so this is one level short.
  card.Lv = 2 * 10 + 10 - 1;
  // Exactly the price: had the refused press taken any of it, the later one could not be paid.
  SetFruit(price);
  PictorialBookPanel& book = Open();
  book.ClickCard(Player().GetPictorialBook_id(1001));
  CarInfor& detail = *book.carInfor.Resolve();
  EXPECT_TRUE(detail.object()->activeSelf());
  EXPECT_EQ(Text(detail.lv_Text), "LV.29");
  EXPECT_FALSE(Shown(detail.ready_obj)) << "below the level cap";
  EXPECT_EQ(Text(detail.levelTip_Text), Tovik::LanguageMgr::GetTranstion(56, 10, {30}));
  detail.OnClickUpStar();
  EXPECT_EQ(card.starLv, 2) << "nothing before the cap";

  card.Lv = 30;
  detail.Refresh();
  EXPECT_TRUE(Shown(detail.ready_obj));
  detail.OnClickUpStar();
  EXPECT_EQ(card.starLv, 3);
  EXPECT_EQ(card.star, 1);
  EXPECT_EQ(Player().GetfashionFruit(), 0) << "the price at starLv 2 was spent";
  // Compares row addresses: the detail must have moved on to the table's own row for star 1.
  EXPECT_EQ(detail.carLv_proper, &Tovik::CardLevel_DataGetter::GetDataBySameID(1001, 1));

  const int top = Tovik::PictorialBook_DataGetter::GetDataByID(1001).maxLev;
  card.Lv = top + 7;
  // The level is 7 above the top. The cut happens as the detail starts on the card, and it changes
  // the card itself as well as the label.
  detail.OnStart(Player().GetPictorialBook_id(1001));
  EXPECT_EQ(card.Lv, top) << "cut back in the save";
  EXPECT_EQ(Text(detail.exp_Text), "Max");
}

TEST_F(Book, NextFromTheLastOwnedCardReturnsToTheFirstAndPreviousFromTheFirstGoesToTheLastOwned) {
  // The tabs follow the table, 1001 then 1003, while the owned map keeps the order of getting,
  // 1003 then 1001. Next walks the tabs; previous from the first tab takes the map's last entry,
  // which here is 1001 again.
  Own(1003);
  Own(1001);
  PictorialBookPanel& book = Open();
  book.ShowCardTab();
  CarInfor& detail = *book.carInfor.Resolve();
  book.ClickCard(Player().GetPictorialBook_id(1001));
  ASSERT_TRUE(ui.Tap("CarInfor/Frame/Next_btn"));
  EXPECT_EQ(detail.carData->ID, 1003);
  ASSERT_TRUE(ui.Tap("CarInfor/Frame/Next_btn"));
  EXPECT_EQ(detail.carData->ID, 1001) << "past the last owned card: the first tab";
  ASSERT_TRUE(ui.Tap("CarInfor/Frame/Last_btn"));
  EXPECT_EQ(detail.carData->ID, 1001) << "the last entry of the owned map, in its order";
  ASSERT_TRUE(ui.Invoke("CarInfor/Bg_btn"));  // the frame covers its centre
  EXPECT_FALSE(detail.object()->activeSelf());
}

// ---------------------------------------------------------------- workers

TEST_F(Book, NineRowsWithThreeBuiltRoomsGiveNineCardsTheUnbuiltLockedAgainstTheirRoomLevel) {
  // Builds rooms 0, 1 and 2, so cards 3 to 8 are the ones without a room.
  Room(2);
  PictorialBookPanel& book = Open();
  const int rows = Tovik::ClassRoomBasic_DataGetter::GetArrayLenth();
  ASSERT_EQ(rows, 9);
  ASSERT_EQ(book.workerPanel.Resolve()->itemList.size(), 9u);
  for (int i = 3; i < rows; ++i) {
    WorkerItem& card = Card(book, static_cast<size_t>(i));
    EXPECT_TRUE(Shown(card.lockCover_obj)) << i;
    EXPECT_EQ(Text(card.cond2Count_Text),
              "0/" + std::to_string(Tovik::Worker_DataGetter::GetDataByIndex(i).unlockProm2))
        << i;
    EXPECT_EQ(card.worker_btn.Resolve()->imgState, Tovik::ImgState::gray) << i;
  }
  EXPECT_EQ(Text(Card(book, 8).lockedSkill_Text), Tovik::LanguageMgr::GetTranstion(68, 21));
  EXPECT_EQ(Text(Card(book, 7).lockedSkill_Text), Tovik::LanguageMgr::GetTranstion(68, 13));
  EXPECT_EQ(Text(Card(book, 0).lockedSkill_Text), Tovik::LanguageMgr::GetTranstion(68, 6));
}

TEST_F(Book, AWorkerOneSaleShortShowsTheSalesAgainstTheNeedAndAGreyButton) {
  Tovik::ClassRoomSave& room = Room(0);
  // The row for raising worker 1 from level 1: its conditions are stars, room level and sales, and
  // its price is in gold.
  const Tovik::WorkerLevel_PropertyBase& cur = Tovik::WorkerLevel_DataGetter::GetDataBySameID(1, 0);
  if (!room.worker) room.worker = std::make_shared<Tovik::WorkerSave>(room.id);
  room.worker->lv = 1;
  room.roomLevel = cur.UpProm2;
  // The one condition left unmet. Stars and room level are met exactly and the gold is ample, so
  // the grey button can only come from the missing sale.
  room.succNum = cur.UpProm3 - 1;
  SetStars(cur.UpProm1);
  PlayerDataMgr::Ins()->SetGold(cur.RecruitCount * engine::BigInteger(10), false);
  PictorialBookPanel& book = Open();
  WorkerItem& card = Card(book, 0);
  EXPECT_FALSE(Shown(card.lockCover_obj));
  EXPECT_TRUE(Shown(card.levelCond_obj));
  EXPECT_EQ(Text(card.levelCondCount_Text),
            "(<color=#33FDFB>" + std::to_string(cur.UpProm3 - 1) + "</color>/" + std::to_string(cur.UpProm3) + ")");
  EXPECT_LT(card.levelCondFill_img.Resolve()->fillAmount(), 1.0f);
  // (n - 1) / n is above 0.9 only when the need n is over 10, so the table's number has to be that
  // large.
  EXPECT_GT(card.levelCondFill_img.Resolve()->fillAmount(), 0.9f);
  EXPECT_EQ(card.worker_btn.Resolve()->imgState, Tovik::ImgState::gray);
  const engine::BigInteger gold = PlayerDataMgr::Ins()->GetGold(-1);
  card.OnClickBtn();
  EXPECT_EQ(room.worker->lv, 1) << "a grey button still presses, and nothing happens";
  EXPECT_EQ(PlayerDataMgr::Ins()->GetGold(-1), gold);
}

TEST_F(Book, ARaiseChangesOnlyTheWorkerLevelAndTheBalanceNotTheRoomSkills) {
  Tovik::ClassRoomSave& room = Room(0);
  const Tovik::WorkerLevel_PropertyBase& cur = Tovik::WorkerLevel_DataGetter::GetDataBySameID(1, 0);
  if (!room.worker) room.worker = std::make_shared<Tovik::WorkerSave>(room.id);
  room.worker->lv = 1;
  room.roomLevel = cur.UpProm2;
  room.succNum = cur.UpProm3;
  SetStars(cur.UpProm1);
  // Adds the difference, so the balance is exactly the price and ends at 0 after the raise.
  PlayerDataMgr::Ins()->SetGold(cur.RecruitCount - PlayerDataMgr::Ins()->GetGold(-1), false);
  const std::vector<int32_t> skills =
      room.skillId ? std::vector<int32_t>(room.skillId->begin(), room.skillId->end()) : std::vector<int32_t>{};
  const int64_t jewels = PlayerDataMgr::Ins()->GetJewel();
  PictorialBookPanel& book = Open();
  WorkerItem& card = Card(book, 0);
  EXPECT_EQ(card.worker_btn.Resolve()->imgState, Tovik::ImgState::green);
  ASSERT_TRUE(ui.Tap("Frame/WorkerPanel/Scroll/Viewport/Content_trans/WorkerItem/Worker_btn"));
  EXPECT_EQ(room.worker->lv, 2);
  EXPECT_EQ(PlayerDataMgr::Ins()->GetGold(-1), engine::BigInteger(0));
  EXPECT_EQ(PlayerDataMgr::Ins()->GetJewel(), jewels);
  const std::vector<int32_t> after =
      room.skillId ? std::vector<int32_t>(room.skillId->begin(), room.skillId->end()) : std::vector<int32_t>{};
  EXPECT_EQ(after, skills) << "the room skill waits for the next chapter load";
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::ClassRoomUnlockSkillPanel>());
  EXPECT_TRUE(card.workerEff.Resolve()->isPlaying());
  EXPECT_EQ(card.workerEff.Resolve()->transform()->parent(), card.avatar_img.Resolve()->transform());
  EXPECT_EQ(Card(book, 0).starList.size(), 5u);
}

}  // namespace

namespace {

TEST_F(Book, TheHomePagesCardButtonOpensTheBookOnItsWorkerTab) {
  Own(1001);  // the button shows once a card is owned
  Mgr().ShowUI<Tovik::HomePagePanel>();
  Watch("HomePagePanel");
  ASSERT_TRUE(ui.Tap("Card_Btn"));
  ASSERT_TRUE(Mgr().CheckUIIsShow<PictorialBookPanel>());
  // Paths start at the watched panel, so the watch has to move to the book before its parts are
  // looked up.
  Watch("PictorialBookPanel");
  EXPECT_TRUE(ui.IsVisible("Frame/WorkerPanel"));
  ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<PictorialBookPanel>());
}

}  // namespace

namespace {

TEST_F(Book, ARaiseHereShowsInTheShopRoomWindowAtOnceAndItsRoomSkillAfterTheNextChapterLoad) {
  Tovik::ClassRoomSave& room = Room(0);
  const Tovik::WorkerLevel_PropertyBase& cur = Tovik::WorkerLevel_DataGetter::GetDataBySameID(1, 0);
  if (!room.worker) room.worker = std::make_shared<Tovik::WorkerSave>(room.id);
  room.worker->lv = 1;
  room.roomLevel = cur.UpProm2;
  room.succNum = cur.UpProm3;
  SetStars(cur.UpProm1);
  PlayerDataMgr::Ins()->SetGold(cur.RecruitCount, false);
  PictorialBookPanel& book = Open();
  Card(book, 0).OnClickBtn();
  ASSERT_EQ(room.worker->lv, 2);
  // The list already has a slot for the skill; 0 or less in it means not gained yet.
  ASSERT_TRUE(room.skillId && room.skillId->size() >= 1);
  EXPECT_LE((*room.skillId)[0], 0) << "no room skill yet";

  Mgr().HideUI<PictorialBookPanel>();
  Mgr().ShowUI<Tovik::ClassRoomPanel>(std::make_shared<Tovik::ClassRoomPanelData>(0));
  Tovik::ClassRoomPanel& shop = *Mgr().GetUIByAllUIDic<Tovik::ClassRoomPanel>();
  shop.ShowWorker();
  ASSERT_GE(shop.starList.size(), 2u);
  EXPECT_TRUE(shop.starList[1].Resolve()->activeSelf()) << "the shop-room window shows level 2 at once";

  // The next load of the chapter fills the slot of the level reached.
  const Tovik::ChapterSceneColl* before = Tovik::ChapterSceneColl::Ins();
  Mgr().ClearUIRoot();
  engine::SceneManager::LoadScene("Chapter_1");
  // The load finishes over later frames; a new scene object in place of the remembered one shows
  // that it is done.
  ASSERT_TRUE(engine().RunUntil([before] { return Tovik::ChapterSceneColl::Ins() != before; }, 10));
  // Looked up again, since room refers to the record held before the load.
  Tovik::SaveRef<Tovik::ClassRoomSave> reloaded = PlayerDataMgr::Ins()->GetClassRoomData_toIndex(0, -1);
  ASSERT_TRUE(reloaded && reloaded->skillId);
  EXPECT_EQ((*reloaded->skillId)[0], (*Tovik::ClassRoomBasic_DataGetter::GetDataByID(1).skillID)[0]);
}

}  // namespace

namespace {

TEST_F(Book, AHireNeedsItsRoomItsStarsAndItsPriceThenSeatsTheWorkerInTheRoom) {
  const Tovik::Worker_PropertyBase& worker = Tovik::Worker_DataGetter::GetDataByIndex(1);
  // Opened before the room exists, so the cards have to be refreshed by hand after the room
  // changes.
  PictorialBookPanel& book = Open();
  PlayerDataMgr::Ins()->SetGold(worker.RecruitCount * engine::BigInteger(2), false);
  SetStars(worker.unlockProm1);
  const engine::BigInteger gold = PlayerDataMgr::Ins()->GetGold(-1);
  Card(book, 1).OnClickBtn();
  EXPECT_EQ(PlayerDataMgr::Ins()->GetGold(-1), gold) << "no room, no sale";

  Tovik::ClassRoomSave& room = Room(1);
  // One level short with stars and gold already met, so only the room level can refuse the hire.
  room.roomLevel = worker.unlockProm2 - 1;
  book.workerPanel.Resolve()->RefreshItem();
  Card(book, 1).OnClickBtn();
  // A refused hire may leave no worker record or one at level 0; both mean not hired.
  EXPECT_TRUE(!room.worker || room.worker->lv == 0) << "one room level short";
  room.roomLevel = worker.unlockProm2;
  book.workerPanel.Resolve()->RefreshItem();
  EXPECT_EQ(Card(book, 1).worker_btn.Resolve()->imgState, Tovik::ImgState::green);
  Card(book, 1).OnClickBtn();
  ASSERT_TRUE(room.worker);
  EXPECT_EQ(room.worker->lv, 1);
  // Charged once: the two refused presses took nothing.
  EXPECT_EQ(PlayerDataMgr::Ins()->GetGold(-1), gold - worker.RecruitCount);
  EXPECT_FALSE(Shown(Card(book, 1).lockCover_obj)) << "the list refreshes after the sale";
}

}  // namespace
