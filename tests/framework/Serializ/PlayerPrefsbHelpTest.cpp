/*
 * Writes each kind of value through the static helper and checks that it is saved at once and
 * survives closing and reopening the shared store. The fixture opens that store on a fresh
 * temporary folder for each test, so no key carries over to the next. A second test pins down how
 * stored values are read as bools and when a default applies.
 */
#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.hpp"
#include "framework/Serializ/PlayerPrefsbHelp.hpp"
#include "support/TempDir.hpp"

using Tovik::PlayerPrefsbHelp;

class PlayerPrefsbHelpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine::KeyValueStore::Shared().Open(dir_.path())); }
  void TearDown() override { engine::KeyValueStore::Shared().Close(); }
  testsupport::TempDir dir_;
};

TEST_F(PlayerPrefsbHelpTest, EveryWriteIsSavedAtOnce) {
  auto& store = engine::KeyValueStore::Shared();
  PlayerPrefsbHelp::SetBool("ConsolePanelm_lock", true);
  EXPECT_FALSE(store.HasUnsavedChanges());
  PlayerPrefsbHelp::SetInt("i", -3);
  PlayerPrefsbHelp::SetFloat("f", 0.25f);
  PlayerPrefsbHelp::SetString("s", "\xe4\xb8\xad");
  EXPECT_FALSE(store.HasUnsavedChanges());

  // The unsaved check comes first, so a save made by closing could not hide a missing one.
  store.Close();
  ASSERT_TRUE(store.Open(dir_.path()));
  EXPECT_TRUE(PlayerPrefsbHelp::GetBool("ConsolePanelm_lock", false));
  EXPECT_EQ(PlayerPrefsbHelp::GetInt("i", 0), -3);
  EXPECT_EQ(PlayerPrefsbHelp::GetFloat("f", 0), 0.25f);
  EXPECT_EQ(PlayerPrefsbHelp::GetString("s", ""), "\xe4\xb8\xad");
}

TEST_F(PlayerPrefsbHelpTest, BoolsAreTrueOnlyForOne) {
  PlayerPrefsbHelp::SetInt("two", 2);
  PlayerPrefsbHelp::SetBool("off", false);
  PlayerPrefsbHelp::SetString("text", "1");
  // The key exists, so the default true is not used; 2 is simply not 1.
  EXPECT_FALSE(PlayerPrefsbHelp::GetBool("two", true));
  EXPECT_FALSE(PlayerPrefsbHelp::GetBool("off", true));
  EXPECT_FALSE(PlayerPrefsbHelp::GetBool("text", true));
  EXPECT_TRUE(PlayerPrefsbHelp::GetBool("absent", true));
  EXPECT_EQ(PlayerPrefsbHelp::GetInt("absent", 9), 9);
  EXPECT_EQ(PlayerPrefsbHelp::GetString("absent", "d"), "d");
}
