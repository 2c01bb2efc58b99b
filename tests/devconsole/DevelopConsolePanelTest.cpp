// The log console window: rows from the store, the collapse text, row
// recycling, the filters and their persisted switches, the scroll lock,
// clearing and the detail view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleFixture.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/ui/Selectable.hpp"

namespace devconsole {
namespace {

using engine::Log;
using Tovik::DevelopConsolePanel;

// Rows hold their colour tags as part of the text, so expected rows must be written with them;
// plain messages are white.
std::string White(const std::string& s) { return "<color=white>" + s + "</color>"; }

TEST_F(ConsoleTest, AMessageLogged120TimesHasFiveRowsTheFirstCountingTo99) {
  ClearCaptured();
  Open();
  std::vector<std::string> firstRow;
  for (int i = 1; i <= 120; ++i) {
    Log::Info("tick");
    // The count is one less than the number of messages logged and stops at 99: the 6th message
    // gives 5, the 100th gives 99, and the 101st still gives 99.
    if (i == 6 || i == 100 || i == 101) firstRow.push_back(ListedRows().front());
  }
  const std::vector<std::string> rows = ListedRows();
  // The first five copies each get a row; from the sixth on, a copy changes the first row's count
  // instead of adding another.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], White("tick") + " (99)");
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], White("tick"));
  EXPECT_EQ(firstRow,
            (std::vector<std::string>{White("tick") + " (5)", White("tick") + " (99)", White("tick") + " (99)"}));
}

TEST_F(ConsoleTest, OneHundredFiftyMessagesListTheNewest99OnRecycledRows) {
  ClearCaptured();
  Open();
  for (int i = 0; i < 150; ++i) Log::Info("m" + std::to_string(i));
  std::vector<std::string> expected;
  // Of m0 to m149 the newest 99 remain, and 150 - 99 = 51 makes m51 the oldest one listed.
  for (int i = 51; i < 150; ++i) expected.push_back(White("m" + std::to_string(i)));
  EXPECT_EQ(ListedRows(), expected);
  // The pool stops growing at 99 row objects, so the 51 later messages were put on rows already
  // made.
  EXPECT_EQ(Console()->spawnPoolList.size(), 99u);
  ASSERT_EQ(Console()->DevelopLogIDList.size(), 99u);
  // A recycled row has to take over the id of its new message as well as the text, or a tap would
  // show the wrong details.
  EXPECT_EQ(Console()->DevelopLogIDList.back().Resolve()->id, Mgr().GetConsoleLogDic().back()->id);
}

TEST_F(ConsoleTest, TheSwitchesStartAtTheirDefaultsAndPersistAcrossARestart) {
  Open();
  DevelopConsolePanel* console = Console();
  EXPECT_FALSE(console->m_lock);
  EXPECT_TRUE(console->m_normalLog && console->m_warningLog && console->m_errorLog);

  ASSERT_TRUE(ui.SetToggle(std::string(kConsole) + "/Toolbar/Lock", true));
  ASSERT_TRUE(ui.SetToggle(std::string(kConsole) + "/Toolbar/Warning", false));
  ASSERT_TRUE(ui.SetToggle(std::string(kConsole) + "/Toolbar/Error", false));
  // Switching off and on again ends at the default value but writes the key, which the check for a
  // stored 1 relies on.
  ASSERT_TRUE(ui.SetToggle(std::string(kConsole) + "/Toolbar/Error", true));
  ASSERT_TRUE(ui.TypeText(std::string(kConsole) + "/Toolbar/Search", "shop"));

  // The store is reopened before the new console is made, so the switches it starts with can come
  // only from what was written out.
  RestartStore();
  MakeConsole();
  Open();
  console = Console();
  EXPECT_TRUE(console->m_lock);
  EXPECT_TRUE(console->m_normalLog);
  EXPECT_FALSE(console->m_warningLog);
  EXPECT_TRUE(console->m_errorLog);
  EXPECT_EQ(console->m_filterStr, "");  // the search text is not kept
  // The widgets are checked beside the fields: a restored field with a toggle left at its default
  // would show the user the wrong state.
  EXPECT_TRUE(console->lockToggle.Resolve()->isOn());
  EXPECT_FALSE(console->warningToggle.Resolve()->isOn());
  const engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // The fallback of -1 is neither on nor off, so a missing key cannot pass for a stored value.
  EXPECT_EQ(store.GetInt(DevelopConsolePanel::kLockKey, -1), 1);
  EXPECT_EQ(store.GetInt(DevelopConsolePanel::kWarningKey, -1), 0);
  EXPECT_EQ(store.GetInt(DevelopConsolePanel::kErrorKey, -1), 1);
  // The normal switch was never touched. Its key must be absent, which shows that starting a
  // console does not write the defaults.
  EXPECT_FALSE(store.HasKey(DevelopConsolePanel::kNormalKey));
}

