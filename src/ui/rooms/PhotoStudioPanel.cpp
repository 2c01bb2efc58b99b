/*
 * Runs the photo studio's window, where room level, seats and service time are raised for gold.
 * Opening it loads the save and the matching table rows, moves the camera and draws the three
 * sections and their buttons. The drawing methods dereference those rows without testing them, so
 * LoadRows has to come first. A purchase tests its limit, asks for the gold, raises the level,
 * redraws the section it changed and plays an effect. The buttons are also refreshed by a ticker,
 * as the player's gold can change while the window is open.
 */
#include "ui/rooms/PhotoStudioPanel.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TechType.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/RoomType.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/PhotoStudio.hpp"
#include "tables/gen/PhotoStudioSit.hpp"
#include "tables/gen/PhotoStudioStage.hpp"
#include "tables/gen/PhotoStudioTime.hpp"

namespace Tovik {

namespace {

// Lists the fixed texts this panel asks for by number. The shop name and the stage description are
// not among them, since their ids come from table rows.
const bool kTextsDeclared = FixedTexts::Declare(
    "PhotoStudioPanel", {{1, 4}, {1, 8}, {1, 9}, {25, 1}, {25, 2}, {25, 3}, {25, 4}, {25, 11}, {47, 21}, {47, 22}});

// Quotes each widget name behind a comma, so the list continues after "close_btn" in the
// declaration below.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<PhotoStudioPanel>(),
                               {{"close_btn" PLAZA_PHOTO_STUDIO_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

void Fill(engine::Image* img, float value) {
  if (img) img->SetFillAmount(value);
}

}  // namespace

// Used both for the prices on the buttons and for the amounts asked at purchase, so the two agree.
// A skill bonus of 20 gives a factor of about 0.8, which turns a price of 1000 into about 800.
float PhotoStudioPanel::Discount() {
  return 1.0f + PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill5) * -0.01f;
}

// Gives 0 until LoadRows has set the seat row. The length of the price list is also the greatest
// number of seats: with 5 entries the panel draws 5 icons, and 5 seats count as full.
int PhotoStudioPanel::SeatPrices() const { return roomSit_Proper ? rooms::Length(roomSit_Proper->UnlockSeatCost) : 0; }

void PhotoStudioPanel::OnInit() {
  LanguageMgr::SetTranstion(UpTime_text.Resolve(), 1, 4);
  LanguageMgr::SetTranstion(UnlockSit_text.Resolve(), 1, 9);
  LanguageMgr::SetTranstion(priceCaption_Text.Resolve(), 25, 1);
  LanguageMgr::SetTranstion(timeCaption_Text.Resolve(), 47, 22);
  LanguageMgr::SetTranstion(nextCaption_Text.Resolve(), 25, 2);
  LanguageMgr::SetTranstion(studioCaption_Text.Resolve(), 47, 21);
  const engine::Ref<PhotoStudioPanel> self(this);
  // Ties a button to a member function. The listener keeps a reference to the panel and resolves
  // it on each click, so nothing runs once the panel is gone, and a button missing from the layout
  // is skipped.
  auto wire = [self](ComButton* b, void (PhotoStudioPanel::*action)()) {
    if (b)
      b->onClick().AddListener([self, action] {
        if (PhotoStudioPanel* p = self.Resolve()) (p->*action)();
      });
  };
  wire(UpRoom_Nbtn.Resolve(), &PhotoStudioPanel::UpRoomEvent);
  wire(UnlockSit_Nbtn.Resolve(), &PhotoStudioPanel::UnlockSit);
  wire(UpTime_Nbtn.Resolve(), &PhotoStudioPanel::UpTime);
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI<PhotoStudioPanel>();
    });
  // The icon in the layout serves as the template for the seat icons. It is hidden itself, and
  // ShowSitLevel takes its icons from the list.
  if (engine::Object* icon = sitIcon_obj.Resolve()) {
    SitIconList.SetTemplate(icon);
    icon->SetActive(false);
  }
}

