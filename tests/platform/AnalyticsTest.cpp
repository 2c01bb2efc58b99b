// Analytics: the fan-out of the back ends, their starts and failures, and sharing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Analytics/FacebookMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "platform/PlatformFixture.hpp"

namespace {

using Tovik::EventAnalyticsMgr;
using Tovik::Local::AndroidBridge;
using Strings = std::vector<std::string>;

// These class names are the keys under which the bridge is scripted to fail and its calls are
// looked up.
constexpr const char* kFirebase = Tovik::FirebaseAnalytics_Android::kClassName;
constexpr const char* kFacebookEvent = Tovik::Facebook_Android::kEventClass;
constexpr const char* kFacebookShare = Tovik::Facebook_Android::kShareClass;

class Analytics : public testsupport::PlatformFixture {
 protected:
  // Counts by the start of the line, so lines for different events are counted together.
  size_t FirebaseLogLines() const {
    size_t n = 0;
    for (const std::string& m : log.Messages(engine::LogType::Log)) n += m.starts_with("Firebase发送事件") ? 1 : 0;
    return n;
  }
};

TEST_F(Analytics, ANameOnlyEventReachesFirebaseWithTheEmptyKeyAndValueAndNothingIsSentBeforeTheStart) {
  // Nothing is subscribed yet and nothing is queued: this event is also missing from the full list
  // compared further down.
  Tovik::GlobalFunction::Ins()->FireBaseSendEvent("before_start");
  EXPECT_TRUE(FirebaseEvents().empty());
  StartAnalytics();
  // Firebase back end, Facebook back end, Facebook manager.
  EXPECT_EQ(EventAnalyticsMgr::stringEvent().size(), 3u);
  EXPECT_EQ(EventAnalyticsMgr::doubleEvent().size(), 3u);
  Tovik::GlobalFunction::Ins()->FireBaseSendEvent("name_only");
  Tovik::GlobalFunction::Ins()->FireBaseSendEvent("event_ad", "ad_id", "ad_reporter_1");
  // Numbers travel through the separate list of double handlers and are recorded as text, here
  // 2.5.
  EventAnalyticsMgr::SendEvent("numbers", "n", 2.5);
  EXPECT_EQ(FirebaseEvents(),
            (Strings{"name_only|EmptyKey|EmptyValue", "event_ad|ad_id|ad_reporter_1", "numbers|n|2.5"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Firebase发送事件 name_only : EmptyKey : EmptyValue "));
  // A second start adds nothing.
  StartAnalytics();
  EXPECT_EQ(EventAnalyticsMgr::stringEvent().size(), 3u);
}

TEST_F(Analytics, AMissingFirebaseBridgeRegistersNothingAndLogsNothingPerEvent) {
  AndroidBridge::Script(kFirebase).noObject = true;
  StartAnalytics();
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "安卓目标对象为空"));
  EXPECT_EQ(EventAnalyticsMgr::stringEvent().size(), 2u);  // the two Facebook handlers
  // Several events are sent to show that the missing bridge is reported once at the start and not
  // again for each event.
  for (int i = 0; i < 3; ++i) EventAnalyticsMgr::SendEvent("e", "k", "v");
  EXPECT_TRUE(FirebaseEvents().empty());
  EXPECT_EQ(FirebaseLogLines(), 0u);
  EXPECT_EQ(AndroidBridge::Calls(kFirebase, "InitFirebaseAnalytics").size(), 0u);
}

TEST_F(Analytics, AThrowingFirebaseStartIsRunAgainByTheNextEventWhichItDrops) {
  AndroidBridge::Script(kFirebase).throwing = {"InitFirebaseAnalytics"};
  StartAnalytics();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "Init FirebaseAnalytics Fail: "));
  // The failed start left no Firebase handler in the fan-out, so this event does not reach the
  // back end or start it again.
  EventAnalyticsMgr::SendEvent("lost", "k", "v");
  EXPECT_TRUE(FirebaseEvents().empty());
  // The manager still forwards (the back end caught its own failure): the
  // next event it gets starts the bridge again and is dropped.
  AndroidBridge::Script(kFirebase).throwing.clear();
  // Sent straight to the Firebase manager, because the fan-out has no handler that would lead
  // there yet.
  Tovik::FirebaseAnalyticsMgr::Ins()->SendEvent("dropped", "k", "v");
  // One call is the failed start and the other was set off by the event just sent. A call that
  // throws is counted too.
  EXPECT_EQ(AndroidBridge::Calls(kFirebase, "InitFirebaseAnalytics").size(), 2u);
  EXPECT_TRUE(FirebaseEvents().empty());
  // The second start added the missing handler, so events sent through the fan-out now arrive.
  EventAnalyticsMgr::SendEvent("arrives", "k", "v");
  EXPECT_EQ(FirebaseEvents(), (Strings{"arrives|k|v"}));
}

