// The type registry and field tables: names, factories, callback detection, field kinds and access.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Transform.hpp"

using engine::Callback;
using engine::FieldKind;
using engine::Ref;
using engine::TypeOf;

namespace regtest {

// The values leave a gap, so 1 is a number without a name. Bare, declared next, gets no name table
// at all, which is the other case the tests look at.
enum class Mood { Calm = 0, Busy = 3 };
ENGINE_ENUM(Mood, {"Calm", Mood::Calm}, {"Busy", Mood::Busy})
enum class Bare { X, Y };

// Leaves one member out of the field list and gives it a default of 7, so a copy that touched it
// would be noticed.
struct Slot {
  int32_t count = 0;
  Ref<engine::Object> node;
  int32_t unregistered = 7;
  FIELDS(Slot, field("count", &Slot::count), field("node", &Slot::node))
};

// Has a member for each field kind under test. The kind test compares the table by position, so
// adding or moving an entry in FIELDS means changing its expected list as well.
class Shop : public engine::Component {
 public:
  bool open = false;
  int32_t level = 1;
  int64_t gold = 0;
  float price = 0.5f;
  double rate = 0.25;
  std::string title = "shop";
  Mood mood = Mood::Calm;
  Bare bare = Bare::X;
  engine::Vec2 v2;
  engine::Vec3 v3;
  engine::Vec4 v4;
  engine::Color tint;
  Ref<engine::Object> door;
  Ref<engine::Transform> anchor;
  std::vector<int32_t> prices;
  std::vector<Ref<engine::Object>> seats;
  Slot slot;
  std::vector<Slot> slots;

 private:
  // Registered as "secret", without the underscore. The list stands inside the class, which is
  // what lets it name a private member.
  int32_t secret_ = 3;

 public:
  FIELDS(Shop, field("open", &Shop::open), field("level", &Shop::level), field("gold", &Shop::gold),
         field("price", &Shop::price), field("rate", &Shop::rate), field("title", &Shop::title),
         field("mood", &Shop::mood), field("bare", &Shop::bare), field("v2", &Shop::v2), field("v3", &Shop::v3),
         field("v4", &Shop::v4), field("tint", &Shop::tint), field("door", &Shop::door), field("anchor", &Shop::anchor),
         field("prices", &Shop::prices), field("seats", &Shop::seats), field("slot", &Shop::slot),
         field("slots", &Shop::slots), field("secret", &Shop::secret_))

 protected:
  // Empty on purpose: overriding it is enough to set the Update bit for this type.
  void Update() override {}
};
ENGINE_COMPONENT(Shop, engine::Component, "Tovik")

// Adds a field of its own; the base's fields come first.
class BigShop : public Shop {
 public:
  int32_t floors = 2;
  // Names only the new field; those of Shop come through the base type given at registration.
  FIELDS(BigShop, field("floors", &BigShop::floors))

 private:
  void LateUpdate() override {}  // not visible to the probe: counted as present
};
ENGINE_COMPONENT(BigShop, Shop, "Tovik")

class Abstract : public engine::Component {
 public:
  // Being pure virtual, it makes the class impossible to construct, so its type entry has no
  // factory.
  virtual void Must() = 0;
};
ENGINE_COMPONENT(Abstract, engine::Component, "Tovik")

}  // namespace regtest

namespace {

using regtest::BigShop;
using regtest::Shop;

TEST(TypeRegistry, NamesBasesAndFactories) {
  const engine::TypeInfo& shop = TypeOf<Shop>();
  EXPECT_EQ(engine::TypeName<Shop>(), "Shop");
  EXPECT_EQ(shop.fullName, "Tovik.Shop");
  EXPECT_EQ(TypeOf<engine::Transform>().fullName, "engine.Transform");
  // Compares addresses: a lookup by name must return the very entry that TypeOf gives, not an
  // equal copy.
  EXPECT_EQ(engine::TypeRegistry::Find("Tovik.Shop"), &shop);
  EXPECT_EQ(engine::TypeRegistry::Find("Shop"), &shop) << "a unique simple name finds the type too";
  EXPECT_EQ(engine::TypeRegistry::Find("Tovik.Nothing"), nullptr);
  EXPECT_EQ(TypeOf<BigShop>().base, &shop);
  // The relation runs one way: a BigShop is a Shop, but not the reverse.
  EXPECT_TRUE(TypeOf<BigShop>().IsA(shop));
  EXPECT_FALSE(shop.IsA(TypeOf<BigShop>()));
  EXPECT_EQ(TypeOf<regtest::Abstract>().create, nullptr);
  // The factory hands over a raw pointer that the caller owns, so it goes straight into a
  // unique_ptr.
  std::unique_ptr<engine::Component> made(TypeOf<BigShop>().create());
  EXPECT_NE(dynamic_cast<BigShop*>(made.get()), nullptr);
}

TEST(TypeRegistry, OnlyOverriddenCallbacksAreCounted) {
  struct Case {
    const engine::TypeInfo& type;
    uint32_t expected;
  };
  const uint32_t update = static_cast<uint32_t>(Callback::Update);
  const uint32_t late = static_cast<uint32_t>(Callback::LateUpdate);
  // Each callback is one bit. Transform has none, and BigShop combines the inherited Update with
  // its own LateUpdate. Recorder overrides eleven callbacks, so its mask is (1 << 11) - 1 = 2047,
  // the eleven lowest bits.
  const Case cases[] = {{TypeOf<engine::Transform>(), 0u},
                        {TypeOf<Shop>(), update},
                        {TypeOf<BigShop>(), update | late},
                        {TypeOf<scenetest::Recorder>(), (1u << 11) - 1}};
  for (const Case& c : cases) EXPECT_EQ(c.type.callbacks, c.expected) << c.type.name;
}

TEST(FieldTable, EveryKindIsDescribed) {
  Shop shop;
  // Follows the order of Shop's field list, because the loop below matches entries by index.
  const std::vector<std::pair<std::string, FieldKind>> expected = {
      {"open", FieldKind::Bool},      {"level", FieldKind::Int32},
      {"gold", FieldKind::Int64},     {"price", FieldKind::Float},
      {"rate", FieldKind::Double},    {"title", FieldKind::String},
      {"mood", FieldKind::Enum},      {"bare", FieldKind::Enum},
      {"v2", FieldKind::Vec2},        {"v3", FieldKind::Vec3},
      {"v4", FieldKind::Vec4},        {"tint", FieldKind::Color},
      {"door", FieldKind::ObjectRef}, {"anchor", FieldKind::ComponentRef},
      {"prices", FieldKind::List},    {"seats", FieldKind::List},
      {"slot", FieldKind::Record},    {"slots", FieldKind::List},
      {"secret", FieldKind::Int32}};
  const auto fields = engine::FieldsOf(shop, TypeOf<decltype(shop)>());
  // Has to stop the test on a mismatch, since the loop indexes both lists with one counter.
  ASSERT_EQ(fields.size(), expected.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].info->name, expected[i].first);
    EXPECT_EQ(fields[i].info->kind(), expected[i].second) << expected[i].first;
  }
  const engine::ValueType& anchor = *engine::FindField(shop, TypeOf<decltype(shop)>(), "anchor").info->type;
  // A component reference also records which class it may point to, so the kind alone does not
  // describe it.
  EXPECT_EQ(anchor.componentType(), &TypeOf<engine::Transform>());
  const engine::ValueType& slots = *engine::FindField(shop, TypeOf<decltype(shop)>(), "slots").info->type;
  // A list describes its elements through a nested type, and for records that type leads on to
  // their own field table.
  EXPECT_EQ(slots.element->kind, FieldKind::Record);
  ASSERT_EQ(slots.element->record()->fields().size(), 2u) << "only the record's registered fields";
  EXPECT_EQ(engine::FindField(shop, TypeOf<decltype(shop)>(), "seats").info->type->element->kind, FieldKind::ObjectRef);
}