// Needs a valid roomSave. The members point at the table rows rather than copying them, and the
// stage row depends on the room level, so this has to run again when a level step enters a new
// stage.
void PhotoStudioPanel::LoadRows() {
  roomBasic_Proper = &PhotoStudio_DataGetter::GetDataByID(roomSave->id);
  roomSit_Proper = &PhotoStudioSit_DataGetter::GetDataByID(roomSave->id);
  roomTime_Proper = &PhotoStudioTime_DataGetter::GetDataByID(roomSave->id);
  roomStage_Proper = &PhotoStudioStage_DataGetter::GetDataBySameID(roomSave->id, rooms::StageOf(roomSave->roomLevel));
}

void PhotoStudioPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<PhotoStudioPanelData>(uiDataBase)) mPanelData = data;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  roomSave = PlayerDataMgr::Ins()->GetPhotoStudioData(-1);
  if (!roomSave) {
    // Only a built studio is tapped; anything else opening it finds nothing to show.
    engine::Log::Error("照相馆面板：没有照相馆存档");
    return;
  }
  LoadRows();
  // The camera move is optional: without the effect manager or its scene positions the window
  // still opens.
  if (EffectMgr* eff = EffectMgr::Ins())
    if (SceneModelEffertPos* pos = eff->ModelEffPos())
      CameraExcursion::Ins()->MoveCameOnPanel(pos->CamTo_PhotoStudio.Resolve());
  ShowUI();
}

void PhotoStudioPanel::Update() {
  // The save is tested first, so a panel that opened without a studio neither advances the ticker
  // nor reaches the buttons.
  if (roomSave && refresh.Add(engine::Time::deltaTime())) ShowBtn();
}

void PhotoStudioPanel::ShowUI() {
  if (!roomSave) return;
  ShowRoomLevel();
  ShowSitLevel();
  ShowTimeLevel();
  ShowBtn();
}

void PhotoStudioPanel::ShowRoomLevel() {
  const PhotoStudioStage_PropertyBase& stage = *roomStage_Proper;
  if (engine::Image* icon = icon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("PhotoeIcon", stage.TextureName);
  if (roomBasic_Proper->ShopNameID) LanguageMgr::SetTranstion(LvName_Text.Resolve(), *roomBasic_Proper->ShopNameID);
  if (stage.StageDescID) LanguageMgr::SetTranstion(shopLvName_Text.Resolve(), *stage.StageDescID);
  kit::SetText(price_text.Resolve(), GlobalFunction::Ins()->NumberExtension(roomSave->curRoomEarning));
  const int level = roomSave->roomLevel;
  // The bar shows progress within the current ten levels: level 37 fills 0.7, and level 40 starts
  // again at 0.
  Fill(LevFilled_Img.Resolve(), static_cast<float>(level % 10) / 10.0f);
  kit::SetText(Level_Text.Resolve(), "Lv." + std::to_string(level));
  // The rate is copied into the lambda, so the text keeps this value when it is composed again. A
  // new rate shows up only after ShowRoomLevel has bound the text afresh.
  const float rate = roomSave->successRate;
  kit::BindComposed(SuccessRate_Text.Resolve(), [rate] {
    return LanguageMgr::GetTranstion(25, 3) +
           LanguageMgr::Format("<color=#30CE30>{0}%</color>", {engine::numtext::G7(rate)});
  });
  // The income text is shown and hidden through its parent, so whatever else sits in that group
  // goes with it.
  engine::Text* income = income_Text.Resolve();
  engine::Object* group = income && income->transform()->parent() ? income->transform()->parent()->object() : nullptr;
  if (level >= rooms::kMaxRoomLevel) {
    kit::SetShown(group, false);
    // Overrides the remainder computed above, which would draw an empty bar if the highest level
    // were a multiple of ten.
    Fill(LevFilled_Img.Resolve(), 1.0f);
  } else {
    kit::SetShown(group, true);
    kit::SetText(income, "+" + GlobalFunction::Ins()->NumberExtension(stage.PromoteTuition));
  }
}

void PhotoStudioPanel::ShowSitLevel() {
  const int seats = roomSave->CurSitCount;
  // Exactly one seat takes a text of its own; any other count, zero included, takes the second.
  kit::SetText(sitCount_Text.Resolve(), std::to_string(seats) + LanguageMgr::GetTranstion(25, seats == 1 ? 4 : 11));
  const int max = SeatPrices();
  kit::ArrangeSeatGrid(SitIconLayout_trans.Resolve(), max);
  // Icons are reused between calls, so they are all hidden first and then only as many as the room
  // can hold are shown again.
  SitIconList.HideAll();
  for (int i = 0; i < max; ++i) {
    engine::Object* icon = SitIconList.Get(static_cast<size_t>(i));
    if (!icon) break;
    icon->SetActive(true);
    engine::Transform* t = icon->transform();
    // The first child marks an owned seat: with 3 of 5 seats it is on for icons 0 to 2 and off for
    // 3 and 4.
    if (t->childCount() > 0) t->GetChild(0)->object()->SetActive(i < seats);
  }
}

void PhotoStudioPanel::ShowTimeLevel() {
  const int max = roomTime_Proper->maxTimeLev;
  Fill(TimeFilled_img.Resolve(), max > 0 ? static_cast<float>(roomSave->TimeLevel) / static_cast<float>(max) : 0.0f);
  // The skill9 bonus shortens the displayed time only, and the save keeps its own value. A time of
  // 20 with a bonus of 10 shows as 18.
  const float time = roomSave->curTime * (1.0f + PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill9) * -0.01f);
  kit::SetText(Time_text.Resolve(), engine::numtext::F1(time));
}

