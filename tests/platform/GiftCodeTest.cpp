// The gift-code client against a loopback message server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/base/Log.hpp"
#include "platform/GiftCode/HttpCDKeyMgr.hpp"
#include "platform/Http/HttpClient.hpp"
#include "platform/NetFixture.hpp"

using Tovik::CDKReturnCode;
using Tovik::HttpCDKeyMgr;

namespace {

// Distinctive enough that finding it in a log message can only mean the code itself was logged.
constexpr const char* kCode = "GIFT-7Q2X-9ZZ4";

// Send passes a code through SendCDK and turns the loop until the callback has come, while the
// server gives the reply a test has set with Answer. The log is captured throughout, so a test can
// end by checking that the code never got into it.
class GiftCode : public testsupport::NetFixture {
 protected:
  struct Result {
    CDKReturnCode code;
    std::shared_ptr<Tovik::RecieveProxy> reply;
  };
  std::optional<Result> Send(const std::string& cdk = kCode) {
    std::optional<Result> result;
    HttpCDKeyMgr::Ins()->SendCDK(cdk, [&](CDKReturnCode code, std::shared_ptr<Tovik::RecieveProxy> reply) {
      EXPECT_FALSE(result) << "a second result";
      result = Result{code, std::move(reply)};
    });
    // The callback writes to a local by reference, so the loop has to turn until it has run.
    // Without a result the optional stays empty, which callers check before they look inside.
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result;
  }
  void ExpectCodeNeverLogged() {
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(kCode), std::string::npos) << entry.message;
  }
  engine::LogCapture log;
};

TEST_F(GiftCode, TheServerReceivesAJsonPostWithTheCode) {
  server.Answer("/velumo", 200, R"({"cdkType":3,"cdkNum":"500","retCode":0})");
  ASSERT_TRUE(Send());
  const auto seen = server.Requests();
  // Exactly one request: the code is not sent twice.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/velumo?opcode=10002");
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].body, std::string(R"({"cdk":")") + kCode + R"("})");
  ExpectCodeNeverLogged();
}

TEST_F(GiftCode, TheReplyDecidesTheResult) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    CDKReturnCode code;
  };
  // A readable reply is judged by retCode: 0 is Success, 5 is WrongKey. Without a usable reply the
  // result is NotNet. That includes "null", which is valid JSON but holds no record, and a status
  // of 500 even though its body says retCode 0. The last body is well formed too, but its 70000
  // digits exceed the limit of 65536 bytes.
  const Case cases[] = {
      {"accepted", 200, R"({"cdkType":3,"cdkNum":"500","retCode":0})", CDKReturnCode::Success},
      {"refused", 200, R"({"cdkType":0,"cdkNum":"","retCode":5})", CDKReturnCode::WrongKey},
      {"not JSON", 200, "<html>busy</html>", CDKReturnCode::NotNet},
      {"JSON null", 200, "null", CDKReturnCode::NotNet},
      {"a server error", 500, R"({"retCode":0})", CDKReturnCode::NotNet},
      {"a reply over 64 KiB", 200, R"({"cdkNum":")" + std::string(70000, '9') + R"(","retCode":0})",
       CDKReturnCode::NotNet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.Answer("/velumo", c.status, c.body);
    const auto result = Send();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->code, c.code);
    // The reply is handed over on Success only. A refused code gives null although the server's
    // answer could be read.
    EXPECT_EQ(result->reply != nullptr, c.code == CDKReturnCode::Success);
    if (result->reply) {
      EXPECT_EQ(result->reply->cdkType, 3);
      EXPECT_EQ(result->reply->cdkNum, "500");
    }
  }
  ExpectCodeNeverLogged();
}

TEST_F(GiftCode, NoServerOrNoBodyGivesNoResultFromTheServer) {
  // A port nobody listens on.
  Tovik::NetSetting setting = Tovik::NetSetting::Get();
  {
    testsupport::LoopbackServer gone;
    // The port was just in use by this server and is free again when the scope ends, so the
    // request finds no listener there.
    setting.giftCodePort = gone.port();
  }
  Tovik::NetSetting::Set(setting);
  auto result = Send();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->code, CDKReturnCode::NotNet);

  std::optional<CDKReturnCode> none;
  HttpCDKeyMgr::Ins()->StartCoroutine(
      HttpCDKeyMgr::Ins()->SendRequest(nullptr, [&](CDKReturnCode code, auto) { none = code; }));
  // A null request ends within StartCoroutine, so the result is there without turning the loop. It
  // is WrongKey, not NotNet, since no connection was tried.
  EXPECT_EQ(none, CDKReturnCode::WrongKey);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "空的对象！"));
  ExpectCodeNeverLogged();
}

TEST_F(GiftCode, PlainHttpIsRefusedUnlessItGoesToTheLoopbackAddressWithTheSwitchOn) {
  SetLoopback(false);
  EXPECT_THAT(HttpCDKeyMgr::HttpUrl(), ::testing::StartsWith("https://127.0.0.1:"));
  server.Answer("/velumo", 200, R"({"retCode":0})");
  auto result = Send();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->code, CDKReturnCode::NotNet);  // https to a plain server
  // The server may have noticed the connection, but a TLS handshake is no HTTP request, so an
  // entry for it has no method.
  EXPECT_TRUE(server.Requests().empty() || server.Requests()[0].method.empty());

  struct Case {
    std::string url;
    bool loopbackOn;
    bool allowed;
  };
  const Case cases[] = {
      {"https://msg.example:8080/velumo", false, true},
      {"http://127.0.0.1:80/x", false, false},
      {"http://127.0.0.1:80/x", true, true},
      {"http://localhost:80/x", true, false},
      {"http://127.0.0.2:80/x", true, false},
      {"http://msg.example/x", true, false},
      {"ftp://127.0.0.1/x", true, false},
      {"file:///etc/passwd", true, false},
  };
  for (const Case& c : cases) {
    SetLoopback(c.loopbackOn);
    EXPECT_EQ(Tovik::http::IsAllowedUrl(c.url), c.allowed) << c.url << " loopback " << c.loopbackOn;
  }
}

}  // namespace
