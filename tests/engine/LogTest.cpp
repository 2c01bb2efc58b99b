/*
 * Checks how a log call reaches its subscribers: directly and in the order they subscribed, or
 * through the poster when a worker thread logs. Subscriptions, the enabled switch and the poster
 * are shared by the whole process, so each test puts back what it changed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"

using engine::Log;
using engine::LogCapture;
using engine::LogType;

TEST(Log, SubscribersReceiveExactTextInSubscriptionOrder) {
  std::vector<std::string> order;
  int a = Log::Subscribe([&](const std::string& m, const std::string& stack, LogType t) {
    EXPECT_TRUE(stack.empty());
    order.push_back("a:" + m + ":" + engine::LogTypeName(t));
  });
  int b = Log::Subscribe([&](const std::string& m, const std::string&, LogType) { order.push_back("b:" + m); });
  Log::Warning("表格：Worker 中找不到ID： 7");
  Log::Unsubscribe(a);
  Log::Unsubscribe(b);
  Log::Info("after");
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "a:表格：Worker 中找不到ID： 7:Warning");
  EXPECT_EQ(order[1], "b:表格：Worker 中找不到ID： 7");
}

TEST(Log, DisabledEmitsAndCapturesNothing) {
  LogCapture capture;
  Log::SetEnabled(false);
  Log::Error("hidden");
  Log::SetEnabled(true);
  Log::Error("shown");
  EXPECT_FALSE(capture.Contains(LogType::Error, "hidden"));
  EXPECT_TRUE(capture.Contains(LogType::Error, "shown"));
  EXPECT_FALSE(capture.ExpectNoErrors());
}

TEST(Log, SubscriberMayUnsubscribeItselfWhileCalled) {
  int calls = 0;
  int id = 0;
  // The lambda takes id by reference because Subscribe returns the value only after the lambda
  // exists.
  id = Log::Subscribe([&](const std::string&, const std::string&, LogType) {
    ++calls;
    Log::Unsubscribe(id);
  });
  Log::Info("one");
  Log::Info("two");
  EXPECT_EQ(calls, 1);
}

TEST(Log, WorkerMessagesGoThroughThePoster) {
  // Marks this thread as the main one, so that the worker below counts as another and its message
  // goes to the poster.
  engine::MainThread::Mark();
  std::vector<std::function<void()>> posted;
  std::mutex m;
  Log::SetPoster([&](std::function<void()> fn) {
    std::lock_guard lock(m);
    posted.push_back(std::move(fn));
  });
  LogCapture capture;
  // Joining first lets the loop below read posted without the lock.
  std::thread([] { Log::Warning("from worker"); }).join();
  EXPECT_FALSE(capture.Contains(LogType::Warning, "from worker"));
  for (auto& fn : posted) fn();
  EXPECT_TRUE(capture.Contains(LogType::Warning, "from worker"));
  Log::SetPoster(nullptr);
}