void PhotoStudioPanel::ShowBtn() {
  if (!roomSave) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  GlobalFunction* g = GlobalFunction::Ins();
  const float f = Discount();
  if (roomSave->roomLevel < rooms::kMaxRoomLevel) {
    const engine::BigInteger price = GlobalFunction::Multiplication(roomSave->upRoomGold, f);
    kit::SetText(UpRoomGold_text.Resolve(), g->NumberExtension(price));
    // Passing false asks whether the gold would do, for the look of the button. The purchase
    // methods pass true.
    const bool affordable = data->CheckGold(price, false);
    kit::SetBuyLook(UpRoom_Nbtn.Resolve(), false, affordable);
    // A level ending in 9 is one step from a new ten, so the button gets a different caption
    // there, for example at 19. The caption is only written while the step is affordable.
    if (affordable) LanguageMgr::SetTranstion(UpRoom_text.Resolve(), 1, roomSave->roomLevel % 10 == 9 ? 8 : 4);
  } else {
    kit::SetBuyLook(UpRoom_Nbtn.Resolve(), true, false);
  }
  const int seats = roomSave->CurSitCount;
  // The lower bound protects the index: the price of the next seat is at seats - 1, so 3 owned
  // seats read entry 2, and 0 seats would read before the list.
  if (seats < SeatPrices() && seats >= 1) {
    const engine::BigInteger price =
        GlobalFunction::Multiplication((*roomSit_Proper->UnlockSeatCost)[static_cast<size_t>(seats - 1)], f);
    kit::SetText(UnlockSitGold_text.Resolve(), g->NumberExtension(price));
    kit::SetBuyLook(UnlockSit_Nbtn.Resolve(), false, data->CheckGold(price, false));
  } else {
    kit::SetBuyLook(UnlockSit_Nbtn.Resolve(), true, false);
  }
  if (roomSave->TimeLevel >= roomTime_Proper->maxTimeLev) {
    kit::SetBuyLook(UpTime_Nbtn.Resolve(), true, false);
  } else {
    const engine::BigInteger price = GlobalFunction::Multiplication(roomSave->UpTimeGold, f);
    kit::SetText(UpTimeGold_text.Resolve(), g->NumberExtension(price));
    kit::SetBuyLook(UpTime_Nbtn.Resolve(), false, data->CheckGold(price, false));
  }
}

