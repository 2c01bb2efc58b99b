#include "ui/hud/InAppReview.hpp"

#include <functional>

#include "engine/scene/Template.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Startup/GameServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The prompt's texts: table 69, rows 1 to 3.
constexpr int32_t kTextTable = 69;
const bool kTextsDeclared = FixedTexts::Declare("InAppReview", {{kTextTable, 1}, {kTextTable, 2}, {kTextTable, 3}});

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<InAppReview>(), {{"Confirm_Btn", "Cancle_Btn"}, {}});
  return true;
}();

// The save's review record, made when an old save lacks it.
PlayerInappReviewData* Record() {
  PlayerData* data = PlayerDataMgr::Ins()->data.get();
  if (!data) return nullptr;
  if (!data->playerInappReviewData) data->playerInappReviewData = std::make_shared<PlayerInappReviewData>();
  return data->playerInappReviewData.get();
}

void SetText(const engine::Ref<engine::Text>& text, int32_t row) {
  if (engine::Text* t = text.Resolve()) t->SetText(LanguageMgr::GetTranstion(kTextTable, row));
}

}  // namespace

void InAppReview::OnInit() {
  const engine::Ref<InAppReview> self(this);
  if (engine::Button* confirm = Confirm_Btn.Resolve())
    confirm->onClick.AddListener([self] {
      if (InAppReview* panel = self.Resolve()) panel->OnClickConfirm();
    });
  if (engine::Button* cancle = Cancle_Btn.Resolve())
    cancle->onClick.AddListener([self] {
      if (InAppReview* panel = self.Resolve()) panel->OnClickCancle();
    });
}

void InAppReview::OnShow(const UIData&) {
  SetText(Title_Text, 1);
  SetText(ConfirmText_Text, 2);
  SetText(CancleText_Text, 3);
}

void InAppReview::OnClickConfirm() {
  // Marked before the store is asked, so a failing flow still ends the prompts.
  if (PlayerInappReviewData* record = Record()) record->isReviewed = true;
  const std::function<void()> flow = GameServices::Get().InAppReview;
  if (flow) flow();
  // Nothing else would close the dialog: its only other button counts a refusal.
  ClosePanel();
}

void InAppReview::OnClickCancle() {
  if (PlayerInappReviewData* record = Record()) {
    record->isCancle = true;
    if (record->cancleTime < INT32_MAX) ++record->cancleTime;
  }
  ClosePanel();
}

ENGINE_COMPONENT_DEFINE(InAppReview, UIBase, "Tovik")

}  // namespace Tovik