TEST_F(Analytics, AThrowingFacebookStartSendsItsFailureEventAndRegistersNothing) {
  AndroidBridge::Script(kFacebookEvent).throwing = {"InitFacebookSDK"};
  StartAnalytics();
  // This event can arrive only because Firebase is already running when Facebook starts; with the
  // order reversed it would be lost.
  EXPECT_EQ(FirebaseEvents(), (Strings{"SDK_Facebook_InitFail|EmptyKey|EmptyValue"}));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "初始化Facebook Event 失败:"));
  EXPECT_EQ(EventAnalyticsMgr::stringEvent().size(), 2u);  // Firebase, then the manager's own
  // The back end catches its own exception, so the manager sees no failure and still logs success.
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "SDK Facebook 初始化成功"));
}

TEST_F(Analytics, AFacebookManagerWhoseBackEndThrowsOutsideItsGuardCountsAsFailedAndSharesNothing) {
  // This call fails outside the back end's guard, so the exception reaches the manager. It then
  // adds no handler either, and Firebase's is the only one left.
  AndroidBridge::Script(kFacebookEvent).throwing = {"GetInstance"};
  StartAnalytics();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "SDK Facebook 初始化失败: "));
  EXPECT_EQ(EventAnalyticsMgr::stringEvent().size(), 1u);
  Tovik::FacebookMgr::Ins()->Share();
  // A manager that failed to start returns from Share before it touches the bridge.
  EXPECT_TRUE(AndroidBridge::Calls(kFacebookShare, "GetInstance").empty());
}

TEST_F(Analytics, SharingSendsItsEventBeforeTheLinkIsHandedOverEvenWhenTheHandOverThrows) {
  struct Case {
    bool throws;
    const char* finalLog;
  };
  // Both cases expect the same closing line, as it is logged whether or not the hand-over throws;
  // only the error line tells them apart.
  for (const Case c : {Case{false, "Facebook 分享结束"}, Case{true, "Facebook 分享结束"}}) {
    Restart();
    if (c.throws) AndroidBridge::Script(kFacebookShare).throwing = {"ShareLink"};
    StartAnalytics();
    Tovik::FacebookMgr::Ins()->Share();
    EXPECT_EQ(FirebaseEvents(), (Strings{"FacebookShare|EmptyKey|EmptyValue"})) << c.throws;
    const auto links = AndroidBridge::Calls(kFacebookShare, "ShareLink");
    // An ASSERT, because the next line reads the first entry. A ShareLink call that throws is
    // recorded as well.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].args, (Strings{"https://play.google.com/store/apps/details?id=com.plazakeeper.game"}));
    EXPECT_EQ(log.ContainsSubstring(engine::LogType::Error, "Facebook 分享失败: "), c.throws);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, c.finalLog));
    log.Clear();
  }
}

TEST_F(Analytics, TheClientTokenReachesTheSdkButNeverTheLog) {
  ::setenv(Tovik::FBConfig::kTokenVariable, "secret-token-value", 1);
  // The held configuration is dropped after the variable is set, so that the start builds it again
  // and picks up the token.
  Tovik::FBConfig::SetInstance(std::nullopt);
  StartAnalytics();
  ::unsetenv(Tovik::FBConfig::kTokenVariable);
  // The variable is already removed here, so an ASSERT that ends the test early cannot leave it
  // set for later tests.
  const auto init = AndroidBridge::Calls(kFacebookEvent, "InitFacebookSDK");
  ASSERT_EQ(init.size(), 1u);
  // The record of calls holds a mask in place of the token, so a failing comparison does not print
  // it.
  EXPECT_EQ(init[0].args.at(1), "<token>");
  EXPECT_EQ(init[0].args.at(2), "true");  // the debug flag: no settings asset is the Debug model
  // Every entry is searched, whatever its type, since an error line could leak the token just as
  // well.
  for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find("secret-token-value"), std::string::npos) << e.message;
}

}  // namespace
