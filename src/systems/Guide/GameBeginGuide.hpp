/*
 * Exposes a set of scene transforms by name through the FIELDS list and offers two small setters,
 * one for a counter and one that moves the transform behind OnClickBtn. The anchors are
 * references, so they have to be resolved and checked before use, as SetHandPos does.
 */
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"

namespace Tovik {

// A scene component that only holds tutorial anchors; neither the step engine
// nor the scripts read it.
class GameBeginGuide : public engine::Component {
 public:
  using T = engine::Ref<engine::Transform>;
  T OnClickBtn;
  T CashcheckTargetPos;
  T ClassRoomTargetPos;
  T RecruitStudentPos;
  T FountainPos;
  T PromotePos;
  T Caper2_ClassRoomPos;
  T Caper2_BuildShopPos;
  T OfficePosPos;
  T VendingPos;
  T LiveRoomGuidePos;
  T chapter4Teacher;
  T FirstAi;
  // Not in the FIELDS list, so it begins at 1 for each new component.
  int GuideDescCount = 1;

  void SetGuideDescCount(int i) { GuideDescCount = i; }
  void SetHandPos(const engine::Vec3& pos) {
    if (engine::Transform* t = OnClickBtn.Resolve()) t->SetPosition(pos);
  }

  // An anchor is registered by the string given here, so a new one needs an entry in this list as
  // well as its declaration.
  FIELDS(GameBeginGuide, field("OnClickBtn", &GameBeginGuide::OnClickBtn),
         field("CashcheckTargetPos", &GameBeginGuide::CashcheckTargetPos),
         field("ClassRoomTargetPos", &GameBeginGuide::ClassRoomTargetPos),
         field("RecruitStudentPos", &GameBeginGuide::RecruitStudentPos),
         field("FountainPos", &GameBeginGuide::FountainPos), field("PromotePos", &GameBeginGuide::PromotePos),
         field("Caper2_ClassRoomPos", &GameBeginGuide::Caper2_ClassRoomPos),
         field("Caper2_BuildShopPos", &GameBeginGuide::Caper2_BuildShopPos),
         field("OfficePosPos", &GameBeginGuide::OfficePosPos), field("VendingPos", &GameBeginGuide::VendingPos),
         field("LiveRoomGuidePos", &GameBeginGuide::LiveRoomGuidePos),
         field("chapter4Teacher", &GameBeginGuide::chapter4Teacher), field("FirstAi", &GameBeginGuide::FirstAi))
};
ENGINE_COMPONENT_DECL(GameBeginGuide)

}  // namespace Tovik
