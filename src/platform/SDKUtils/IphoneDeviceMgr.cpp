/*
 * Turns the engine's device model code into an IphoneDeviceModel through one constant table, which
 * also supplies the printable names. The instance methods all go through GetDeviceModel, which
 * does the lookup on its first call and answers from the stored result afterwards. The two static
 * lookups keep no state and can be used without an instance.
 */
#include "platform/SDKUtils/IphoneDeviceMgr.hpp"

#include <string_view>

#include "engine/base/Log.hpp"
#include "engine/platform/AppInfo.hpp"

namespace Tovik {

namespace {

// Two codes may share a model, but no code appears twice, so the order of the rows does not
// matter.
struct ModelCode {
  std::string_view code;
  IphoneDeviceModel model;
  const char* name;
};

// Writes the enumerator once and derives its text from it, so the name and the value cannot drift
// apart.
#define PK_MODEL(code, value) \
  { code, IphoneDeviceModel::value, #value }
constexpr ModelCode kModels[] = {
    PK_MODEL("iPhone8,4", iPhone_SE_1),    PK_MODEL("iPhone12,8", iPhone_SE_2),
    PK_MODEL("iPhone14,6", iPhone_SE_3),   PK_MODEL("iPhone7,2", iPhone_6),
    PK_MODEL("iPhone7,1", iPhone_6_PLUS),  PK_MODEL("iPhone9,1", iPhone_7),
    PK_MODEL("iPhone9,3", iPhone_7),       PK_MODEL("iPhone9,2", iPhone_7_PLUS),
    PK_MODEL("iPhone9,4", iPhone_7_PLUS),  PK_MODEL("iPhone10,1", iPhone_8),
    PK_MODEL("iPhone10,4", iPhone_8),      PK_MODEL("iPhone10,2", iPhone_8_PLUS),
    PK_MODEL("iPhone10,5", iPhone_8_PLUS), PK_MODEL("iPhone10,3", iPhone_X),
    PK_MODEL("iPhone10,6", iPhone_X),      PK_MODEL("iPhone11,8", iPhone_XR),
    PK_MODEL("iPhone11,2", iPhone_XS),     PK_MODEL("iPhone11,4", iPhone_XS_MAX),
    PK_MODEL("iPhone11,6", iPhone_XS_MAX), PK_MODEL("iPhone12,1", iPhone_11),
    PK_MODEL("iPhone12,3", iPhone_11_PRO), PK_MODEL("iPhone12,5", iPhone_11_PRO_MAX),
    PK_MODEL("iPhone13,2", iPhone_12),     PK_MODEL("iPhone13,1", iPhone_12_MINI),
    PK_MODEL("iPhone13,3", iPhone_12_PRO), PK_MODEL("iPhone13,4", iPhone_12_PP0_MAX),
    PK_MODEL("iPhone14,5", iPhone_13),     PK_MODEL("iPhone14,4", iPhone_13_MINI),
    PK_MODEL("iPhone14,2", iPhone_13_PRO), PK_MODEL("iPhone14,3", iPhone_13_PP0_MAX),
    PK_MODEL("iPhone14,7", iPhone_14),     PK_MODEL("iPhone14,8", iPhone_14_PLUS),
    PK_MODEL("iPhone15,2", iPhone_14_PRO), PK_MODEL("iPhone15,3", iPhone_14_PP0_MAX),
    PK_MODEL("iPhone15,4", iPhone_15),     PK_MODEL("iPhone15,5", iPhone_15_PLUS),
    PK_MODEL("iPhone16,1", iPhone_15_PRO), PK_MODEL("iPhone16,2", iPhone_15_PP0_MAX),
};
#undef PK_MODEL

}  // namespace

IphoneDeviceModel IphoneDeviceMgr::ModelOfCode(const std::string& code) {
  for (const ModelCode& m : kModels)
    if (m.code == code) return m.model;
  return IphoneDeviceModel::UnKnow;
}

const char* IphoneDeviceMgr::ModelName(IphoneDeviceModel model) {
  // The first matching row answers. iPhone_7 has two rows, but both carry the same name.
  for (const ModelCode& m : kModels)
    if (m.model == model) return m.name;
  return "UnKnow";
}

IphoneDeviceModel IphoneDeviceMgr::GetDeviceModel() {
  // A separate flag is needed because UnKnow is also a valid result; testing the model instead
  // would repeat the lookup on an unlisted device.
  if (isInitDeviceModel) return deviceModel;
  isInitDeviceModel = true;
  const std::string& code = engine::Application::info().deviceModel;
  engine::Log::Error("设备型号：" + code);
  deviceModel = ModelOfCode(code);
  return deviceModel;
}

bool IphoneDeviceMgr::IsIphone14_15() {
  // Relies on the enumerator order: "iPhone15,4" is iPhone_15, number 29, so true; "iPhone14,5" is
  // iPhone_13, number 21, so false. Inserting a model before iPhone_14 shifts this range.
  const int model = static_cast<int>(GetDeviceModel());
  return model == 0 || (model >= 25 && model <= 32);
}

float IphoneDeviceMgr::GetHeadHight() {
  engine::Log::Info(std::string("当前设备：") + ModelName(GetDeviceModel()));
  return headHight;
}

ENGINE_COMPONENT_DEFINE(AppTrackingIOS, engine::Component, "")
ENGINE_COMPONENT_DEFINE(IOS_GameCenter, engine::Component, "")
ENGINE_COMPONENT_DEFINE(NotificationIOS, engine::Component, "")
SINGLETON_DEFINE(NotificationIOS)

}  // namespace Tovik
