// The review dialog reaches the phone-utility stand-in through its services part.
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "framework/Startup/GameServices.hpp"
#include "platform/PlatformServices.hpp"
#include "support/EngineFixture.hpp"

namespace {

class PhoneUtilities : public testsupport::EngineFixture {};

TEST_F(PhoneUtilities, TheReviewFlowPartAsksTheStandInWhichLogsAndCountsIt) {
  const std::function<void()> flow = Tovik::GameServices::Get().InAppReview;
  ASSERT_TRUE(flow);
  engine::LogCapture log;
  flow();
  flow();
  EXPECT_EQ(Tovik::QuenorSDKUtilsMgr::Ins()->reviewFlowsRequested, 2);
  EXPECT_EQ(log.Messages(engine::LogType::Log), (std::vector<std::string>{"Not Use", "Not Use"}));
}

}  // namespace
