#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RoomsFixture.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Asset/IAssetLoader.hpp"
#include "mall/MallServices.hpp"
#include "support/mall/MallBuilder.hpp"

namespace Tovik {
class CashCheck;
class CashCheckMgr;
class LiveRoom;
class LiveRoomMgr;
}  // namespace Tovik

namespace malltest {

// Templates by name, made in code; a name it lacks is missing.
class TemplateAssets : public Tovik::IAssetLoader {
 public:
  std::map<std::string, engine::Ref<engine::Object>> templates;
  // A template object (outside the rooms) under that name.
  engine::Object* Add(const std::string& name);

  engine::Object* LoadObjPfefab(std::string_view name) override;
  engine::Transform* LoadGameobj(std::string_view) override { return nullptr; }
  engine::Sprite* LoadTexture(std::string_view, std::string_view) override { return nullptr; }
  std::map<std::string, engine::Sprite*> LoadAllTexture(std::string_view) override { return {}; }
  engine::Handle LoadAssetOfClass(std::string_view, std::string_view, int) override { return {}; }
  std::vector<engine::Handle> LoadAllAssetsOfClass(std::string_view, int) override { return {}; }
  void UnloadAsset(std::string_view) override {}
  void ForceUnloadAsset(std::string_view) override {}
};

// The builder mall with the real counters and live rooms in its layout: the
// counters (one service place each) under "CashCheckMgr" with their views,
// the live rooms (room 0 with its second line) under "LiveRoomMgr" with
// theirs. The skill-bonus parts answer what the test sets.
class LiveMallFixture : public RoomsFixture {
 protected:
  LiveMallFixture();
  ~LiveMallFixture() override;

  // The mall with these kinds left to their real managers.
  void BuildMall(std::set<Tovik::RoomType> real);
  // Four counters; `saved` of them (from 0) have saves.
  void MakeCounters(int saved);
  // Rooms of `beds` seat points each; one save per entry of `bought` (beds bought).
  void MakeLiveRooms(int rooms, int beds, const std::vector<int>& bought);
  Tovik::SaveRef<Tovik::LiveRoomSave> LiveSave(int index);

  Tovik::CashCheck& Counter(int index);
  Tovik::LiveRoom& Live(int index);
  engine::BigInteger Gold();

  std::unique_ptr<testmall::MallBuilder> mall;
  TemplateAssets* assets = nullptr;
  Tovik::MallServices savedServices;
  engine::Ref<engine::Transform> counters, counterViews, lives, liveViews;
};

}  // namespace malltest
