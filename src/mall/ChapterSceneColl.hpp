#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/WorldRef.hpp"
#include "playerdata/PlayerDataServices.hpp"
#include "playerdata/SaveRecords.hpp"

#include "engine/scene/Object.hpp"
#include "engine/ui/Text.hpp"

namespace Tovik {

// The chapter scene's controller: its creation brings the chapter to life in
// a fixed order (the save repair, the path network and room models, every
// scene manager, the HUD, the timed systems, the music, then the tutorial or
// the offline revenue, the task checks, the double-income correction and the
// retention event); afterwards it counts the double income down.
class ChapterSceneColl : public engine::Component, public ChapterSceneState {
 public:
  // The component of the running chapter scene; null without one.
  static ChapterSceneColl* Ins();

  SaveRef<StoreDataSave> storeSave;
  // False until the creation steps have run up to the double-income
  // correction: the focus-loss save stamps the offline time only when it is
  // true, and restored purchases show their tips only then.
  bool GameBegin = false;
  // The car park's free-space labels, from the chapter's "Chapter{ch}UI".
  engine::Ref<engine::Text> ParkingText_Down, ParkingText_Up_left, ParkingText_Up_right;
  // Per cash-check counter: its desk model and its queue model.
  std::vector<engine::Ref<engine::Object>> cashCheckmModel;
  std::vector<engine::Ref<engine::Object>> cashCheckQuqeModel;

  // The world-space canvas of bubbles and pop-ups.
  engine::Object* wordCanvas() const;
  void ShoproomMaxLv() {}

  // The days since the last chapter start that send a retention event.
  static bool SendsRetention(int n) { return (n >= 2 && n <= 7) || n == 14; }

  FIELDS(ChapterSceneColl, field("cashCheckmModel", &ChapterSceneColl::cashCheckmModel),
         field("cashCheckQuqeModel", &ChapterSceneColl::cashCheckQuqeModel))

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // After the camera starts: the offline revenue and the camera's first
  // place once the tutorial is over, else the tutorial.
  void SceneManager_sceneLoaded();

  // Steps that reach the camera and effects managers built beside this one:
  // EffectMgr::OnInit, CameraExcursion::OnInit and UpdateChangeCamPos (kind
  // a CamToTrans value: 0 a shop room, 5 the mall door; no callback). Each
  // stays one call until those managers land; virtual so a test sees them.
  virtual void EffectMgr_OnInit();
  virtual void CameraExcursion_OnInit();
  virtual void CameraExcursion_UpdateChangeCamPos(int kind, int roomIndex, bool immediateChange);

 private:
  void CorrectDoubleIncome();
  void SendRetention();
  void LoadChapterUI();
  static inline WorldRef<ChapterSceneColl> ins_;
};
ENGINE_COMPONENT_DECL(ChapterSceneColl)

// Whether the current chapter's main tutorial is over: chapter 1 from rate 5
// on (chapter 2's tutorial leaves the rate at 11), chapter 2 from 11, chapter
// 3 from 21.
bool ChapterTutorialOver(int chapter, int guideRate);

}  // namespace Tovik