TEST_F(ConsoleTest, ATypeSwitchedOffIsListedNeitherAtShowNorOnArrival) {
  struct Case {
    const char* toggle;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"Normal", {"<color=yellow>w1</color>", "<color=red>e1</color>", "<color=yellow>w2</color>"}},
      {"Warning", {White("n1"), "<color=red>e1</color>", White("n2")}},
      {"Error", {White("n1"), "<color=yellow>w1</color>", White("n2"), "<color=yellow>w2</color>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    MakeConsole();
    ClearCaptured();
    Open();
    const std::string toggle = std::string(kConsole) + "/Toolbar/" + c.toggle;
    Log::Info("n1");
    Log::Warning("w1");
    Log::Error("e1");
    // Three messages are already listed at this point, so the switch has to list them anew; the
    // two logged after it test the filter on arrival.
    ASSERT_TRUE(ui.SetToggle(toggle, false));
    Log::Info("n2");
    Log::Warning("w2");
    EXPECT_EQ(ListedRows(), c.listed);
    // The frame's counter counts them all the same.
    EXPECT_EQ(Mgr().WarningCount, 2u);
    // Needed for the next case as well: the switches persist, and the next console would otherwise
    // start with this type still off. The five rows are n1, w1, e1, n2 and w2, so filtered
    // messages were kept in the store.
    ASSERT_TRUE(ui.SetToggle(toggle, true));
    EXPECT_EQ(ListedRows().size(), 5u);
  }
}

TEST_F(ConsoleTest, TheSearchTextListsOnlyMessagesContainingIt) {
  ClearCaptured();
  Open();
  Log::Info("shop built");
  Log::Info("Shop sold");
  Log::Warning("no shop");
  // The search minds upper and lower case, so "Shop sold" is left out, and it looks at all message
  // types.
  ASSERT_TRUE(ui.TypeText(std::string(kConsole) + "/Toolbar/Search", "shop"));
  EXPECT_EQ(ListedRows(), (std::vector<std::string>{White("shop built"), "<color=yellow>no shop</color>"}));
  Log::Info("shop closed");
  // Logged last but without the search text, so the row before it has to stay the last one.
  Log::Info("idle");
  EXPECT_EQ(ListedRows().back(), White("shop closed"));
  // The colour tags are part of what is searched.
  ASSERT_TRUE(ui.Invoke(std::string(kConsole) + "/Toolbar/Clear"));
  Log::Warning("w");
  // The box still holds the earlier word and is emptied first, so that the search is for "yellow"
  // alone. The message "w" does not contain that word itself and is found by its colour tag.
  Console()->searchInput.Resolve()->SetTextWithoutNotify("");
  ASSERT_TRUE(ui.TypeText(std::string(kConsole) + "/Toolbar/Search", "yellow"));
  EXPECT_EQ(ListedRows(), std::vector<std::string>{"<color=yellow>w</color>"});
}

TEST_F(ConsoleTest, NewMessagesScrollToTheEndUnlessLocked) {
  ClearCaptured();
  Open();
  for (int i = 0; i < 40; ++i) Log::Info("line " + std::to_string(i));
  engine::ScrollRect* scroll = Console()->scrollRect.Resolve();
  // Position 0 is the bottom of the list and 1 the top.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);

  ASSERT_TRUE(ui.SetToggle(std::string(kConsole) + "/Toolbar/Lock", true));
  // Moved to the top on purpose: at the bottom, a list that wrongly followed the new message would
  // look the same as one that stayed.
  scroll->SetVerticalNormalizedPosition(1.0f);
  Log::Info("while locked");
  // A frame passes so that a scroll put off until the next update would be noticed too.
  ui.Tick();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  EXPECT_EQ(ListedRows().back(), White("while locked"));

  ASSERT_TRUE(ui.SetToggle(std::string(kConsole) + "/Toolbar/Lock", false));
  Log::Info("unlocked");
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ConsoleTest, ClearEmptiesTheListAndTheStoreButKeepsTheCounters) {
  ClearCaptured();
  Open();
  Log::Warning("w");
  Log::Info("n");
  ASSERT_TRUE(ui.Tap(std::string(kConsole) + "/Toolbar/Clear"));
  EXPECT_TRUE(ListedRows().empty());
  EXPECT_TRUE(Mgr().GetConsoleLogDic().empty());
  // The counters belong to the manager and not to the list, so the warning is still counted after
  // its row is gone.
  EXPECT_EQ(Mgr().WarningCount, 1u);
  Log::Info("later");
  EXPECT_EQ(ListedRows(), std::vector<std::string>{White("later")});
}

TEST_F(ConsoleTest, TappingARowShowsItsMessageAnEmptyLineAndItsStackTrace) {
  ClearCaptured();
  Open();
  Log::Error("broken");
  Log::Info("fine");
  EXPECT_EQ(ui.TextOf(std::string(kConsole) + "/Detail/Text"), "");
  // Rows keep the template's name; give the first listed one its own.
  Tovik::DevelopLogID* first = Console()->DevelopLogIDList.front().Resolve();
  // The path of a tap needs a name that no other row has. The front of the list is the oldest
  // message, here the error.
  first->object()->name = "First";
  ASSERT_TRUE(ui.Tap(std::string(kRows) + "/First"));
  // The detail text is the coloured message, a blank line, then the stack trace in white; the
  // trace is empty here, which leaves the bare tags.
  EXPECT_EQ(ui.TextOf(std::string(kConsole) + "/Detail/Text"), "<color=red>broken</color>\n\n<color=white></color>");
}

TEST_F(ConsoleTest, MessagesLoggedWhileTheWindowIsHiddenAreListedOnceWhenShownAgain) {
  ClearCaptured();
  Open();
  Log::Info("one");
  // Closing folds the whole panel. On reopening, "two" has to be added without listing "one" a
  // second time.
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Close"));
  Log::Info("two");
  Open();
  EXPECT_EQ(ListedRows(), (std::vector<std::string>{White("one"), White("two")}));
  // The other way to hide the window: the panel stays open and another tab takes its place.
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Tab1"));
  Log::Info("three");
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Tab0"));
  EXPECT_EQ(ListedRows(), (std::vector<std::string>{White("one"), White("two"), White("three")}));
}

}  // namespace
}  // namespace devconsole
