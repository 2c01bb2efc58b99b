// The review dialog reaches the phone-utility stand-in through its services part.
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "engine/platform/AppInfo.hpp"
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

// The device language the engine reports, as the phone bridge names it; a
// language the table does not list is English.
TEST_F(PhoneUtilities, ThePhoneLanguageFollowsTheEnginesSystemLanguage) {
  using Tovik::PhoneLanguage;
  const auto ask = Tovik::GameServices::Get().GetPhoneLanguage;
  ASSERT_TRUE(ask);
  const struct {
    const char* system;
    PhoneLanguage phone;
  } cases[] = {{"ChineseSimplified", PhoneLanguage::ChineseSimplified},
               {"Chinese", PhoneLanguage::ChineseSimplified},
               {"ChineseTraditional", PhoneLanguage::ChineseTraditional},
               {"Thai", PhoneLanguage::Thai},
               {"Dutch", PhoneLanguage::Dutch},
               {"English", PhoneLanguage::English},
               {"Russian", PhoneLanguage::English},
               {"Unknown", PhoneLanguage::English}};
  for (const auto& c : cases) {
    engine::AppInfo info;
    info.systemLanguage = c.system;
    engine::Application::Configure(info);
    EXPECT_EQ(ask(), c.phone) << c.system;
  }
  engine::Application::Configure({});
}

}  // namespace
