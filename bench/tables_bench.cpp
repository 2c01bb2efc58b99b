// Config tables: loading every table asset through the real loader (scrambled
// texts in the built-in resources), and cached lookups.
//
// Two data sets: the shipped tables as this build packed them (content/, read
// from <build>/data), and a larger synthetic set this benchmark writes, of the
// same shape with bigger tables: every declared table, both chapter variants,
// row counts of the sizes the game's tables may grow to (nine shop rooms, ten
// stages each, a tower of 600 floors, ...), cells of realistic length.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/base/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/ExcleSetting.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "tables/TableContext.hpp"
#include "tables/TableRegistry.hpp"
#include "tables/gen/AllTables.hpp"

namespace {

using Tovik::tables::ColumnKind;

int RowsOf(std::string_view table) {
  static const std::map<std::string_view, int> rows = {
      {"ArenaTower", 600},
      {"CardLevel", 400},
      {"PictorialBook", 60},
      {"ChooseAvatar", 60},
      {"ClassRoomStage", 90},
      {"CafeRoomStage", 90},
      {"PhotoStudioStage", 10},
      {"CustomerFlow", 100},
      {"EvaluationSystem", 47},
      {"Language", 1000},
      {"LanguageConfig", 20},
      {"Task", 200},
      {"TaskType", 28},
      {"FruitLevelData", 240},
      {"RankName", 300},
      {"RoomSkill", 45},
      {"CafeRoomSkill", 45},
      {"WorkerLevel", 45},
      {"ToiletsUp", 100},
      {"VendingPropsLevelData", 200},
      {"LiveRoom_DressItem", 150},
      {"LiveRoom_DressConfig", 30},
      {"GuideMsg", 20},
      {"DailyDivination", 30},
      {"StoreSDKID", 17},
      {"vipRoom", 50},
      {"ParkingLot1F", 30},
      {"ParkingLot2F", 30},
      {"Monster1", 20},
      {"Monster2", 20},
      {"Monster3", 20},
      {"Monster4", 20},
      {"Monster5", 20},
      {"Monster6", 20},
      {"Ranking", 20},
      {"Arena", 10},
  };
  auto it = rows.find(table);
  return it == rows.end() ? 9 : it->second;
}

// Keys as the game's tables have them: row k holds id k + 1, and a table of
// runs (one row per level) holds runs of ten rows per id.
int KeyOf(bool sameId, int row) { return sameId ? row / 10 + 1 : row + 1; }

std::string Cell(ColumnKind kind, int row, int column, bool sameId, std::mt19937& rng) {
  auto big = [&] {
    std::string digits = std::to_string(1 + rng() % 9);
    for (unsigned n = 6 + rng() % 24; n > 0; --n) digits += static_cast<char>('0' + rng() % 10);
    return digits;
  };
  switch (kind) {
    case ColumnKind::Int:
      return std::to_string(column == 0 ? KeyOf(sameId, row) : static_cast<int>(rng() % 5000));
    case ColumnKind::Float:
      return std::to_string(rng() % 1000) + "." + std::to_string(rng() % 100);
    case ColumnKind::String:
      return (rng() % 2) ? "\"icon_shop_" + std::to_string(row) + "_bg\"" : "\"店铺升级说明文字\"";
    case ColumnKind::BigInteger:
      return (rng() % 2) ? big() : "\"" + big() + "\"";
    case ColumnKind::IntArray:
      return "[" + std::to_string(rng() % 50) + ", " + std::to_string(rng() % 50) + "]";
    case ColumnKind::FloatArray:
      return "[1.5, " + std::to_string(rng() % 100) + ".25]";
    case ColumnKind::BigIntegerArray:
      return "[" + big() + ", \"" + big() + "\", " + big() + "]";
  }
  return "null";
}

template <class Info>
std::string RowObject(const Info& info, bool sameId, int row, std::mt19937& rng) {
  std::string text = "{";
  for (size_t c = 0; c < info.columns.size(); ++c) {
    if (c) text += ", ";
    text += "\"" + std::string(info.columns[c].name) +
            "\": " + Cell(info.columns[c].kind, row, static_cast<int>(c), sameId, rng);
  }
  return text + "}";
}

struct DataSet {
  std::filesystem::path root;
  size_t bytes = 0;
  int assets = 0;

