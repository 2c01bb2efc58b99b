#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The stand-in of the maker's Android bridge classes (analytics, Facebook
// events and sharing, the phone utilities). A bridge call is synchronous, as
// a call into the phone's runtime is; tests script a class as missing (its
// GetInstance answers none) or a method as throwing.
namespace Tovik::Local {

struct BridgeScript {
  bool noObject = false;
  // Methods that throw when called ("GetInstance" included).
  std::vector<std::string> throwing;
  // What a text call answers ("GetCountryAndLanguage"); none answers null.
  std::optional<std::string> textAnswer = "us-en";
};

struct BridgeCall {
  std::string className;
  std::string method;
  std::vector<std::string> args;
};

class AndroidBridge {
 public:
  // The script of one bridge class for this engine's run.
  static BridgeScript& Script(std::string_view className);
  // The class's "GetInstance": false for a missing object.
  static bool GetInstance(std::string_view className);
  // Throws std::runtime_error for a scripted method.
  static void Call(std::string_view className, std::string_view method, std::vector<std::string> args = {});
  static std::optional<std::string> CallText(std::string_view className, std::string_view method);
  // Every call made in this engine's run, oldest first.
  static std::vector<BridgeCall> Calls();
  static std::vector<BridgeCall> Calls(std::string_view className, std::string_view method);
};

}  // namespace Tovik::Local
