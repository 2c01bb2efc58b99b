/*
 * Checks the static Application state and how AppInfo gets its system language. Configure replaces
 * the info and clears the recorded URLs and the quit request, so the first test calls it at both
 * ends to keep its changes from reaching other tests. The second test feeds locale names straight
 * to the mapping, then sets process environment variables to see which one FromEnvironment
 * follows, and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/AppInfo.hpp"

using engine::AppInfo;
using engine::Application;

TEST(Application, RecordsUrlsAndQuitAndConfigureStartsAfresh) {
  Application::Configure({});
  EXPECT_EQ(Application::info().productName, "Plaza Keeper");
  EXPECT_EQ(Application::info().reachability, engine::Reachability::NotReachable);
  EXPECT_FALSE(Application::QuitRequested());

  Application::OpenURL("market://details?id=com.plazakeeper.game");
  Application::OpenURL("mailto:x@example.com?subject=a%20b");
  Application::Quit();
  // URLs are kept in call order and as given, with %20 left undecoded.
  EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"market://details?id=com.plazakeeper.game",
                                                                 "mailto:x@example.com?subject=a%20b"}));
  EXPECT_TRUE(Application::QuitRequested());

  AppInfo info;
  info.version = "2.0.1";
  info.systemLanguage = "ChineseSimplified";
  Application::Configure(info);
  EXPECT_EQ(Application::info().version, "2.0.1");
  EXPECT_EQ(Application::info().systemLanguage, "ChineseSimplified");
  EXPECT_TRUE(Application::OpenedUrls().empty());
  EXPECT_FALSE(Application::QuitRequested());
  Application::Configure({});
}

// The desktop stand-in names the device language after the messages' locale.
TEST(Application, TheDeviceLanguageComesFromTheLocale) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh", "ChineseSimplified"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"de_DE@euro", "German"},
      {"en_US.UTF-8", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"tlh_US", "Unknown"},
      {"th_TH.TIS-620", "Thai"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::SystemLanguageOfLocale(c.locale), c.language) << c.locale;

  // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
  const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Copies are needed because later setenv calls may invalidate what getenv returned; had tells an
  // unset variable from an empty one.
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
  }
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(AppInfo::FromEnvironment().systemLanguage, "Japanese");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(AppInfo::FromEnvironment().systemLanguage, "French");
  // LANG is still French here, so Korean shows that LC_ALL wins.
  setenv("LC_ALL", "ko_KR", 1);
  EXPECT_EQ(AppInfo::FromEnvironment().systemLanguage, "Korean");
  unsetenv("LC_ALL");
  unsetenv("LANG");
  EXPECT_EQ(AppInfo::FromEnvironment().systemLanguage, "English");
  EXPECT_EQ(AppInfo::FromEnvironment().productName, AppInfo{}.productName);
  // The checks above are EXPECTs, which do not leave the test on failure, so this restore is still
  // reached.
  for (int i = 0; i < 3; ++i) had[i] ? (void)setenv(names[i], saved[i].c_str(), 1) : (void)unsetenv(names[i]);
}