  DataSet() {
    root = std::filesystem::temp_directory_path() / ("plaza_tables_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::mt19937 rng(20261226);
    Write("ExcleSettingData", R"({"unEncryptSheetList": ["LanguageConfig", "RankName"]})", false);
    for (const auto& table : Tovik::tables::AllTables()) {
      std::vector<std::string> assetNames;
      if (table.perChapter) {
        assetNames = {std::string(table.name) + "_1", std::string(table.name) + "_2"};
      } else {
        assetNames = {std::string(table.name)};
      }
      for (const std::string& asset : assetNames) {
        std::string text = "[\n";
        for (int r = 0; r < RowsOf(table.name); ++r) text += (r ? ",\n" : "") + RowObject(table, table.sameId, r, rng);
        text += "\n]\n";
        Table(asset, text);
      }
    }
    for (const auto& record : Tovik::tables::AllRecords())
      Table(std::string(record.asset), RowObject(record, false, 0, rng));
    Use();
  }
  void Use() const { engine::Paths::Configure({root / "p", root / "s", root / "c", root / "res"}); }
  ~DataSet() { std::filesystem::remove_all(root); }

  void Table(const std::string& asset, const std::string& text) {
    const bool plain = asset == "LanguageConfig" || asset == "RankName";
    Write(Tovik::AssetMgr::ResourceNameOf(asset), text, !plain);
    bytes += text.size();
    ++assets;
  }
  void Write(const std::string& name, std::string_view text, bool scramble) {
    std::filesystem::path path = root / "res" / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::vector<uint8_t> data(text.begin(), text.end());
    if (scramble) Tovik::EncryptHelp::SimpleEncypt(data, Tovik::EncryptHelp::GetKey());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
  }
};

DataSet& Data() {
  static DataSet data;
  data.Use();
  return data;
}

// The packed shipped tables: what the game loads at start-up.
struct Shipped {
  std::filesystem::path resources = std::filesystem::path(PLAZA_DATA_DIR) / "resources";
  size_t bytes = 0;
  int assets = 0;

  Shipped() {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(resources / "AutoGeneratedCode" / "GameDatas"))
      if (entry.is_regular_file()) {
        bytes += entry.file_size();
        ++assets;
      }
  }
  void Use() const {
    engine::PathConfig paths;
    paths.resourcesRoot = resources;
    paths.persistentDataPath = resources.parent_path() / "no-downloads";
    paths.streamingAssetsPath = resources.parent_path() / "streaming";
    engine::Paths::Configure(paths);
  }
};

void ClearAll() {
  for (const auto& table : Tovik::tables::AllTables()) table.clearCache();
  Tovik::Const_DataGetter::ClearCache();
}

// Every table variant and the constants record, from the scrambled resource
// files to cached rows (reading, unscrambling, parsing, filling the rows).
template <class Set>
void LoadEveryTableAsset(benchmark::State& state, const Set& data) {
  data.Use();
  Tovik::AssetMgr::ResetExcleDataCache();
  engine::LogCapture log;
  int loaded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearAll();
    Tovik::ExcleSetting::SetInstance(nullptr);
    state.ResumeTiming();
    loaded = 0;
    for (const auto& table : Tovik::tables::AllTables()) {
      if (table.perChapter) {
        loaded += table.load(1);
        loaded += table.load(2);
      } else {
        loaded += table.load(0);
      }
    }
    loaded += Tovik::Const_DataGetter::Load();
  }
  if (loaded != data.assets || !log.ExpectNoErrors())
    state.SkipWithError(("not every asset loaded: " + log.Describe()).c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes));
  state.counters["assets"] = loaded;
  state.counters["text_bytes"] = static_cast<double>(data.bytes);
  ClearAll();
  Tovik::ExcleSetting::SetInstance(nullptr);
  Tovik::AssetMgr::ResetExcleDataCache();
}

void BM_LoadEveryTableAsset(benchmark::State& state) { LoadEveryTableAsset(state, Data()); }
BENCHMARK(BM_LoadEveryTableAsset)->Unit(benchmark::kMillisecond);

void BM_LoadShippedTables(benchmark::State& state) {
  static const Shipped shipped;
  LoadEveryTableAsset(state, shipped);
  Data();  // the lookups below read the synthetic set
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond);

// A cached lookup by id with the chapter taken from the provider (-1), as every caller does.
void BM_GetDataByIdCached(benchmark::State& state) {
  Data();
  int chapter = 1;
  Tovik::TableContext::SetCurrentChapterProvider([&] { return chapter; });
  Tovik::Worker_DataGetter::GetDataByID(5);
  int id = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&Tovik::Worker_DataGetter::GetDataByID(id));
    id = id % 9 + 1;
  }
  Tovik::TableContext::SetCurrentChapterProvider(nullptr);
}
BENCHMARK(BM_GetDataByIdCached);

// The same on a single table with 600 rows, looking up the middle row.
void BM_GetDataByIdCachedLongTable(benchmark::State& state) {
  Data();
  Tovik::ArenaTower_DataGetter::GetData();
  for (auto _ : state) benchmark::DoNotOptimize(&Tovik::ArenaTower_DataGetter::GetDataByID(100));
}
BENCHMARK(BM_GetDataByIdCachedLongTable);

void BM_GetDataBySameIdCached(benchmark::State& state) {
  Data();
  Tovik::ClassRoomStage_DataGetter::GetData(-1);
  int stage = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&Tovik::ClassRoomStage_DataGetter::GetDataBySameID(1, stage));
    stage = (stage + 1) % 3;
  }
}
BENCHMARK(BM_GetDataBySameIdCached);

}  // namespace

BENCHMARK_MAIN();
