#pragma once

#include <memory>

#include "engine/math/Vector.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Records/RestId.hpp"
#include "framework/UI/UIBase.hpp"

namespace engine {
class BigInteger;
class CanvasGroup;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace Tovik {

class GoldEffPanelData : public UIDataBase {};

// The amount label of a fly-in (pool "ResText_Obj"); back to its pool once
// its animation has faded it out.
class AddResAnim : public engine::Component {
 public:
  static constexpr const char* kPoolName = "ResText_Obj";
  engine::Ref<engine::Image> iocn_img;
  engine::Ref<engine::Text> num_Text;
  engine::Ref<engine::CanvasGroup> alpha;
  // The label's fade to nothing, in unscaled seconds (it leaves while the game is paused too).
  float fadeTime = 1.2f;
  bool begin = false;

  void OnInit(RestId id, const engine::BigInteger& num);

  FIELDS(AddResAnim, field("iocn_img", &AddResAnim::iocn_img), field("num_Text", &AddResAnim::num_Text),
         field("alpha", &AddResAnim::alpha), field("fadeTime", &AddResAnim::fadeTime))

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(AddResAnim)

// One flying icon (pool "ResItem"): bursts from the centre, then lands on
// the counter or button that owns the resource. Both flights run on unscaled
// time; the fade during the landing on scaled time.
class GoldItem : public engine::Component {
 public:
  static constexpr const char* kPoolName = "ResItem";
  static constexpr int kLastIndex = 14;
  engine::Ref<engine::Transform> posCom;
  engine::Ref<engine::Image> Iocn_img;
  engine::Ref<engine::CanvasGroup> alpha;
  float hideTime = 0.45f;
  int _id = 0;  // the kind whose sprite is loaded; 0 none yet
  bool beginHide = false;
  float HideCurtime = 0.0f;

  // target null: the home page's landing point of the kind.
  void IsStart(RestId id, engine::Transform* position, int index);
  // A direction from the unit circle, 150 to 350 units, either way.
  static engine::Vec3 GetLocalPosition();
  engine::Vec3 GetLocalScale();

  FIELDS(GoldItem, field("Iocn_img", &GoldItem::Iocn_img), field("alpha", &GoldItem::alpha),
         field("hideTime", &GoldItem::hideTime))

 protected:
  void Update() override;

 private:
  void Land(RestId id, int index);
  engine::Vec3 scale_ = engine::Vec3::one;
};
ENGINE_COMPONENT_DECL(GoldItem)

// The transparent overlay that plays the resource fly-ins; TipsMgr opens it
// on the first effect and keeps it.
class GoldEffPanel : public UIBase {
 public:
  static constexpr int kIcons = 15;
  engine::Ref<engine::Transform> center_trans;
  engine::Ref<engine::Transform> Num_trans;
  engine::Ref<engine::ParticleSystem> gold_eff;
  engine::Ref<engine::ParticleSystem> jewel_eff;
  engine::Ref<engine::ParticleSystem> star_eff;
  std::shared_ptr<GoldEffPanelData> mPanelData;

  void SetEffShow(RestId id, const engine::BigInteger& num);
  void SetEffShow(RestId id);
  void PlayEff(RestId id);

  FIELDS(GoldEffPanel, field("center_trans", &GoldEffPanel::center_trans), field("Num_trans", &GoldEffPanel::Num_trans),
         field("gold_eff", &GoldEffPanel::gold_eff), field("jewel_eff", &GoldEffPanel::jewel_eff),
         field("star_eff", &GoldEffPanel::star_eff))

 protected:
  void OnShow(const UIData& uiDataBase) override;

 private:
  void Begin();
  void Burst(RestId id);
};
ENGINE_COMPONENT_DECL(GoldEffPanel)

}  // namespace Tovik