TEST(FieldTable, TypedAccessAndEnumNames) {
  // Uses the derived class, so that the lookups of level, secret and mood also show that base
  // fields are reachable through it.
  BigShop shop;
  auto level = engine::FindField(shop, TypeOf<decltype(shop)>(), "level");
  ASSERT_TRUE(level);
  *level.Get<int32_t>() = 9;
  EXPECT_EQ(shop.level, 9);
  // The field holds an int32_t; asking for a float gives null and no conversion.
  EXPECT_EQ(level.Get<float>(), nullptr) << "the wrong type gives no access";
  *engine::FindField(shop, TypeOf<decltype(shop)>(), "secret").Get<int32_t>() = 11;
  EXPECT_EQ(*engine::FindField(shop, TypeOf<decltype(shop)>(), "secret").Get<int32_t>(), 11)
      << "private members can be registered";
  *engine::FindField(shop, TypeOf<decltype(shop)>(), "floors").Get<int32_t>() = 4;
  EXPECT_EQ(shop.floors, 4);
  // An unknown name gives a handle that tests false, so callers check it before using Get.
  EXPECT_FALSE(engine::FindField(shop, TypeOf<decltype(shop)>(), "nothing"));

  auto mood = engine::FindField(shop, TypeOf<decltype(shop)>(), "mood");
  const engine::ValueType& t = *mood.info->type;
  // This is a function pointer that is null for enums without names, so it has to be checked
  // before the calls below.
  ASSERT_NE(t.enumInfo, nullptr);
  EXPECT_EQ(t.enumInfo()->name, "Mood");
  EXPECT_EQ(t.enumInfo()->ValueOf("Busy"), 3);
  EXPECT_EQ(*t.enumInfo()->NameOf(0), "Calm");
  // 1 lies between Calm = 0 and Busy = 3, and a value without a name gives null.
  EXPECT_EQ(t.enumInfo()->NameOf(1), nullptr);
  // Writes the plain number through the field's address, so 3 turns mood into Busy without this
  // code naming the enum type.
  t.setInt(mood.Address(), 3);
  EXPECT_EQ(shop.mood, regtest::Mood::Busy);
  EXPECT_EQ(engine::FindField(shop, TypeOf<decltype(shop)>(), "bare").info->type->enumInfo, nullptr)
      << "an enum without names reads as numbers";

  const auto fields = engine::FieldsOf(shop, TypeOf<decltype(shop)>());
  EXPECT_EQ(fields.front().info->name, "open") << "base fields first";
  EXPECT_EQ(fields.back().info->name, "floors");
}

TEST(FieldTable, CopyTakesOnlyRegisteredFieldsOfRecords) {
  const engine::ValueType& type = engine::ValueTypeOf<std::vector<regtest::Slot>>();
  // The destination starts empty, so the copy has to create both elements itself.
  std::vector<regtest::Slot> src(2), dst;
  src[0].count = 4;
  src[1].count = 5;
  src[1].unregistered = 99;
  // The destination comes first, then the source. Each new Slot is built with its defaults and
  // then receives only count and node, so the 99 set above is left behind and 7 remains.
  engine::CopyValue(type, &dst, &src);
  ASSERT_EQ(dst.size(), 2u);
  EXPECT_EQ(dst[1].count, 5);
  EXPECT_EQ(dst[1].unregistered, 7) << "unregistered record members keep their default";
}

}  // namespace
