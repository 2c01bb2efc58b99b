#pragma once

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "tables/gen/Fountain.hpp"

namespace engine {
class Object;
}

namespace Tovik {

// The fountain: fills on its cycle while the main tutorial is past step 4; a
// tap collects what it holds as fruit. A time away longer than one cycle
// gives a single batch.
class PenQuanJewelUI : public Singleton<PenQuanJewelUI> {
 public:
  static constexpr float kStartDelay = 0.5f;

  engine::Ref<engine::Object> timeUI;  // the marker, the fountain object's first child
  bool isBeginDownTime = false;
  float downTime = 0;
  Fountain_PropertyBase Fountain_proper;

  void UpdateFountion();
  void GuideOver();
  void OnClickFountain();
  // Flag 102 of the trigger tutorial, or the technology that opens it.
  static bool IsOpen();

 protected:
  void Start() override;
  void Update() override;
};
ENGINE_COMPONENT_DECL(PenQuanJewelUI)
SINGLETON_DECL(PenQuanJewelUI)

}  // namespace Tovik
