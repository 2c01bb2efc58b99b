/*
 * Answers calls to the Android bridge classes from per-class scripts and keeps a log of them.
 * GetInstance, Call and CallText first go through one recording helper, which logs the call and
 * throws if the class's script lists the method; the answer is read from the script after that.
 * Log and scripts share one per-engine state, so a new engine starts with both empty.
 */
#include "platform/Local/LocalBridge.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/Local/LocalServices.hpp"

namespace Tovik::Local {

namespace {

struct Bridges {
  std::map<std::string, BridgeScript, std::less<>> scripts;
  std::vector<BridgeCall> calls;
};

void Record(std::string_view className, std::string_view method, std::vector<std::string> args) {
  // Logged before the throw check, so a call scripted to fail still shows up in Calls.
  PerEngine<Bridges>().calls.push_back({std::string(className), std::string(method), std::move(args)});
  BridgeScript& script = AndroidBridge::Script(className);
  if (std::find(script.throwing.begin(), script.throwing.end(), method) != script.throwing.end())
    throw std::runtime_error(std::string(className) + "." + std::string(method) + " failed");
}

}  // namespace

BridgeScript& AndroidBridge::Script(std::string_view className) {
  auto& scripts = PerEngine<Bridges>().scripts;
  auto it = scripts.find(className);
  // A class nobody scripted gets the default script: object present, nothing throwing, text
  // "us-en".
  if (it == scripts.end()) it = scripts.emplace(std::string(className), BridgeScript{}).first;
  return it->second;
}

bool AndroidBridge::GetInstance(std::string_view className) {
  Record(className, "GetInstance", {});
  return !Script(className).noObject;
}

void AndroidBridge::Call(std::string_view className, std::string_view method, std::vector<std::string> args) {
  Record(className, method, std::move(args));
}

std::optional<std::string> AndroidBridge::CallText(std::string_view className, std::string_view method) {
  Record(className, method, {});
  return Script(className).textAnswer;
}

std::vector<BridgeCall> AndroidBridge::Calls() { return PerEngine<Bridges>().calls; }

std::vector<BridgeCall> AndroidBridge::Calls(std::string_view className, std::string_view method) {
  std::vector<BridgeCall> found;
  for (const BridgeCall& call : PerEngine<Bridges>().calls)
    if (call.className == className && call.method == method) found.push_back(call);
  return found;
}

}  // namespace Tovik::Local
