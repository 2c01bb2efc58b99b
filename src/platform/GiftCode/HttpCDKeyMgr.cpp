/*
 * Sends a gift code as a JSON POST and turns the answer into a single result for the caller.
 * SendCDK wraps the code in a record and starts SendRequest, which builds the request on the main
 * thread, hands the blocking exchange to a network thread and suspends until the response has been
 * posted back. A failed exchange or unreadable reply becomes NotNet, a non-zero retCode becomes
 * WrongKey, and zero becomes Success with the parsed reply attached.
 */
#include "platform/GiftCode/HttpCDKeyMgr.hpp"

#include <atomic>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "platform/Http/HttpClient.hpp"
#include "platform/Http/JsonRecord.hpp"
#include "platform/Http/NetSetting.hpp"
#include "platform/Http/NetThreads.hpp"

namespace Tovik {

namespace {

constexpr long kTimeoutMs = 15000;

// The exchange runs on a thread of its own; its answer is handed to the main thread,
// where the waiting routine reads it.
struct PendingPost : engine::AsyncOperation {
  // Filled in and read on the main thread, so it needs no lock.
  http::Response response;
};

void Report(const HttpCDKeyMgr::CompleteAction& action, CDKReturnCode code, std::shared_ptr<RecieveProxy> reply) {
  if (!action) return;
  // The call goes through a copy, so the callable stays alive even if the callback destroys the
  // one it came from.
  const HttpCDKeyMgr::CompleteAction copy = action;
  copy(code, std::move(reply));
}

}  // namespace

std::string HttpCDKeyMgr::HttpUrl() {
  const NetSetting setting = NetSetting::Get();
  // Plain http only to the loopback address, and only while the setting allows it.
  const bool loopback = setting.allowLoopbackHttp && setting.giftCodeHost == "127.0.0.1";
  return std::string(loopback ? "http" : "https") + "://" + setting.giftCodeHost + ":" +
         std::to_string(setting.giftCodePort) + "/velumo?opcode=10002";
}

void HttpCDKeyMgr::SendCDK(const std::string& cdk, CompleteAction completeAction) {
  auto body = std::make_shared<RequestProxy>();
  body->cdk = cdk;
  StartCoroutine(SendRequest(std::move(body), std::move(completeAction)));
}

engine::Routine HttpCDKeyMgr::SendRequest(std::shared_ptr<RequestProxy> body, CompleteAction completeAction) {
  if (!body) {
    engine::Log::Error("空的对象！");
    Report(completeAction, CDKReturnCode::WrongKey, nullptr);
    co_return;
  }
  http::Request request;
  request.method = http::Request::Method::Post;
  request.url = HttpUrl();
  request.headers = {"Content-Type: application/json"};
  request.limits.totalMs = kTimeoutMs;
  // A reply longer than this ends the exchange with ok false and so reaches the caller as NotNet.
  request.maxBody = NetSetting::Get().maxGiftReplyBytes;
  try {
    request.body = jsonrecord::Text(*body);
  } catch (const std::exception&) {
    // The writer's message would quote the code: say only what kind of fault it is.
    engine::Log::Error("礼包码不是有效的 UTF-8 文本");
    Report(completeAction, CDKReturnCode::WrongKey, nullptr);
    co_return;
  }

  auto pending = std::make_shared<PendingPost>();
  // Owns the request and shares pending, so the network thread never depends on the routine's
  // frame.
  auto exchange = [pending, request = std::move(request)] {
    http::Response response = http::Perform(request);
    auto deliver = [pending, response = std::move(response)]() mutable {
      pending->response = std::move(response);
      pending->isDone = true;
    };
    engine::PostToMain(deliver);  // without an engine no routine is left waiting
  };
  netthreads::Start(std::move(exchange));
  co_await engine::WaitFor(pending);

  const http::Response& response = pending->response;
  // ok means the exchange completed, whatever the status: a 404 arrives with ok true and is caught
  // by the second test.
  if (!response.ok || !http::IsSuccessStatus(response.status)) {
    engine::Log::Error(response.ok ? "HTTP status " + std::to_string(response.status) : response.error);
    Report(completeAction, CDKReturnCode::NotNet, nullptr);
    co_return;
  }
  co_await engine::NextFrame();
  std::string why;
  std::shared_ptr<RecieveProxy> reply = jsonrecord::Parse<RecieveProxy>(response.body, why);
  // A reply of JSON null gives no record and an empty why, so it is reported as NotNet without a
  // log line.
  if (!reply) {
    Report(completeAction, CDKReturnCode::NotNet, nullptr);
    if (!why.empty()) engine::Log::Error("礼包码回复无法解析：" + why);
    co_return;
  }
  // The refused reply is dropped here; the callback receives a null pointer with WrongKey.
  if (reply->retCode != 0) {
    Report(completeAction, CDKReturnCode::WrongKey, nullptr);
    co_return;
  }
  Report(completeAction, CDKReturnCode::Success, std::move(reply));
}

ENGINE_COMPONENT_DEFINE(HttpCDKeyMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(HttpCDKeyMgr)

}  // namespace Tovik
