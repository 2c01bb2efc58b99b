// The rating prompt: a refusal counts once and blocks the rest of the run;
// agreeing ends the prompts and asks the phone store for its review flow.
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/InAppReview.hpp"

namespace {

using Tovik::GlobalFunction;
using Tovik::InAppReview;

class RatingPrompt : public hudtest::HudGame {
 protected:
  RatingPrompt() {
    Tovik::GameServices::Get().InAppReview = [this] { ++storeFlows; };
    // Made by the global chores' start-up; enough counted play for either build model.
    EXPECT_TRUE(Data().playerInappReviewData);
    if (Data().playerInappReviewData) Data().playerInappReviewData->playerGameTime = 1800.0f;
  }
  Tovik::PlayerInappReviewData& Record() { return *Data().playerInappReviewData; }
  bool Showing() { return Mgr().CheckUIIsShow<InAppReview>(); }
  // Offers the prompt; the refusal logged, or "" when it opened.
  std::string Offer() {
    engine::LogCapture log;
    GlobalFunction::Ins()->ShowInAppReview();
    const std::vector<std::string> said = log.Messages(engine::LogType::Log);
    return said.empty() ? std::string() : said.front();
  }

  int storeFlows = 0;
};

TEST_F(RatingPrompt, ARefusalCountsOnceAndBlocksTheRunAgreeingEndsThePromptsForGood) {
  EXPECT_EQ(Offer(), "");
  ASSERT_TRUE(Showing());
  Watch("InAppReview");
  for (int row = 1; row <= 3; ++row) EXPECT_FALSE(Tovik::LanguageMgr::GetTranstion(69, row).empty()) << row;
  EXPECT_EQ(ui.TextOf("Body/Title_Text"), Tovik::LanguageMgr::GetTranstion(69, 1));
  EXPECT_EQ(ui.TextOf("Body/Confirm_Btn"), Tovik::LanguageMgr::GetTranstion(69, 2));
  EXPECT_EQ(ui.TextOf("Body/Cancle_Btn"), Tovik::LanguageMgr::GetTranstion(69, 3));

  ASSERT_TRUE(ui.Tap("Body/Cancle_Btn"));
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(Record().isCancle);
  EXPECT_EQ(Record().cancleTime, 1);
  EXPECT_FALSE(Record().isReviewed);
  EXPECT_EQ(Offer(), "显示好评失败，玩家本次登录已拒绝，本次登录不再显示评价");
  EXPECT_FALSE(Showing());

  Record().isCancle = false;  // as the next start of the app does
  EXPECT_EQ(Offer(), "");
  ASSERT_TRUE(ui.Tap("Body/Confirm_Btn"));
  EXPECT_TRUE(Record().isReviewed);
  EXPECT_EQ(storeFlows, 1);
  EXPECT_EQ(Record().cancleTime, 1) << "agreeing is no refusal";
  EXPECT_FALSE(Showing()) << "the dialog closes: its only other button would count a refusal";
  EXPECT_EQ(Offer(), "显示好评失败，玩家已经评价过！");
}

TEST_F(RatingPrompt, TheThirdRefusalOverSeveralRunsStopsThePromptsForGood) {
  for (int run = 1; run <= 3; ++run) {
    Record().isCancle = false;
    ASSERT_EQ(Offer(), "") << run;
    Watch("InAppReview");
    ASSERT_TRUE(ui.Tap("Body/Cancle_Btn"));
  }
  EXPECT_EQ(Record().cancleTime, 3);
  Record().isCancle = false;
  EXPECT_EQ(Offer(), "显示好评失败，玩家已经决绝超过3次，不再显示评价");
  EXPECT_EQ(storeFlows, 0);
}

}  // namespace
