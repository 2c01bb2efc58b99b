// The system and memory pages: their lines, the system page read once, the
// memory page refreshed every second of game time while shown, and the
// reading of the process's memory figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleFixture.hpp"
#include "devconsole/DevelopOtherPanel.hpp"
#include "devconsole/ProcessMemory.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/AppInfo.hpp"

namespace devconsole {
namespace {

using Tovik::DevelopPanelMgr;

constexpr const char* kSystemLines = "FullPanel/Windows/System/Lines";
constexpr const char* kMemoryLines = "FullPanel/Windows/Memory/Lines";

// Lines are picked by their own active flag, not by whether their page is visible, so both helpers
// also work on a page hidden behind another tab.
class PageTest : public ConsoleTest {
 protected:
  // The shown lines of a page, in order.
  std::vector<std::string> Lines(const char* parent) const {
    std::vector<std::string> out;
    const engine::Transform* t = ui.Find(parent)->transform();
    for (size_t i = 0; i < t->childCount(); ++i)
      if (const engine::Object* line = t->GetChild(i)->object(); line->activeSelf())
        out.push_back(line->GetComponent<engine::Text>()->text);
    return out;
  }
  engine::Text* Line(const char* parent, size_t shown) const {
    const engine::Transform* t = ui.Find(parent)->transform();
    // The countdown runs just on active children, because the test of activeSelf comes first.
    // Line(parent, 0) is therefore the first active line even when inactive ones precede it, and
    // null means there are too few.
    for (size_t i = 0; i < t->childCount(); ++i)
      if (engine::Object* line = t->GetChild(i)->object(); line->activeSelf() && shown-- == 0)
        return line->GetComponent<engine::Text>();
    return nullptr;
  }
};

TEST_F(PageTest, TheSystemPageListsTheGameAndDeviceAsTheyWereWhenItWasMade) {
  Open(3);
  const std::vector<std::string> lines = Lines(kSystemLines);
  ASSERT_EQ(lines.size(), 15u);
  const engine::AppInfo& app = engine::Application::info();
  EXPECT_EQ(lines[0], DevelopPanelMgr::GetInserSpaceString("游戏名", app.productName));
  EXPECT_EQ(lines[4], DevelopPanelMgr::GetInserSpaceString("分辨率", "720 X 1280"));
  EXPECT_EQ(lines[7], DevelopPanelMgr::GetInserSpaceString("显存大小", "0 MB"));
  EXPECT_EQ(lines[8], DevelopPanelMgr::GetInserSpaceString("多线程渲染", "False"));
  EXPECT_EQ(lines[11], DevelopPanelMgr::GetInserSpaceString("垂直同步", "Don't Sync"));
  EXPECT_TRUE(lines[13].starts_with("PersistentDataPath:      "));
  // The one sub-tab button carries the page's name.
  EXPECT_EQ(ui.TextOf("FullPanel/Windows/System/TopBtns/TopBtn"), "");
  // The path above leads to an empty text, so the button made for the page is reached by its
  // place, child 1.
  EXPECT_EQ(ui.Find("FullPanel/Windows/System/TopBtns")
                ->transform()
                ->GetChild(1)
                ->object()
                ->GetComponentInChildren<engine::Text>(true)
                ->text,
            "游戏信息");

  // The size changes, then the page is hidden and shown again. The old 720 X 1280 must remain,
  // since the lines are filled once and not at each showing.
  ui.SetScreenSize(1080, 1920);
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Tab0"));
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Tab3"));
  EXPECT_EQ(Lines(kSystemLines)[4], DevelopPanelMgr::GetInserSpaceString("分辨率", "720 X 1280"));
}

TEST_F(PageTest, TheMemoryPageIsReadAtOnceAndEverySecondWhileShown) {
  Open(2);
  const std::vector<std::string> lines = Lines(kMemoryLines);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], DevelopPanelMgr::GetInserSpaceString("是否支持", "True"));
  EXPECT_TRUE(lines[4].starts_with("Used Heap Size:      ")) << lines[4];
  EXPECT_EQ(lines[8], "Allocated Memory For Graphics Driver:      0 Bytes");

  // A marker text tells whether a refresh took place: it survives until the page writes its lines
  // again.
  Line(kMemoryLines, 0)->SetText("stale");
  ui.Advance(0.5);
  EXPECT_EQ(Line(kMemoryLines, 0)->text, "stale");
  // The two halves add up to exactly one second, and the refresh is due at that point, not after
  // it.
  ui.Advance(0.5);
  EXPECT_EQ(Line(kMemoryLines, 0)->text, lines[0]);

