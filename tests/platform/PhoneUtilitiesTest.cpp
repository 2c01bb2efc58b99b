// The phone-utility bridge: the device language, the review flow and the feedback mail.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/AppInfo.hpp"
#include "framework/Startup/GameServices.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "platform/PlatformFixture.hpp"
#include "platform/SDKUtils/IphoneDeviceMgr.hpp"
#include "platform/SDKUtils/QuenorSDKUtilsMgr.hpp"

namespace {

using Tovik::PhoneLanguage;
using Tovik::QuenorSDKUtilsMgr;
using Tovik::Local::AndroidBridge;
// Selects the bridge class whose answers are scripted and whose calls are read back below.
constexpr const char* kBridge = Tovik::QuenorSDKUtils_Android::androidJavaClassName;

class PhoneUtilities : public testsupport::PlatformFixture {
 protected:
  // Sets the device language, runs Init and then asks through the installed function, the way the
  // game does. Init is where the bridge handle is fetched, so a script meant to affect it must be
  // in place before this call. With no function installed the answer is Unkow, which no table here
  // expects, so the case fails instead of passing by chance.
  PhoneLanguage LanguageOf(const std::string& system) {
    engine::AppInfo info;
    info.systemLanguage = system;
    engine::Application::Configure(info);
    QuenorSDKUtilsMgr::Ins()->Init();
    const std::function<PhoneLanguage()> language = Tovik::GameServices::Get().GetPhoneLanguage;
    return language ? language() : PhoneLanguage::Unkow;
  }
};

TEST_F(PhoneUtilities, TheSystemLanguageDecidesWhenItIsListed) {
  struct Case {
    const char* system;
    PhoneLanguage expected;
  };
  const Case cases[] = {
      {"Arabic", PhoneLanguage::Arabic},
      {"Chinese", PhoneLanguage::ChineseSimplified},
      {"ChineseSimplified", PhoneLanguage::ChineseSimplified},
      {"ChineseTraditional", PhoneLanguage::ChineseTraditional},
      {"Dutch", PhoneLanguage::Dutch},
      {"English", PhoneLanguage::English},
      {"French", PhoneLanguage::French},
      {"German", PhoneLanguage::German},
      {"Indonesian", PhoneLanguage::Indonesian},
      {"Italian", PhoneLanguage::Italian},
      {"Japanese", PhoneLanguage::Japanese},
      {"Korean", PhoneLanguage::Korean},
      {"Polish", PhoneLanguage::Polish},
      {"Portuguese", PhoneLanguage::Portuguese},
      {"Spanish", PhoneLanguage::Spanish},
      {"Thai", PhoneLanguage::Thai},
      {"Turkish", PhoneLanguage::Turkish},
      // Not listed: the bridge's text decides ("in-hi" here).
      {"Russian", PhoneLanguage::India},
      {"Vietnamese", PhoneLanguage::India},
  };
  for (const Case& c : cases) {
    Restart();
    // No listed language expects India, so a listed row that wrongly asked the bridge would show
    // up as India. The script is set after Restart, for the run that is about to be tested.
    AndroidBridge::Script(kBridge).textAnswer = "in-hi";
    EXPECT_EQ(LanguageOf(c.system), c.expected) << c.system;
  }
}

// The bridge has no scripted text here. The same device language gives India above, where the
// bridge answers "in-hi".
TEST_F(PhoneUtilities, ARussianDeviceGetsEnglish) { EXPECT_EQ(LanguageOf("Russian"), PhoneLanguage::English); }

TEST_F(PhoneUtilities, AnUnlistedSystemLanguageTakesTheBridgesLanguagePart) {
  struct Case {
    // An empty optional makes the bridge return no text at all.
    std::optional<std::string> text;
    bool throws;
    PhoneLanguage expected;
    const char* error;  // the logged error, or ""
  };
  // Text with two parts logs no error even when its language is not in the table: "cn-zh" quietly
  // ends as English. One part, three parts or no text also end as English, but log the text that
  // failed. Capitals match too, as "MY-MS" shows. The last row repeats "in-hi" with a throwing
  // call: the exception decides, so the result is English and not India, and a different message
  // is logged.
  const Case cases[] = {
      {"us-en", false, PhoneLanguage::English, ""},
      {"cn-zh", false, PhoneLanguage::English, ""},
      {"tw-zh", false, PhoneLanguage::English, ""},
      {"id-in", false, PhoneLanguage::India, ""},  // "in" gives India, as the table is written
      {"in-hi", false, PhoneLanguage::India, ""},
      {"MY-MS", false, PhoneLanguage::Malaysia, ""},
      {"en", false, PhoneLanguage::English, "获取语言失败: en"},
      {"a-b-c", false, PhoneLanguage::English, "获取语言失败: a-b-c"},
      {std::nullopt, false, PhoneLanguage::English, "获取语言失败: "},
      {"in-hi", true, PhoneLanguage::English, "Android端获取语言失败"},
  };
  for (const Case& c : cases) {
    Restart();
    AndroidBridge::Script(kBridge).textAnswer = c.text;
    if (c.throws) AndroidBridge::Script(kBridge).throwing = {"GetCountryAndLanguage"};
    // Drops what the restart and the earlier cases logged, so the error count below belongs to
    // this case alone.
    log.Clear();
    EXPECT_EQ(LanguageOf("Russian"), c.expected) << c.text.value_or("none");
    if (*c.error) {
      EXPECT_TRUE(log.Contains(engine::LogType::Error, c.error)) << log.Describe();
    } else {
      EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << log.Describe();
    }
  }
}

TEST_F(PhoneUtilities, AThrowingBridgeStartIsLoggedAndSentAndLaterCallsFindNoHandle) {
  // Analytics has to run before the failure, or the event sent from Init could not be observed.
  StartAnalytics();
  AndroidBridge::Script(kBridge).throwing = {"GetInstance"};
  EXPECT_EQ(LanguageOf("Russian"), PhoneLanguage::English);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "初始化通用工具失败："));
  // The success line is logged even though the bridge start threw, so it does not prove that a
  // handle exists.
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "SDK通用工具 初始化成功"));
  EXPECT_EQ(FirebaseEvents(), (std::vector<std::string>{"common_utils_fail|EmptyKey|EmptyValue"}));
  // Without a handle the call returns quietly and never reaches the bridge. The language request
  // above made no bridge call either and fell back to English.
  QuenorSDKUtilsMgr::Ins()->InAppReview();
  EXPECT_TRUE(AndroidBridge::Calls(kBridge, "InAppReview").empty());
  EXPECT_TRUE(AndroidBridge::Calls(kBridge, "GetCountryAndLanguage").empty());
}