void PhotoStudioPanel::UpRoomEvent() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  if (!roomSave || roomSave->roomLevel >= rooms::kMaxRoomLevel) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  // The price is computed again at the click, so a button drawn earlier cannot let an old price
  // through.
  if (!data->CheckGold(GlobalFunction::Multiplication(roomSave->upRoomGold, Discount()), true)) return;
  data->UpPhotoStudioLevel(-1);
  RoomMgrController::Ins()->UpdateRoomLevel(RoomType::PhotoStudio, 0);
  // Read after the upgrade, so the tests below work on the level just reached.
  const int level = roomSave->roomLevel;
  if (level % 10 == 0) {
    data->SetMallStar(roomBasic_Proper->StageUpAddStart, -1);
    // Must come before ShowRoomLevel, which takes the icon, description and income from the stage
    // row. At level 20 it would otherwise draw the stage just left.
    LoadRows();
    if (engine::ParticleSystem* eff = upLv2Eff.Resolve()) eff->Play();
  }
  ShowRoomLevel();
  ShowBtn();
  if (EffectMgr* eff = EffectMgr::Ins()) eff->UpPhotoStudioEff(*roomSave);
  if (level % 10 != 0) {
    if (engine::ParticleSystem* eff = upLvEff.Resolve()) {
      // Moves the effect's parent to the step just filled on the bar: a remainder of 3 gives 3 x
      // 29.4 - 147 = -58.8, and 5 lands on 0. Multiples of ten never get here, as they play the
      // other effect.
      if (engine::Transform* slot = eff->transform()->parent())
        slot->SetLocalPosition(engine::Vec3(static_cast<float>(level % 10) * 29.4f - 147.0f, 0.0f, 0.0f));
      eff->Play();
    }
  }
}

void PhotoStudioPanel::UnlockSit() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_upSit);
  if (!roomSave) return;
  const int seats = roomSave->CurSitCount;
  // Has to stand before the price lookup, since it keeps the index seats - 1 inside the list.
  if (seats >= SeatPrices() || seats < 1) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (!data->CheckGold(
          GlobalFunction::Multiplication((*roomSit_Proper->UnlockSeatCost)[static_cast<size_t>(seats - 1)], Discount()),
          true))
    return;
  data->UpPhotoStudioSit(-1);
  RoomMgrController::Ins()->UnlockRoomSit(RoomType::PhotoStudio, 0);
  data->SetMallStar(roomBasic_Proper->UnlockSitAddStart, -1);
  ShowSitLevel();
  ShowBtn();
  if (EffectMgr* eff = EffectMgr::Ins()) eff->UnlockPhotoStudioSitEff(roomSave->CurSitCount);
  if (engine::ParticleSystem* eff = unlockSitEff.Resolve()) {
    // The count already includes the new seat, so going from 3 to 4 seats places the effect on
    // icon 3, the fourth. ShowSitLevel has drawn the icons by then.
    if (engine::Object* icon = SitIconList.Get(static_cast<size_t>(roomSave->CurSitCount - 1)))
      eff->transform()->SetPosition(icon->transform()->position());
    eff->Play();
  }
}

void PhotoStudioPanel::UpTime() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_upTime);
  if (!roomSave || roomSave->TimeLevel >= roomTime_Proper->maxTimeLev) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (!data->CheckGold(GlobalFunction::Multiplication(roomSave->UpTimeGold, Discount()), true)) return;
  data->UpPhotoStudioTime(-1);
  ShowTimeLevel();
  ShowBtn();
  const float max = static_cast<float>(roomTime_Proper->maxTimeLev);
  if (engine::ParticleSystem* eff = upTimeEff.Resolve()) {
    // Turns the effect's parent clockwise by the share of levels reached: level 3 of 12 gives -90
    // degrees. A maximum of zero leaves it upright.
    if (engine::Transform* dial = eff->transform()->parent())
      dial->SetLocalEulerAngles(
          engine::Vec3(0.0f, 0.0f, max > 0.0f ? -(static_cast<float>(roomSave->TimeLevel) / max) * 360.0f : 0.0f));
    eff->Play();
  }
}

ENGINE_COMPONENT_DEFINE(PhotoStudioPanel, UIBase, "Tovik")

}  // namespace Tovik