  // Hidden, it stands still; shown again, it reads at once.
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Tab0"));
  Line(kMemoryLines, 0)->SetText("stale");
  // Long enough for three refreshes if the page kept counting while hidden.
  ui.Advance(3.0);
  EXPECT_EQ(Line(kMemoryLines, 0)->text, "stale");
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Tab2"));
  // No time is advanced after the tap, so the marker can have been replaced only by the showing
  // itself.
  EXPECT_EQ(Line(kMemoryLines, 0)->text, lines[0]);
}

TEST_F(PageTest, ShowingASubTabThatWasNeverRegisteredLogs) {
  Open(3);
  auto* page = ui.Find("FullPanel/Windows/System")->GetComponent<Tovik::DevelopOtherPanel>();
  // The capture starts after the page is open, so it holds just the errors of the two calls below.
  engine::LogCapture log;
  // The page has a single sub-tab, index 0, so 1 and -1 test both sides of the range. Each call
  // logs one error and leaves the shown lines alone.
  page->ShowTopBtnItem(1);
  page->ShowTopBtnItem(-1);
  EXPECT_EQ(log.Messages(engine::LogType::Error), (std::vector<std::string>{"请先注册按钮", "请先注册按钮"}));
  EXPECT_EQ(Lines(kSystemLines).size(), 15u);
}

TEST(DevelopOtherPanel, NamesTheVerticalSyncCounts) {
  // Counts 0 to 2 have names; 3 and -1 check that values on either side get the fallback.
  const std::pair<int, const char*> cases[] = {
      {0, "Don't Sync"}, {1, "Every V Blank"}, {2, "Every Second V Blank"}, {3, "UnKnow"}, {-1, "UnKnow"}};
  for (const auto& [count, name] : cases) EXPECT_EQ(Tovik::DevelopOtherPanel::GetvSyncNmae(count), name) << count;
}

TEST(ProcessMemory, ReadsTheKilobyteLinesOfTheStatusText) {
  const auto m = Tovik::ProcessMemory::ParseStatus(
      "Name:\tplaza\nVmSize:\t  204800 kB\nVmRSS:\t   10240 kB\nRssAnon:\t    8192 kB\nThreads:\t5\n");
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->supported);
  // The text gives kilobytes and the fields hold bytes, so 10240 kB becomes 10485760.
  EXPECT_EQ(m->residentSize, 10240 * 1024);
  EXPECT_EQ(m->privateResident, 8192 * 1024);
  EXPECT_EQ(m->virtualSize, int64_t{204800} * 1024);

  struct Case {
    const char* text;
    bool parsed;
    int64_t resident;
  };
  // A resident size is required, and alone it is enough. The overflow case is 2^53 + 1 kilobytes:
  // the number fits in 64 bits, but times 1024 it passes the largest signed value, 2^63 - 1. The
  // last case also ends in a carriage return, which must not spoil the unit.
  const Case cases[] = {
      {"", false, 0},
      {"VmSize:\t100 kB\n", false, 0},                    // no resident size
      {"VmRSS:\tmany kB\n", false, 0},                    // not a number
      {"VmRSS:\t-4 kB\n", false, 0},                      // negative
      {"VmRSS:\t99999999999999999999 kB\n", false, 0},    // does not fit
      {"VmRSS:\t9007199254740993 kB\n", false, 0},        // would overflow in bytes
      {"VmRSS:\t12 MB\n", false, 0},                      // another unit
      {"VmRSS:\t12 kB", true, 12 * 1024},                 // no final line break
      {"VmRSS 12 kB\nVmRSS:\t3 kB\r\n", true, 3 * 1024},  // a line without a colon is skipped
  };
  for (const Case& c : cases) {
    const auto parsed = Tovik::ProcessMemory::ParseStatus(c.text);
    EXPECT_EQ(parsed.has_value(), c.parsed) << c.text;
    // A rejected text has no figures to compare; the resident value in those cases is just a
    // filler.
    if (parsed) {
      EXPECT_EQ(parsed->residentSize, c.resident) << c.text;
    }
  }
}

TEST(ProcessMemory, ReadsThisProcess) {
  // Real figures differ from run to run, so only what holds for a running process is checked: some
  // memory is resident, and the virtual size is at least as large.
  const Tovik::ProcessMemory m = Tovik::ProcessMemory::Read();
  EXPECT_TRUE(m.supported);
  EXPECT_GT(m.residentSize, 0);
  EXPECT_GE(m.virtualSize, m.residentSize);
}

}  // namespace
}  // namespace devconsole
