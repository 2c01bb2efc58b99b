#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/nrbf/Schema.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

enum class CDKReturnCode : int32_t {
  Success = 0,   // the server accepted the code
  NotNet = 1,    // no usable answer
  WrongKey = 2,  // the server refused the code, or there was nothing to send
};

class RequestProxy {
 public:
  std::string cdk;
};

class RecieveProxy {
 public:
  int32_t cdkType = 0;  // kind of reward, as the server sends it
  std::string cdkNum;   // amount or content of the reward, as the server sends it
  int32_t retCode = 0;  // 0 accepted, anything else refused
};

// Sends a gift code to the message server and reports whether it was
// accepted, with the reply. What an accepted code grants is not decided:
// nothing applies a reply. The code itself is never logged.
class HttpCDKeyMgr : public Singleton<HttpCDKeyMgr> {
 public:
  using CompleteAction = std::function<void(CDKReturnCode, std::shared_ptr<RecieveProxy>)>;

  // Main thread: starts the request routine on this object; completeAction
  // (may be none) gets one result, on the main thread.
  void SendCDK(const std::string& cdk, CompleteAction completeAction);
  // The request routine; a null body answers WrongKey with "空的对象！".
  engine::Routine SendRequest(std::shared_ptr<RequestProxy> body, CompleteAction completeAction);

  // POST to the message server (the host setting) on port 8080, path "/velumo", query "opcode=10002".
  static std::string HttpUrl();
};
ENGINE_COMPONENT_DECL(HttpCDKeyMgr)
SINGLETON_DECL(HttpCDKeyMgr)

}  // namespace Tovik

template <>
struct engine::nrbf::Schema<Tovik::RequestProxy> {
  using T = Tovik::RequestProxy;
  static constexpr std::string_view kName = "RequestProxy";
  static constexpr auto kMembers = std::make_tuple(Field("cdk", &T::cdk));
};

template <>
struct engine::nrbf::Schema<Tovik::RecieveProxy> {
  using T = Tovik::RecieveProxy;
  static constexpr std::string_view kName = "RecieveProxy";
  static constexpr auto kMembers =
      std::make_tuple(Field("cdkType", &T::cdkType), Field("cdkNum", &T::cdkNum), Field("retCode", &T::retCode));
};
