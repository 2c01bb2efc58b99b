/*
 * Runs the two loading screens, which share LoadingBarStep and end by loading the player's chapter
 * scene. SceneLoadingMgr waits for StartLoading, which picks the canvas for the screen's shape;
 * JumpSceneMgr starts by itself in Awake, after which it fills in the chapter's icon and name.
 * From then on each Update advances the value, requests the scene once when the bar is full, and
 * draws the bar.
 */
#include "framework/Loading/SceneLoadingMgr.hpp"

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/input/Screen.hpp"
#include "framework/Loading/LoadingBar.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

namespace {

int CurrentChapter() {
  std::function<int()> chapter = GameServices::Get().CurChapter;
  return chapter ? chapter() : 1;
}

void SetActive(const engine::Ref<engine::Object>& obj, bool value) {
  if (engine::Object* o = obj.Resolve()) o->SetActive(value);
}

}  // namespace

void SceneLoadingParm::ShowName() {
  SetActive(androidName, true);
  SetActive(iosName, false);
}

void SceneLoadingMgr::StartLoading() {
  ShowCanvas();
  startLoad = true;
  curLoadedValue = 0.0f;
  // Read once here, so a change of chapter while the bar runs does not alter the scene that is
  // loaded.
  sceneID = CurrentChapter();
}

void SceneLoadingMgr::ShowCanvas() {
  // Divided as floats: 2400 x 1080 gives 2.22 and the tall canvas, where integer division would
  // give 2 and miss the 2.1 limit. 1920 x 1080 gives 1.78 and the normal canvas.
  const float ratio = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  const bool tall = ratio > kTallRatio;
  SetActive(hightCanvasObj, tall);
  SetActive(normalCanvasObj, !tall);
  distance = tall ? kTallDistance : kNormalDistance;
  engine::Object* canvas = (tall ? hightCanvasObj : normalCanvasObj).Resolve();
  SceneLoadingParm* parm = canvas ? canvas->GetComponent<SceneLoadingParm>() : nullptr;
  // Stored even when null: Update then passes no widgets to Show, but the value still advances and
  // the chapter is still loaded.
  loadingParm = parm;
  if (!parm) {
    engine::Log::Error("SceneLoadingMgr: the loading canvas has no SceneLoadingParm");
    return;
  }
  parm->ShowName();
  if (AutoMachCanvasScaler* scaler = parm->autoMachCanvasScaler.Resolve()) scaler->Init(true);
}

void SceneLoadingMgr::SetParticPos(float value) {
  SceneLoadingParm* parm = loadingParm.Resolve();
  // Takes a fraction, not the percentage that Show takes: 0.5 on the tall canvas puts the particle
  // at 360.
  particPos.x = distance * value;
  if (engine::Transform* particle = parm ? parm->ParticTrans.Resolve() : nullptr) particle->SetLocalPosition(particPos);
}

void SceneLoadingMgr::Update() {
  if (!startLoad) return;
  if (LoadingBarStep::Advance(curLoadedValue, rate)) {
    LoadingBarStep::LoadChapterScene(sceneID);
    // Stops further frames, so the scene is requested once; this frame still goes on to draw 100%.
    startLoad = false;
  }
  SceneLoadingParm* parm = loadingParm.Resolve();
  LoadingBarStep::Show(curLoadedValue, parm ? parm->LoadFillImage.Resolve() : nullptr,
                       parm ? parm->PrecenText.Resolve() : nullptr, parm ? parm->ParticTrans.Resolve() : nullptr,
                       particPos, distance);
}

void JumpSceneMgr::Awake() {
  startLoad = true;
  curLoadedValue = 0.0f;
  sceneID = CurrentChapter();
  // A chapter without its icon or name is a content fault: logged, the bar still runs.
  const size_t index = static_cast<size_t>(sceneID - 1);
  engine::Image* image = mapIcon.Resolve();
  // Chapters count from 1, so chapter 3 takes icon[2]. A chapter below 1 or past the list, or an
  // unset image, takes the error branch.
  if (sceneID >= 1 && index < icon.size() && image) {
    image->sprite = icon[index];
  } else {
    engine::Log::Error("JumpSceneMgr: no icon for chapter " + std::to_string(sceneID));
  }
  const GameServices& services = GameServices::Get();
  std::optional<std::vector<int32_t>> nameRef;
  if (services.ChapterNameRef) nameRef = services.ChapterNameRef(sceneID);
  // The name needs the widget, the chapter's text pair and the lookup link; if one is absent, the
  // widget keeps the text it has.
  if (engine::Text* text = mapName.Resolve(); text && nameRef && services.GetTranstion)
    text->SetText(services.GetTranstion(*nameRef));
}

void JumpSceneMgr::SetParticPos(float value) {
  particPos.x = distance * value;
  if (engine::Transform* particle = ParticTrans.Resolve()) particle->SetLocalPosition(particPos);
}

void JumpSceneMgr::Update() {
  if (!startLoad) return;
  if (LoadingBarStep::Advance(curLoadedValue, rate)) {
    LoadingBarStep::LoadChapterScene(sceneID);
    startLoad = false;
  }
  // Here distance comes from the component's own field; this class does not derive it from the
  // screen's shape.
  LoadingBarStep::Show(curLoadedValue, LoadFillImage.Resolve(), PrecenText.Resolve(), ParticTrans.Resolve(), particPos,
                       distance);
}

ENGINE_COMPONENT_DEFINE(SceneLoadingParm, engine::Component, "")
ENGINE_COMPONENT_DEFINE(SceneLoadingMgr, engine::Component, "")
SINGLETON_DEFINE(SceneLoadingMgr)
ENGINE_COMPONENT_DEFINE(JumpSceneMgr, engine::Component, "")

}  // namespace Tovik
