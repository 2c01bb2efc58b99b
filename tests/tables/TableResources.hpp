#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/TempDir.hpp"

namespace tabletest {

// A fresh built-in resources folder holding the table texts of tests/tables/data,
// stored the way the packer stores them: scrambled with the key byte unless the
// asset is on the plain list. Clears every table cache on entry and exit, and
// puts the current chapter back to 1.
class TableResources {
 public:
  TableResources();
  ~TableResources();
  TableResources(const TableResources&) = delete;
  TableResources& operator=(const TableResources&) = delete;

  // Stores a table text under its asset name ("Task_1"), replacing any earlier one.
  void Put(std::string_view asset, std::string_view text);
  void Remove(std::string_view asset);
  // Replaces the settings asset's JSON text (and forgets the loaded settings).
  void PutSetting(std::string_view json);
  const std::filesystem::path& root() const { return root_; }

  static void ClearAllCaches();

 private:
  testsupport::TempDir dir_;
  std::filesystem::path root_;
};

}  // namespace tabletest
