/*
 * Checks the type registry, the interface lookup on live objects, the null tests and the
 * conversion of a vector record. Small fixture types form a class line and an interface line that
 * meet in HookedFixture. The registry tests register them once for the suite and then ask for
 * descendants and names, while the other tests need no registration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Log.hpp"
#include "framework/Extension/AssemblyExtension.hpp"
#include "framework/Extension/ClassExtention.hpp"
#include "framework/Extension/Vertor3Extension.hpp"

using Tovik::AssemblyExtension;
using Tovik::TypeEntry;
using Tovik::TypeKind;

namespace {

struct IHookFixture {
  virtual ~IHookFixture() = default;
  virtual int Hook() = 0;
};
// An interface derived from another one; it lets the registry tests tell interfaces from classes
// that implement them.
struct IMoreHookFixture : IHookFixture {};
struct BaseFixture {
  virtual ~BaseFixture() = default;
};
// The two bases are unrelated, so getting from BaseFixture to IHookFixture takes a look at the
// run-time class and cannot be done by a static conversion.
struct HookedFixture : BaseFixture, IMoreHookFixture {
  int Hook() override { return 7; }
};
struct PlainFixture : BaseFixture {};
// Has no virtual functions and no base; it must be accepted by the registry yet appear in none of
// the descendant lists.
struct UnrelatedFixture {};

// The registry is static and may hold other types, so only names ending in "Fixture" count.
// Sorting makes the result independent of the registry's order.
std::vector<std::string> Names(const std::vector<TypeEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    if (entry.name.ends_with("Fixture")) names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Registration happens once for the suite, not per test. Types given without a kind are treated as
// classes.
class AssemblyRegistry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AssemblyExtension::RegisterType<IHookFixture>("IHookFixture", TypeKind::Interface);
    AssemblyExtension::RegisterType<IMoreHookFixture>("IMoreHookFixture", TypeKind::Interface);
    AssemblyExtension::RegisterType<BaseFixture>("BaseFixture");
    AssemblyExtension::RegisterType<HookedFixture>("HookedFixture");
    AssemblyExtension::RegisterType<PlainFixture>("PlainFixture");
    AssemblyExtension::RegisterType<UnrelatedFixture>("UnrelatedFixture");
  }
};

}  // namespace

TEST_F(AssemblyRegistry, DerivedClassesAndInterfacesIncludeTheTypeItself) {
  using Names_ = std::vector<std::string>;
  EXPECT_EQ(Names(AssemblyExtension::GetInheritClass<BaseFixture>()),
            (Names_{"BaseFixture", "HookedFixture", "PlainFixture"}));
  // Only classes are listed, so IMoreHookFixture is left out although it derives from the
  // interface asked for. The next query is the reverse and leaves out HookedFixture.
  EXPECT_EQ(Names(AssemblyExtension::GetInheritClass<IHookFixture>()), (Names_{"HookedFixture"}));
  EXPECT_EQ(Names(AssemblyExtension::GetAllInheritInterFace<IHookFixture>()),
            (Names_{"IHookFixture", "IMoreHookFixture"}));
  // A class as the base yields nothing, not even itself, because this query lists interfaces only.
  EXPECT_EQ(Names(AssemblyExtension::GetAllInheritInterFace<BaseFixture>()), Names_{});
}

TEST_F(AssemblyRegistry, LookupsByName) {
  auto found = AssemblyExtension::GetDefaultAssemblyType("HookedFixture");
  // Stops here if the name is not found, since the next line reads through the result.
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->type, std::type_index(typeid(HookedFixture)));
  EXPECT_FALSE(AssemblyExtension::GetDefaultAssemblyType("MissingFixture").has_value());
  // Nothing fills the module cache.
  EXPECT_EQ(AssemblyExtension::GetAssembly(AssemblyExtension::kGameAssemblyName), nullptr);
  EXPECT_TRUE(AssemblyExtension::GetTypeList(AssemblyExtension::kGameAssemblyName).empty());
}

TEST(AssemblyExtension, InterfaceViewOfTheRunTimeClass) {
  HookedFixture hooked;
  PlainFixture plain;
  // The static type hides the interface; only the object behind the pointer reveals it.
  // PlainFixture shares the base but lacks the interface and gives null, as does a null input.
  BaseFixture* asBase = &hooked;
  IHookFixture* hook = AssemblyExtension::GetInterFaceInstance<BaseFixture, IHookFixture>(asBase);
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->Hook(), 7);
  EXPECT_EQ((AssemblyExtension::GetInterFaceInstance<BaseFixture, IHookFixture>(&plain)), nullptr);
  EXPECT_EQ((AssemblyExtension::GetInterFaceInstance<BaseFixture, IHookFixture>(nullptr)), nullptr);
}

TEST(ClassExtention, TestsTheReferenceAlone) {
  std::shared_ptr<int> none;
  std::function<void()> noAction;
  int value = 0;
  EXPECT_TRUE(Tovik::ClassExtention::IsNull(none));
  EXPECT_TRUE(Tovik::ClassExtention::IsNull(noAction));
  // The pointer counts, not the value behind it: value is 0 and the reference is still not null.
  EXPECT_TRUE(Tovik::ClassExtention::IsNotNull(&value));
  EXPECT_FALSE(Tovik::ClassExtention::IsNull(std::make_shared<int>(1)));
}

// The components have exact binary forms, so comparing floats with EXPECT_EQ is sound here.
TEST(Vertor3Extension, RecordToVectorAndMissingRecord) {
  const Tovik::MyVertor3 record(1.5f, -2.0f, 3.25f);
  const engine::Vec3 v = Tovik::Vertor3Extension::CoverToVector3(&record);
  EXPECT_EQ(v.x, 1.5f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, 3.25f);

  engine::LogCapture capture;
  // A missing record gives the zero vector plus a logged error, so the result alone does not
  // distinguish it from a real record of zeros.
  const engine::Vec3 zero = Tovik::Vertor3Extension::CoverToVector3(nullptr);
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_EQ(zero.z, 0.0f);
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "未知错误 MyVertor3为空"));
}
