/*
 * Exercises the event table, which maps a code to an ordered list of callbacks sharing one
 * signature. The first registration fixes the signature; registering, removing or firing with
 * another raises EventException, and removing the last callback frees the code for a new
 * signature. The table is static, so a callback left behind would reach later tests, which is why
 * the tests remove what they register. Handlers are matched by identity, so a test keeps the
 * callback object it registered in order to remove it later.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Event/EventMgr.hpp"

using Tovik::EType;
using Tovik::EventException;
using Tovik::EventMgr;

namespace {

// The table lives for the run, so each test takes its own code and leaves it empty.
EType Code(int n) { return static_cast<EType>(1000 + n); }

// Outside any test because PlainHandler is a plain function and cannot capture a local list. A
// test that uses it has to clear the list first.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
void PlainHandler(int value) { Calls().push_back("plain " + std::to_string(value)); }

// The message a call raised, or "" when it raised nothing.
template <class Call>
std::string RaisedMessage(Call&& call) {
  // Only EventException is turned into text; another exception passes through and fails the test.
  try {
    call();
  } catch (const EventException& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(EventMgr, MixingSignaturesOnOneCodeRaisesAndLeavesItUnchanged) {
  int runs = 0;
  EventMgr::EventCallBack<> noArgument = [&] { ++runs; };
  EventMgr::Register(EType::Test1, noArgument);

  // The message shows the enum's name for a declared code; a code made by a cast shows its number,
  // as 1001 does below.
  EXPECT_EQ(RaisedMessage([] { EventMgr::Register<int>(EType::Test1, [](int) {}); }),
            "尝试为事件Test1添加不同类型的委托，当前事件所对应的委托是Tovik::EventMgr::EventCallBack<>，"
            "要添加的委托类型为Tovik::EventMgr::EventCallBack<int>");
  // int and int64 are different signatures too.
  EXPECT_NE(RaisedMessage([] { EventMgr::UnRegistered<int64_t>(EType::Test1, [](int64_t) {}); }), "");
  EXPECT_EQ(RaisedMessage([] { EventMgr::UnRegistered<int>(EType::Test1, [](int) {}); }),
            "移除监听错误：尝试为事件Test1移除不同类型的委托，当前委托类型为Tovik::EventMgr::EventCallBack<>，"
            "要移除的委托类型为Tovik::EventMgr::EventCallBack<int>");

  EventMgr::Fire(EType::Test1);
  // A count of one shows that the refused calls neither added a callback nor removed the
  // registered one.
  EXPECT_EQ(runs, 1);
  EventMgr::UnRegistered(EType::Test1, noArgument);
  EventMgr::Fire(EType::Test1);
  EXPECT_EQ(runs, 1);
}

TEST(EventMgr, FireWithOtherArgumentsRaisesAndCallsNothing) {
  const EType code = Code(1);
  int runs = 0;
  EventMgr::EventCallBack<int> handler = [&](int) { ++runs; };
  EventMgr::Register(code, handler);
  const std::string expected = "广播事件错误：事件1001对应委托具有不同的类型";
  // Too many arguments, none, and a float where an int is registered: arguments are not converted,
  // so the last is refused as well.
  EXPECT_EQ(RaisedMessage([&] { EventMgr::Fire(code, 1, 2); }), expected);
  EXPECT_EQ(RaisedMessage([&] { EventMgr::Fire(code); }), expected);
  EXPECT_EQ(RaisedMessage([&] { EventMgr::Fire(code, 1.5f); }), expected);
  EXPECT_EQ(runs, 0);
  EventMgr::Fire(code, 7);
  EXPECT_EQ(runs, 1);
  EventMgr::UnRegistered(code, handler);
}

TEST(EventMgr, HandlersRunInRegistrationOrderWithUpToFiveArguments) {
  const EType code = Code(2);
  std::vector<std::string> seen;
  EventMgr::EventCallBack<int, std::string, float, int64_t, bool> first = [&](int a, std::string b, float c, int64_t d,
                                                                              bool e) {
    seen.push_back("first " + std::to_string(a) + b + std::to_string(c) + std::to_string(d) + (e ? "y" : "n"));
  };
  EventMgr::EventCallBack<int, std::string, float, int64_t, bool> second = [&](int, std::string b, float, int64_t,
                                                                               bool) { seen.push_back("second " + b); };
  EventMgr::Register(code, first);
  EventMgr::Register(code, second);
  // The types are spelled out because deduction would take "x" as a character pointer, which is
  // not the registered std::string.
  EventMgr::Fire<int, std::string, float, int64_t, bool>(code, 1, "x", 0.5f, int64_t{9}, true);
  // std::to_string prints 0.5 as 0.500000, and the 9 and the y follow it without a gap.
  EXPECT_EQ(seen, (std::vector<std::string>{"first 1x0.5000009y", "second x"}));
  EventMgr::UnRegistered(code, first);
  EventMgr::UnRegistered(code, second);
}

TEST(EventMgr, SameHandlerTwiceRunsTwiceAndRemovalTakesTheLatestCopy) {
  const EType code = Code(3);
  std::string order;
  EventMgr::EventCallBack<> a = [&] { order += "a"; };
  EventMgr::EventCallBack<> b = [&] { order += "b"; };
  EventMgr::Register(code, a);
  EventMgr::Register(code, b);
  EventMgr::Register(code, a);
  EventMgr::Fire(code);
  EXPECT_EQ(order, "aba");

  order.clear();
  EventMgr::UnRegistered(code, a);  // the later a goes, the first stays in front of b
  EventMgr::Fire(code);
  EXPECT_EQ(order, "ab");

  // A callback made separately from an equal lambda is another handler: nothing is removed.
  order.clear();
  // Removing a handler that is not in the list is no error as long as the signature fits: nothing
  // is raised here and the order stays "ab".
  EventMgr::UnRegistered<>(code, [&] { order += "a"; });
  EventMgr::Fire(code);
  EXPECT_EQ(order, "ab");

  EventMgr::UnRegistered(code, a);
  EventMgr::UnRegistered(code, b);
}

TEST(EventMgr, PlainFunctionsCompareByFunction) {
  const EType code = Code(4);
  Calls().clear();
  EventMgr::Register(code, &PlainHandler);
  EventMgr::Register(code, EventMgr::EventCallBack<int>(PlainHandler));
  EventMgr::Fire(code, 3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"plain 3", "plain 3"}));
  // The removals use the other spelling than the registrations did: a bare function and a wrapped
  // one count as the same handler. Two removals empty the list, so the third finds no entry for
  // the code.
  EventMgr::UnRegistered(code, PlainHandler);
  EventMgr::UnRegistered(code, EventMgr::EventCallBack<int>(&PlainHandler));
  EXPECT_EQ(RaisedMessage([&] { EventMgr::UnRegistered(code, PlainHandler); }), "移除监听错误：没有事件码1004");
}

TEST(EventMgr, LastRemovalDropsTheCodeSoItTakesAnySignatureAgain) {
  const EType code = Code(5);
  EXPECT_EQ(RaisedMessage([&] { EventMgr::UnRegistered<>(code, [] {}); }), "移除监听错误：没有事件码1005");
  EXPECT_EQ(RaisedMessage([&] { EventMgr::Fire(code, 1); }), "");  // silent without listeners

  EventMgr::EventCallBack<int> handler = [](int) {};
  EventMgr::Register(code, handler);
  EventMgr::UnRegistered(code, handler);
  EXPECT_EQ(RaisedMessage([&] { EventMgr::UnRegistered(code, handler); }), "移除监听错误：没有事件码1005");
  // The code last held an int signature, so this call without arguments would raise if the entry
  // were still there.
  EXPECT_EQ(RaisedMessage([&] { EventMgr::Fire(code); }), "");

  int runs = 0;
  EventMgr::EventCallBack<std::string> text = [&](std::string) { ++runs; };
  EventMgr::Register(code, text);
  EventMgr::Fire<std::string>(code, "now text");
  EXPECT_EQ(runs, 1);
  EventMgr::UnRegistered(code, text);

  // An empty callback registers nothing, so no entry stays behind.
  EventMgr::Register(code, EventMgr::EventCallBack<int>());
  // An entry left by the empty int callback would make this fire raise a mismatch; silence shows
  // that there is none.
  EXPECT_EQ(RaisedMessage([&] { EventMgr::Fire(code); }), "");
}

TEST(EventMgr, ChangesMadeByAHandlerApplyFromTheNextFire) {
  const EType code = Code(6);
  std::string order;
  EventMgr::EventCallBack<> late = [&] { order += "L"; };
  EventMgr::EventCallBack<> second = [&] { order += "2"; };
  EventMgr::EventCallBack<> first;
  first = [&, code] {
    // Both changes happen while the fire is running: second still runs although it was just
    // removed, and late has to wait.
    order += "1";
    EventMgr::UnRegistered(code, second);
    EventMgr::Register(code, late);
  };
  EventMgr::Register(code, first);
  EventMgr::Register(code, second);
  EventMgr::Fire(code);
  EXPECT_EQ(order, "12");  // the fire keeps the handlers it started with
  order.clear();
  // Taken out before the next fire, or it would register late once more. Only "L" then follows,
  // which shows that second is gone and late is in.
  EventMgr::UnRegistered(code, first);
  EventMgr::Fire(code);
  EXPECT_EQ(order, "L");
  EventMgr::UnRegistered(code, late);
}
