#include <gtest/gtest.h>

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