TEST_F(PhoneUtilities, TheReviewFlowPartAsksTheBridgeEachTime) {
  QuenorSDKUtilsMgr::Ins()->Init();
  // The function is fetched once and called twice: two recorded calls show that nothing remembers
  // an earlier request.
  const std::function<void()> flow = Tovik::GameServices::Get().InAppReview;
  ASSERT_TRUE(flow);
  flow();
  flow();
  EXPECT_EQ(AndroidBridge::Calls(kBridge, "InAppReview").size(), 2u);
}

TEST_F(PhoneUtilities, TheFeedbackMailEscapesSubjectAndBody) {
  engine::AppInfo info;
  info.productName = "Plaza Keeper+";
  info.version = "1.2.3";
  engine::Application::Configure(info);
  // Only the values are escaped. The "?", "&" and "=" that divide the address, subject and body
  // stay as they are, while the "+" in the product name becomes %2B, a line break %0A and a colon
  // %3A. An unescaped "&" in a product name would end the subject early.
  QuenorSDKUtilsMgr::Ins()->EmailFeed("help@example.com");
  ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedUrls()[0],
            "mailto:help@example.com?subject=Plaza%20Keeper%2B%20Feedback"
            "&body=%0A%0A%0A%0AYour%20feedback%20is%20important%20to%20us%0AThanks%20a%20lot.%0A"
            "App%20Name%3APlaza%20Keeper%2B%0AApp%20Version%3A1.2.3");
}

TEST_F(PhoneUtilities, EscapingKeepsTheUnreservedCharactersAndEncodesEveryOtherByte) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Escaping works on bytes, not characters: "é" is two bytes in UTF-8 and becomes two escapes. A
  // space becomes %20 and not "+", which a mail program may show literally.
  for (const Case c : {Case{"a-Z_0.9~", "a-Z_0.9~"}, Case{"a b", "a%20b"}, Case{"a+b", "a%2Bb"}, Case{"100%", "100%25"},
                       Case{"é", "%C3%A9"}, Case{"?&=/", "%3F%26%3D%2F"}})
    EXPECT_EQ(QuenorSDKUtilsMgr::MyEscapeURL(c.text), c.escaped) << c.text;
}

TEST_F(PhoneUtilities, IphoneModelsByDeviceCode) {
  struct Case {
    const char* code;
    Tovik::IphoneDeviceModel model;
    bool iphone14or15;
  };
  // The numbers in a device code do not follow the model name: "iPhone16,2" is a 15. An unknown
  // code such as "Pixel" gives UnKnow and still counts as a 14 or 15.
  for (const Case c : {Case{"iPhone8,4", Tovik::IphoneDeviceModel::iPhone_SE_1, false},
                       Case{"iPhone9,3", Tovik::IphoneDeviceModel::iPhone_7, false},
                       Case{"iPhone14,7", Tovik::IphoneDeviceModel::iPhone_14, true},
                       Case{"iPhone16,2", Tovik::IphoneDeviceModel::iPhone_15_PP0_MAX, true},
                       Case{"Pixel", Tovik::IphoneDeviceModel::UnKnow, true}}) {
    engine::AppInfo info;
    info.deviceModel = c.code;
    engine::Application::Configure(info);
    // A new manager is made after Configure, so nothing it holds can come from the previous
    // device.
    Tovik::IphoneDeviceMgr mgr;
    EXPECT_EQ(mgr.GetDeviceModel(), c.model) << c.code;
    EXPECT_EQ(mgr.IsIphone14_15(), c.iphone14or15) << c.code;
    EXPECT_EQ(mgr.GetHeadHight(), 0.0f);
  }
}

}  // namespace
