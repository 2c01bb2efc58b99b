/*
 * Fills the purchase-result popup for one StoreType and sends both of its buttons down a single
 * closing path. OnShow keeps the passed data, then sorts the goods into perk, gift pack or jewel
 * pack by comparing enum values, so the order of StoreType decides which widgets appear. Gift
 * texts are written by the matching row of StorePanel, while the jewel amount comes from the
 * StoreJewel table and the first-purchase flags in the save. Closing runs the caller's closeEvent
 * first and hides the panel afterwards.
 */
#include "ui/hud/GetGoodsPanel.hpp"

#include <string>

#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/StoreJewel.hpp"
#include "ui/hud/StoreItems.hpp"
#include "ui/hud/StorePanel.hpp"

namespace Tovik {

namespace {

// Must list the same table and row pairs that OnInit binds: 1/11 for the confirm label, 32/19 for
// the header.
const bool kTextsDeclared = FixedTexts::Declare("GetGoodsPanel", {{1, 11}, {32, 19}});

// Drops the type and turns the name into a string with a leading comma, so the widget list can
// follow "Close_btn" directly in the initializer.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<GetGoodsPanel>(),
                               {{"Close_btn" PLAZA_GET_GOODS_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// Where the icon background and the confirm button sit for each kind of goods.
const engine::Vec2 kPerkIconPos{0, 40};
const engine::Vec2 kPerkConfirmPos{0, -199};
const engine::Vec2 kJewelIconPos{0, 140};
const engine::Vec2 kLowConfirmPos{0, -342};

// A rect that does not resolve is skipped, so a missing widget leaves the rest of the layout
// working.
void Place(const engine::Ref<engine::RectTransform>& rect, engine::Vec2 pos) {
  if (engine::RectTransform* r = rect.Resolve()) r->SetAnchoredPosition(pos);
}

// A missing store save or a flag list shorter than the pack number counts as not taken, so the
// bonus is then included in the shown amount.
bool JewelFirstTaken(int pack) {
  SaveRef<StoreDataSave> store = PlayerDataMgr::Ins()->GetStoreData();
  if (!store || !store->jewel_Frist) return false;
  return static_cast<size_t>(pack) < store->jewel_Frist->size() && (*store->jewel_Frist)[pack];
}

}  // namespace

void GetGoodsPanel::OnInit() {
  LanguageMgr::SetTranstion(header_Text.Resolve(), 32, 19);
  LanguageMgr::SetTranstion(confirm_Text.Resolve(), 1, 11);
  // The listeners carry references and resolve them at each click, so a click after the panel or
  // button is gone does nothing.
  const engine::Ref<GetGoodsPanel> self(this);
  if (engine::Button* close = Close_btn.Resolve())
    close->onClick.AddListener([self] {
      if (GetGoodsPanel* p = self.Resolve()) p->OnClickClose();
    });
  // Confirm invokes the close button's own click, so every listener on that button runs for both.
  const engine::Ref<engine::Button> close = Close_btn;
  if (engine::Button* confirm = Confirm_btn.Resolve())
    confirm->onClick.AddListener([close] {
      if (engine::Button* c = close.Resolve()) c->Invoke();
    });
}

void GetGoodsPanel::OnClickClose() {
  // The callback is copied out before the call, so it stays alive even if it leads to mPanelData
  // being replaced.
  const std::function<void()> close = mPanelData ? mPanelData->closeEvent : nullptr;
  if (close) close();
  UIMgr::Ins()->HideUI<GetGoodsPanel>();
}

void GetGoodsPanel::OnShow(const UIData& uiDataBase) {
  // Data of another type, or none, leaves the previous mPanelData in place, and the popup shows
  // those goods again.
  if (auto data = std::dynamic_pointer_cast<GetGoodsPanelData>(uiDataBase)) mPanelData = std::move(data);
  transform()->SetAsLastSibling();
  // The perk and jewel branches never touch the gift blocks, so a block left from an earlier show
  // has to be hidden here.
  for (const engine::Ref<engine::Object>& block : {Gift1_obj, Gift2_obj, Gift3_obj}) kit::SetShown(block, false);
  if (!mPanelData) return;
  const int goods = static_cast<int>(mPanelData->goods);
  if (goods > static_cast<int>(StoreType::S_jewel_5)) return;
  // Relies on the perks coming first in StoreType, then the gift packs, then the jewel packs up to
  // S_jewel_5.
  const bool perk = goods <= static_cast<int>(StoreType::S_Director);
  const bool jewel = goods >= static_cast<int>(StoreType::S_jewel_1);
  kit::SetShown(FreeAdsPic_obj, goods == static_cast<int>(StoreType::S_FreeAds));
  kit::SetShown(OfflinePic_obj, goods == static_cast<int>(StoreType::S_Offline));
  kit::SetShown(DirectorPic_obj, goods == static_cast<int>(StoreType::S_Director));
  kit::SetShown(IconBg_trans, perk || jewel);
  kit::SetShown(Icon_img, jewel);
  kit::SetShown(amount_Text, jewel);
  if (perk) {
    Place(IconBg_trans, kPerkIconPos);
    Place(Confirm_trans, kPerkConfirmPos);
    return;
  }
  Place(Confirm_trans, kLowConfirmPos);
  if (!jewel) {
    const int pack = goods - static_cast<int>(StoreType::S_Gift1);
    const engine::Ref<engine::Object> blocks[] = {Gift1_obj, Gift2_obj, Gift3_obj};
    // Indexes an array of three without a check: StoreType may hold at most three values from
    // S_Gift1 up to S_jewel_1.
    kit::SetShown(blocks[pack], true);
    UIMgr* ui = UIMgr::Ins();
    StorePanel* store = ui->GetUIByAllUIDic<StorePanel>();
    // Without a loaded StorePanel, or with too few giftPacks, the block shows with the texts it
    // already has.
    HolidayGiftPack* row =
        store && static_cast<size_t>(pack) < store->giftPacks.size() ? store->giftPacks[pack].Resolve() : nullptr;
    if (!row) return;
    const engine::Ref<engine::Text> texts[3][3] = {{gift1Jewel_Text, gift1Gold_Text, {}},
                                                   {gift2Jewel_Text, gift2Gold_Text, {}},
                                                   {gift3Jewel_Text, gift3Gold_Text, gift3Fruit_Text}};
    row->GetGoldString(texts[pack][0].Resolve(), texts[pack][1].Resolve(), texts[pack][2].Resolve());
    return;
  }
  const int pack = goods - static_cast<int>(StoreType::S_jewel_1);
  if (engine::Image* icon = Icon_img.Resolve(); icon && static_cast<size_t>(pack) < jewelSprites.size())
    icon->sprite = jewelSprites[pack];
  Place(IconBg_trans, kJewelIconPos);
  // Shown before the grant: a first purchase shows its bonus included.
  const StoreJewel_PropertyBase& row = StoreJewel_DataGetter::GetDataByIndex(pack);
  // With Jewel 100 and GiveJewel 50, a first purchase shows 150 and a later one 100. The cast
  // widens the sum to 64 bits.
  const int64_t amount = static_cast<int64_t>(row.Jewel) + (JewelFirstTaken(pack) ? 0 : row.GiveJewel);
  kit::SetText(amount_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(amount));
}

ENGINE_COMPONENT_DEFINE(GetGoodsPanel, UIBase, "Tovik")

}  // namespace Tovik
