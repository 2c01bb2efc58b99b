/*
 * Fills one chapter card and carries out the switch to its chapter. OnStart binds the button,
 * turns the list index into a chapter number and lets setBtn pick the owned or the locked layout
 * by whether the save has a record for that chapter. A press goes to ChangeScene, which repeats
 * the checks itself instead of relying on how the button looks, then clears the running scene
 * before it makes the chapter current and loads the jump scene. Composed texts are set through
 * callbacks that hold a Ref, resolved when they run, so they do not depend on the card staying
 * alive.
 */
#include "ui/hud/MapUIPanelItem.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TypeInfo.hpp"
#include "engine/scene/World.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/SceneEventMgr.hpp"
#include "systems/Event/SpecialEventMgr.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "tables/gen/ChapterMap.hpp"

namespace Tovik {

namespace {

// The card of this index shows only its "not yet" text.
constexpr int kComingSoonCard = 4;
// Chapters with content; later cards show their rows but switch nowhere.
constexpr int kLastPlayableChapter = 2;
constexpr const char* kOrange = "<color=#FF9C00>";
constexpr const char* kGrey = "<color=#7B92A8>";

engine::Text* T(const engine::Ref<engine::Text>& t) { return t.Resolve(); }

// The parent object of a widget, hidden.
void HideParent(engine::Object* o) {
  if (!o) return;
  if (engine::Transform* parent = o->transform()->parent()) parent->object()->SetActive(false);
}

// The wish house's scene button: its owner lives in a layer above, so it is
// found by its type's name; none while the wish house is not in the scene.
void DestroyWishHouseButton() {
  const engine::TypeInfo* type = engine::TypeRegistry::Find("WishHouseOpenBtn");
  if (!type) return;
  // The break ends only the walk over components: an object with two matching components is
  // destroyed once, and the search goes on to the other active objects.
  for (engine::Object* o : engine::World::Require().ActiveObjects())
    for (engine::Component* c : o->components())
      if (c->type().IsA(*type)) {
        engine::Destroy(o);
        break;
      }
}

}  // namespace

// Both limits are inclusive and both must hold: a row asking for 20 guests and 30 stars is met at
// exactly 20 and 30, but not at 50 and 29.
bool MapUIPanelItem::NeedsMet(const ChapterMap_PropertyBase& row) {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  return data.GetVIPNum(-1) >= row.VIPcount && data.GetAllMallStar() >= row.CoudStar;
}

// Owning a chapter means having a save record for it; the card keeps no flag of its own, so the
// answer changes as soon as the record exists.
bool MapUIPanelItem::Owned() const { return PlayerDataMgr::Ins()->GetChapterData(curChapter) != nullptr; }

// Binds the switch before the card has an index. A press at that point finds curChapter 0 and is
// refused by ChangeScene.
void MapUIPanelItem::Awake() {
  const engine::Ref<MapUIPanelItem> self(this);
  if (ComButton* green = green_Btn.Resolve())
    if (engine::Button* b = green->button())
      b->onClick.AddListener([self] {
        if (MapUIPanelItem* card = self.Resolve()) card->ChangeScene();
      });
}

void MapUIPanelItem::OnStart(int index) {
  // One listener: the switch.
  if (ComButton* green = green_Btn.Resolve())
    if (engine::Button* b = green->button()) {
      // Awake has already added the same listener and a card can be filled again, so the list is
      // emptied first; otherwise one press would run ChangeScene several times.
      b->onClick.RemoveAllListeners();
      const engine::Ref<MapUIPanelItem> self(this);
      b->onClick.AddListener([self] {
        if (MapUIPanelItem* card = self.Resolve()) card->ChangeScene();
      });
    }
  // Indexes start at 0 and chapters at 1: index 1 is chapter 2.
  curChapter = index + 1;
  curTime = 0.0f;
  // This card is chapter 5, past kLastPlayableChapter, so its button stays bound but ChangeScene
  // refuses it. It returns before any table row is read.
  if (index == kComingSoonCard) {
    LanguageMgr::SetTranstion(T(desc_text), 42, 5);
    return;
  }
  // The getter takes the index, not the chapter number. Only the row's address is kept, and
  // NotUnlockItem and ChangeScene read it later.
  chapterMap = &ChapterMap_DataGetter::GetDataByIndex(index);
  if (chapterMap->MapNae) LanguageMgr::SetTranstion(T(name_Text), *chapterMap->MapNae);
  if (chapterMap->Desc) LanguageMgr::SetTranstion(T(desc_text), *chapterMap->Desc);
  setBtn();
}

void MapUIPanelItem::setBtn() {
  if (Owned())
    UnlockItem();
  else
    NotUnlockItem();
}

void MapUIPanelItem::UnlockItem() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  // The record is checked for null at each use below, so a direct call for a chapter without one
  // shows zeros.
  SaveRef<ChapterData> chapter = data.GetChapterData(curChapter);
  const std::string perMinute = data.GetShoppingMallRevenue(curChapter).ToString();
  const engine::Ref<engine::Text> revenue = mallRevenue_text;
  // The amount is copied in as it was at the fill, while the unit word is looked up each time the
  // callback runs.
  LanguageMgr::SetTranstion(T(mallRevenue_text), [revenue, perMinute] {
    kit::SetText(revenue.Resolve(), perMinute + "/" + LanguageMgr::GetTranstion(1, 2));
  });
  LanguageMgr::SetTranstion(T(star_Text), 68, 16);
  LanguageMgr::SetTranstion(T(VIP_text), 68, 17);
  kit::SetText(T(VIPCount_text), std::to_string(chapter ? chapter->VIP_Num : 0));
  kit::SetText(T(starNum_Text), std::to_string(chapter ? chapter->mallStar : 0));
  kit::SetShown(ShadeObj, false);
  ComButton* green = green_Btn.Resolve();
  if (!green) return;
  // The chapter being played gets the max-level sprite and no new label; another owned chapter
  // gets the normal button with its switch label.
  if (data.data && curChapter == data.data->curChapter) {
    green->SetMaxLevSprite();
  } else {
    green->SetNormal();
    LanguageMgr::SetTranstion(T(greenBtn_text), 20, 2);
  }
}

