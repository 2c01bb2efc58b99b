#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Language/PhoneLanguage.hpp"
#include "framework/Singleton/Singleton.hpp"

// The phone-utility bridge "com.quenor.utils.sdk": the store's review
// prompt, the device language for a new player's default, the feedback mail.
namespace Tovik {

class QuenorSDKUtils_Interface {
 public:
  virtual ~QuenorSDKUtils_Interface() = default;
  virtual void Init() = 0;
  virtual void InAppReview() = 0;
  virtual std::optional<std::string> GetCountryAndLanguage() = 0;
  virtual PhoneLanguage GetPhoneLanguage() = 0;
  virtual void EmailFeed(const std::string& email) = 0;
};

class QuenorSDKUtils_Android : public QuenorSDKUtils_Interface {
 public:
  static constexpr const char* androidJavaClassName = "com.quenor.utils.sdk";
  void Init() override;
  void InAppReview() override;
  std::optional<std::string> GetCountryAndLanguage() override;
  PhoneLanguage GetPhoneLanguage() override;
  // Never called: the facade builds the mail itself.
  void EmailFeed(const std::string& email) override;

  bool androidJavaClass = false;
  bool androidJavaObject = false;
};

class QuenorSDKUtils_Standaralone : public QuenorSDKUtils_Interface {
 public:
  void Init() override {}
  void InAppReview() override;
  std::optional<std::string> GetCountryAndLanguage() override { return "Not Use"; }
  PhoneLanguage GetPhoneLanguage() override { return PhoneLanguage::English; }
  void EmailFeed(const std::string& email) override;
};

class QuenorSDKUtilsMgr : public SDKSingleton<QuenorSDKUtilsMgr>, public QuenorSDKUtils_Interface {
 public:
  // Start-up step 3, once.
  void Init() override;
  void InAppReview() override;
  std::optional<std::string> GetCountryAndLanguage() override;
  PhoneLanguage GetPhoneLanguage() override;
  // Opens a "mailto:" address with the product's feedback subject and body.
  void EmailFeed(const std::string& email) override;

  // Percent-encoding of the UTF-8 text: unreserved characters kept, every
  // other byte "%XX" (upper case); spaces are written "+" first and every "+"
  // then becomes "%20", so a "+" of the text comes out as "%2B".
  static std::string MyEscapeURL(std::string_view url);
  // The engine's system language mapped; Unkow for a language not listed.
  static PhoneLanguage GetLanguageBySystem();

  std::shared_ptr<QuenorSDKUtils_Interface> quenorSDKUtils;
  bool isInit = false;
};
ENGINE_COMPONENT_DECL(QuenorSDKUtilsMgr)
SINGLETON_DECL(QuenorSDKUtilsMgr)

}  // namespace Tovik
