// The camera lookup caches what it finds but looks again once that is gone,
// and the shader feeder follows its target's world position every frame.
#include <gtest/gtest.h>

#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/FrameworkFixture.hpp"
#include "framework/GlobalFunction/CarmerMgr.hpp"

namespace {

using engine::Object;
using Tovik::CarmerMgr;

// The default tag keeps a camera out of the main camera lookup, so UI cameras are found by name
// only.
engine::Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
  Object* obj = Object::Create(name);
  obj->tag = tag;
  return obj->AddComponent<engine::Camera>();
}

class CameraLookup : public fwtest::FrameworkFixture {};

TEST_F(CameraLookup, FindsTheMainAndTheUICameraAndKeepsThemWhileTheyLive) {
  engine::Camera* main = MakeCamera("Main Camera", "MainCamera");
  engine::Camera* uiCam = MakeCamera(CarmerMgr::kUICameraName);
  CarmerMgr* mgr = CarmerMgr::Ins();
  EXPECT_EQ(mgr->MainCamera(), main);
  EXPECT_EQ(mgr->UICameraTrans(), uiCam->transform());
  EXPECT_EQ(mgr->UICamera(), uiCam);

  // Cached: a camera that would now be found first does not replace them.
  main->object()->tag = "Untagged";
  // The old main camera has just lost its tag, so a new search would return this one. Renaming the
  // UI object below does the same for the search by name.
  MakeCamera("Other", "MainCamera");
  uiCam->object()->name = "Renamed";
  EXPECT_EQ(mgr->MainCamera(), main);
  EXPECT_EQ(mgr->UICamera(), uiCam);
}

TEST_F(CameraLookup, AGoneOrMissingCameraIsLookedUpAgainAtTheNextAccess) {
  CarmerMgr* mgr = CarmerMgr::Ins();
  // These reads come before a camera exists, to show that a failed search is not remembered as the
  // answer.
  EXPECT_EQ(mgr->MainCamera(), nullptr);
  EXPECT_EQ(mgr->UICameraTrans(), nullptr);
  EXPECT_EQ(mgr->UICamera(), nullptr);

  engine::Camera* first = MakeCamera("Main Camera", "MainCamera");
  // The transform and the camera are looked up separately: the object's transform is found at
  // once, while the camera stays null until the component is added.
  Object* uiObj = Object::Create(CarmerMgr::kUICameraName);  // no camera on it yet
  EXPECT_EQ(mgr->MainCamera(), first) << "a miss is not kept";
  EXPECT_EQ(mgr->UICameraTrans(), uiObj->transform());
  EXPECT_EQ(mgr->UICamera(), nullptr);
  engine::Camera* uiCam = uiObj->AddComponent<engine::Camera>();
  EXPECT_EQ(mgr->UICamera(), uiCam);

  // Immediate destruction matters here, since the objects must be gone before the next access. The
  // manager then has to notice that its kept pointers refer to destroyed objects and search again.
  engine::DestroyImmediate(first->object());
  engine::DestroyImmediate(uiObj);
  engine::Camera* second = MakeCamera("Main Camera 2", "MainCamera");
  engine::Camera* uiSecond = MakeCamera(CarmerMgr::kUICameraName);
  EXPECT_EQ(mgr->MainCamera(), second);
  EXPECT_EQ(mgr->UICameraTrans(), uiSecond->transform());
  EXPECT_EQ(mgr->UICamera(), uiSecond);
}

TEST_F(CameraLookup, TheShaderFeederWritesItsTargetsWorldPositionEveryFrame) {
  engine::Shader* shader = engine::Shader::Create("Test/Water", {});
  engine::Material* mat = engine::Material::Create(shader);
  Object* parent = Object::Create("Parent");
  // The parent's offset separates world from local position: 10 + 1 gives x = 11, where the local
  // position alone would give 1.
  parent->transform()->SetPosition({10.0f, 0.0f, 0.0f});
  Object* target = Object::Create("Target", parent->transform());
  target->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
  auto* feeder = Object::Create("Water")->AddComponent<Tovik::Main>();
  feeder->mat = mat;
  feeder->m_targetObj = target->transform();

  engine.Step();  // Start
  engine.Step();
  EXPECT_EQ(mat->GetVector(Tovik::Main::kTargetProperty), (engine::Vec4{11.0f, 2.0f, 3.0f, 0.0f}));
  // Only the parent moves, and the target follows it to (-4 + 1, 5 + 2, 0 + 3). The fourth
  // component is written as 0.
  parent->transform()->SetPosition({-4.0f, 5.0f, 0.0f});
  engine.Step();
  EXPECT_EQ(mat->GetVector(Tovik::Main::kTargetProperty), (engine::Vec4{-3.0f, 7.0f, 3.0f, 0.0f}));

  // A target gone with its scene leaves the last value and nothing breaks.
  engine::DestroyImmediate(parent);
  // Opened after the target is destroyed, so it hears only the step in which the feeder finds its
  // target gone.
  engine::LogCapture log;
  engine.Step();
  EXPECT_EQ(mat->GetVector(Tovik::Main::kTargetProperty), (engine::Vec4{-3.0f, 7.0f, 3.0f, 0.0f}));
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

}  // namespace