void MapUIPanelItem::NotUnlockItem() {
  GlobalFunction& g = *GlobalFunction::Ins();
  // Needs chapterMap to be set, which OnStart does before it calls setBtn.
  const ChapterMap_PropertyBase& row = *chapterMap;
  const engine::Ref<engine::Text> demand = Demand_text;
  LanguageMgr::SetTranstion(T(Demand_text),
                            [demand] { kit::SetText(demand.Resolve(), LanguageMgr::GetTranstion(20, 6) + ":"); });
  kit::SetText(T(DemandCount_text), g.NumberExtension(row.CoudStar));
  kit::SetText(T(VIPCount_text), std::string(kOrange) + g.NumberExtension(row.VIPcount) + "</color>");
  kit::SetText(T(starNum_Text), std::string(kOrange) + g.NumberExtension(row.CoudStar) + "</color>");
  HideParent(downTime_text.Resolve() ? downTime_text.Resolve()->object() : nullptr);
  HideParent(goldIcon_obj.Resolve());
  ComButton* green = green_Btn.Resolve();
  if (green) green->SetGray();
  kit::SetShown(ShadeObj, true);
  LanguageMgr::SetTranstion(T(greenBtn_text), 20, 4);
  kit::SetText(T(mallRevenue_text), "");
  // The card has been drawn fully locked above and is loosened only here. With the needs met,
  // chapter 2 loses its shade and gets a lit button, while chapter 3 stays grey and shaded and
  // only swaps its label for the text of the "not yet" card.
  if (NeedsMet(row)) {
    if (curChapter <= kLastPlayableChapter) {
      kit::SetShown(ShadeObj, false);
      if (green) green->SetNormal();
    } else {
      LanguageMgr::SetTranstion(T(greenBtn_text), 42, 5);
    }
  }
  const engine::Ref<engine::Text> star = star_Text;
  const engine::Ref<engine::Text> vip = VIP_text;
  LanguageMgr::SetTranstion(T(star_Text), [star] {
    kit::SetText(star.Resolve(), std::string(kGrey) + LanguageMgr::GetTranstion(68, 18) + "</color>");
  });
  LanguageMgr::SetTranstion(T(VIP_text), [vip] {
    kit::SetText(vip.Resolve(), std::string(kGrey) + LanguageMgr::GetTranstion(68, 19) + "</color>");
  });
}

void MapUIPanelItem::ChangeScene() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  if (!data.data) return;
  // Read once, before AddNewChapter below can change the answer, so the same value decides both
  // the check and the creation.
  const bool owned = Owned();
  if (!owned && (!chapterMap || !NeedsMet(*chapterMap))) return;
  // This holds for owned chapters too, and all refusals come before the first teardown call, so a
  // refused press leaves the scene untouched.
  if (curChapter > kLastPlayableChapter || curChapter < 1) return;

  SpecialEventMgr::Ins()->ChangeScene();
  TouchAdMgr::Ins()->ChangeScene();
  SceneEventMgr::Ins()->ChangeScene();
  DestroyWishHouseButton();
  // The sign's parent object is destroyed, not just the sign, and each missing link in the chain
  // simply skips the step.
  if (ChapterSceneColl* scene = ChapterSceneColl::Ins())
    if (engine::Text* sign = scene->ParkingText_Down.Resolve())
      if (engine::Transform* canvas = sign->transform()->parent()) engine::Destroy(canvas->object());
  AIGenerator::Ins()->ChangeScene();
  PoolMgr::Ins()->DespawnAll();

  const int chapter = curChapter;
  // Creation, log line and event happen only at the first switch to a chapter. They come before
  // SetCurChapter, so a chapter is added before it is made current.
  if (!owned) {
    GameMgr::Ins()->AddNewChapter(chapter);
    engine::Log::Info("解锁章节打点-" + std::to_string(chapter));
    GlobalFunction::Ins()->FireBaseSendEvent("other_map", "map_num", "map_" + std::to_string(chapter));
  }
  // The chapter the save and the table getters read.
  data.SetCurChapter(chapter);
  // This card dies with the UI root: nothing of it is read after here.
  UIMgr::Ins()->ClearUIRoot();
  GameMgr::Ins()->LoadJumpScene();
}

ENGINE_COMPONENT_DEFINE(MapUIPanelItem, engine::Component, "Tovik")

}  // namespace Tovik
