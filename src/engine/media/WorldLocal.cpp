#include "engine/media/WorldLocal.hpp"

#include <vector>

#include "engine/base/MainThread.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"

namespace engine {

namespace {

// A component on a detached object (never found, never called back): the
// world's teardown deletes it with everything else, and it deletes the values.
class WorldLocalKeeper : public Component {
 public:
  struct Entry {
    const void* key;
    void* value;
    void (*destroy)(void*);
  };
  ~WorldLocalKeeper() override;
  std::vector<Entry> entries;
};
ENGINE_COMPONENT(WorldLocalKeeper, Component, "engine")

WorldLocalKeeper* gKeeper = nullptr;

WorldLocalKeeper::~WorldLocalKeeper() {
  if (gKeeper == this) gKeeper = nullptr;
  // Later values may refer to earlier ones: last made, first gone.
  for (size_t i = entries.size(); i-- > 0;) entries[i].destroy(entries[i].value);
}

}  // namespace

void* detail::WorldLocalSlot(const void* key, void* (*make)(), void (*destroy)(void*)) {
  ENGINE_ASSERT_MAIN();
  if (!gKeeper) {
    World& world = World::Require();
    Object* holder = world.NewObject("WorldLocal", TypeOf<Transform>(), nullptr, true);
    gKeeper = static_cast<WorldLocalKeeper*>(world.AddComponent(*holder, TypeOf<WorldLocalKeeper>()));
  }
  for (const auto& e : gKeeper->entries)
    if (e.key == key) return e.value;
  void* value = make();
  gKeeper->entries.push_back({key, value, destroy});
  return value;
}

}  // namespace engine
