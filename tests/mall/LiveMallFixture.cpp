/*
 * Sets up the saves, scene objects and managers that the live-room and counter tests run on. Each
 * Make function stores its saves in the chapter data first, then builds rooms and views, and calls
 * the manager's Init last, so that Init finds both. The asset loader and the mall services are
 * global state, which the constructor replaces or copies.
 */
#include "LiveMallFixture.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "mall/CashCheck/CashCheck.hpp"
#include "mall/CashCheck/CashCheckLvMgr.hpp"
#include "mall/CashCheck/CashCheckMgr.hpp"
#include "mall/CashCheck/CashCheckPath.hpp"
#include "mall/CashCheck/CashCheckQueue.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/LiveRooms/LiveRoomLvMgr.hpp"
#include "mall/LiveRooms/LiveRoomMgr.hpp"
#include "mall/LiveRooms/LiveRoomPath.hpp"
#include "mall/LiveRooms/LiveRoomQueue.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {

engine::Object* TemplateAssets::Add(const std::string& name) {
  engine::Object* obj = engine::Object::Create(name);
  templates[name] = obj;
  return obj;
}

// An unknown name gives null, as does an entry whose object no longer resolves, since the map
// holds references and does not own the objects.
engine::Object* TemplateAssets::LoadObjPfefab(std::string_view name) {
  auto it = templates.find(std::string(name));
  return it == templates.end() ? nullptr : it->second.Resolve();
}

LiveMallFixture::LiveMallFixture() {
  auto owned = std::make_unique<TemplateAssets>();
  // Taken before the move below, which leaves `owned` empty; AssetMgr owns the loader from then on
  // and this pointer merely lets tests add templates.
  assets = owned.get();
  Tovik::AssetMgr::Ins()->assetLoader = std::move(owned);
  savedServices = Tovik::MallServices::Get();
}

// Get() gives access to the shared services themselves, so this assignment undoes whatever parts a
// test replaced.
LiveMallFixture::~LiveMallFixture() { Tovik::MallServices::Get() = savedServices; }

void LiveMallFixture::BuildMall(std::set<Tovik::RoomType> real) {
  testmall::Layout layout;
  layout.real = std::move(real);
  mall = std::make_unique<testmall::MallBuilder>(layout);
}

void LiveMallFixture::MakeCounters(int saved) {
  auto dict = std::make_shared<engine::OrderedMap<int32_t, Tovik::SaveRef<Tovik::CashCheckSave>>>();
  for (int i = 0; i < saved; ++i) {
    auto save = std::make_shared<Tovik::CashCheckSave>();
    // Ids count from 1 while the index and the dictionary key count from 0: the first counter has
    // id 1, index 0 and key 0.
    save->id = i + 1;
    save->index = i;
    save->lv = 1;
    save->time = 4;
    dict->InsertOrAssign(i, save);
  }
  Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->CashCheckSaveList = dict;
  engine::Object* mgr = engine::Object::Create("CashCheckMgr");
  engine::Object* views = engine::Object::Create("CashCheckLvMgr");
  // Four counters are built whatever `saved` is, from x = -20 to x = -50 in steps of 10; those
  // past `saved` simply have no save.
  for (int i = 0; i < 4; ++i) {
    const testmall::RoomObjects parts =
        testmall::MakeRoomObjects("Room_" + std::to_string(i), mgr->transform(), {-20.0f - 10.0f * i, 0, 0}, 1);
    parts.queue->object()->AddComponent<Tovik::CashCheckQueue>();
    parts.path->object()->AddComponent<Tovik::CashCheckPath>();
    parts.room->object()->AddComponent<Tovik::CashCheck>();
    engine::Object::Create("view" + std::to_string(i), views->transform())->AddComponent<Tovik::CashCheckLvCol>();
  }
  views->AddComponent<Tovik::CashCheckLvMgr>();
  mgr->AddComponent<Tovik::CashCheckMgr>()->Init();
  counters = mgr->transform();
  counterViews = views->transform();
}

