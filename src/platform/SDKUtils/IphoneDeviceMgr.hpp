#pragma once

#include <string>

#include "framework/Singleton/Singleton.hpp"

// The iPhone model lookup and the iOS components; the Android game uses none.
namespace Tovik {

enum class IphoneDeviceModel {
  UnKnow = 0,
  iPhone_SE_1,
  iPhone_SE_2,
  iPhone_SE_3,
  iPhone_6,
  iPhone_6_PLUS,
  iPhone_7,
  iPhone_7_PLUS,
  iPhone_8,
  iPhone_8_PLUS,
  iPhone_X,
  iPhone_XR,
  iPhone_XS,
  iPhone_XS_MAX,
  iPhone_11,
  iPhone_11_PRO,
  iPhone_11_PRO_MAX,
  iPhone_12,
  iPhone_12_MINI,
  iPhone_12_PRO,
  iPhone_12_PP0_MAX,
  iPhone_13,
  iPhone_13_MINI,
  iPhone_13_PRO,
  iPhone_13_PP0_MAX,
  iPhone_14,
  iPhone_14_PLUS,
  iPhone_14_PRO,
  iPhone_14_PP0_MAX,
  iPhone_15,
  iPhone_15_PLUS,
  iPhone_15_PRO,
  iPhone_15_PP0_MAX,
};

class IphoneDeviceMgr {
 public:
  // Computed once from the device model code (logged).
  IphoneDeviceModel GetDeviceModel();
  // Models 25 to 32, and an unknown one.
  bool IsIphone14_15();
  float GetHeadHight();
  static IphoneDeviceModel ModelOfCode(const std::string& code);
  static const char* ModelName(IphoneDeviceModel model);

  bool isInitDeviceModel = false;
  IphoneDeviceModel deviceModel = IphoneDeviceModel::UnKnow;
  float headHight = 0.0f;  // never set
};

class AppTrackingIOS : public engine::Component {};
ENGINE_COMPONENT_DECL(AppTrackingIOS)
class IOS_GameCenter : public engine::Component {};
ENGINE_COMPONENT_DECL(IOS_GameCenter)
class NotificationIOS : public Singleton<NotificationIOS> {};
ENGINE_COMPONENT_DECL(NotificationIOS)
SINGLETON_DECL(NotificationIOS)

}  // namespace Tovik