void LiveMallFixture::MakeLiveRooms(int rooms, int beds, const std::vector<int>& bought) {
  auto list = std::make_shared<engine::nrbf::List<Tovik::SaveRef<Tovik::LiveRoomSave>>>();
  // The length of `bought` is the number of saved rooms: {2, 2, 3} saves rooms 0 to 2 with ids 1
  // to 3, and rooms beyond it stay without a save.
  for (size_t i = 0; i < bought.size(); ++i) {
    auto save = std::make_shared<Tovik::LiveRoomSave>();
    save->id = static_cast<int32_t>(i) + 1;
    // Ten levels: entry 0 is the beds bought, entry 1 the service-time level, here 1, and the rest
    // start at 0.
    save->Level = std::make_shared<engine::nrbf::Array<int32_t>>(
        std::initializer_list<int32_t>{bought[i], 1, 0, 0, 0, 0, 0, 0, 0, 0});
    // The length of a rest; the pay test's run of 60 * 5 + 5 frames depends on this 5.
    save->curTime = 5;
    list->push_back(save);
  }
  Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->LiveRoomSaveList = list;
  engine::Object* mgr = engine::Object::Create("LiveRoomMgr");
  engine::Object* views = engine::Object::Create("LiveRoomLvMgr");
  views->AddComponent<Tovik::LiveRoomLvMgr>();
  for (int i = 0; i < rooms; ++i) {
    const engine::Vec3 at(-20.0f - 10.0f * i, 0, -30.0f);
    const testmall::RoomObjects parts =
        testmall::MakeRoomObjects("Room_" + std::to_string(i), mgr->transform(), at, beds);
    // The second line stands 3 to the side of room 0, with slots at z = -31, -32 and -33 and the
    // check point behind them at -34. Its children are made before the queue component is added.
    if (i == 0) {
      engine::Object* second = engine::Object::Create("queueLine2", parts.room);
      second->transform()->SetPosition(at + engine::Vec3(3, 0, -1));
      for (int s = 0; s < 3; ++s)
        engine::Object::Create("slot" + std::to_string(s), second->transform())
            ->transform()
            ->SetPosition(at + engine::Vec3(3, 0, -1.0f - s));
      engine::Object::Create("LineCheck", second->transform())->transform()->SetPosition(at + engine::Vec3(3, 0, -4));
      second->AddComponent<Tovik::LiveRoomQueue>();
    }
    parts.queue->object()->AddComponent<Tovik::LiveRoomQueue>();
    parts.path->object()->AddComponent<Tovik::LiveRoomPath>();
    parts.room->object()->AddComponent<Tovik::LiveRoom>();
    engine::Object* view = engine::Object::Create("view" + std::to_string(i), views->transform());
    engine::Object::Create("model", view->transform());
    engine::Object::Create("sits", view->transform());
    view->AddComponent<Tovik::LiveRoomLvCol>();
  }
  mgr->AddComponent<Tovik::LiveRoomMgr>()->Init();
  lives = mgr->transform();
  liveViews = views->transform();
}

// The result is the stored save, not a copy: tests change it in place and the rooms work with the
// new values.
Tovik::SaveRef<Tovik::LiveRoomSave> LiveMallFixture::LiveSave(int index) {
  return Tovik::PlayerDataMgr::Ins()->GetLiveRoomData_toIndex(index, -1);
}

// Dereferences without a check, so MakeCounters must have run and the index must be one of its
// four counters.
Tovik::CashCheck& LiveMallFixture::Counter(int index) { return *Tovik::CashCheckMgr::Ins()->Room(index); }

Tovik::LiveRoom& LiveMallFixture::Live(int index) { return *Tovik::LiveRoomMgr::Ins()->Room(index); }

engine::BigInteger LiveMallFixture::Gold() { return Tovik::PlayerDataMgr::Ins()->GetGold(-1); }

}  // namespace malltest
