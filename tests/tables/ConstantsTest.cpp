// The constants record: loaded once, defaults for missing keys, and a failed
// load that is reported once and never retried behind the callers' backs.

#include <gtest/gtest.h>

#include "TableResources.hpp"
#include "engine/base/Log.hpp"
#include "tables/gen/AppConst_Property.hpp"

using engine::LogCapture;
using engine::LogType;
using Tovik::AppConst_Property;
using Tovik::Const_DataGetter;

namespace {

// The tests count on starting with nothing cached: the failed-load test puts in a bad text and
// expects its first Load to read it.
class Constants : public ::testing::Test {
 protected:
  tabletest::TableResources resources;
  LogCapture log;
};

TEST_F(Constants, LoadsOnceAndServesTheSameRecord) {
  const AppConst_Property& first = Const_DataGetter::Data();
  // With the text gone, the second call can only answer from the cache.
  resources.Remove("AppConst");
  const AppConst_Property& second = Const_DataGetter::Data();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.WishHouseCD, 14400);
  // 1.25 and 30.5 are exact in binary, so plain equality works for these floats.
  EXPECT_EQ(first.MallIncomeCoe, 1.25f);
  EXPECT_EQ(first.SpecialEventInterval, 600.0f);
  EXPECT_EQ(first.DailyGiftPack, (std::vector<float>{50.0f, 30.5f}));
  EXPECT_EQ(first.touchAdsCustomerCount, (std::vector<int32_t>{3, 8}));
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(Constants, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  const AppConst_Property& data = Const_DataGetter::Data();
  EXPECT_EQ(data.FountainGiveNum, 0);
  EXPECT_EQ(data.TstageCD, 0.0f);
  // An optional column tells a missing key apart from an empty list, which a plain number such as
  // FountainGiveNum cannot do.
  EXPECT_FALSE(data.ParkingLotCD.has_value());
  EXPECT_FALSE(data.challengesJewel.has_value());
  EXPECT_TRUE(Const_DataGetter::IsLoaded());
}

TEST_F(Constants, AFailedLoadIsReportedOnceWithTheAssetAndNotRetried) {
  resources.Put("AppConst", R"({"WishHouseCD": "soon"})");
  std::string error;
  EXPECT_FALSE(Const_DataGetter::Load(&error));
  EXPECT_NE(error.find("\"AppConst\""), std::string::npos) << error;
  EXPECT_NE(error.find("column \"WishHouseCD\" (int): cannot take \"soon\""), std::string::npos) << error;
  EXPECT_EQ(log.Count(LogType::Error), 1u);

  // A good text now changes nothing until the cache is cleared: no reload on every read.
  resources.Put("AppConst", R"({"WishHouseCD": 7})");
  // The failure itself is cached: callers get the default record with 0, not the 7 now in the
  // text.
  EXPECT_EQ(Const_DataGetter::Data().WishHouseCD, 0);
  EXPECT_FALSE(Const_DataGetter::Load());
  EXPECT_EQ(log.Count(LogType::Error), 1u);

  // Clears the remembered failure as well as the data, so the next read loads again.
  Const_DataGetter::ClearCache();
  EXPECT_EQ(Const_DataGetter::Data().WishHouseCD, 7);
}

TEST_F(Constants, TheTextMustBeOneObject) {
  // Even an array holding a single valid object is refused; it is not unwrapped.
  resources.Put("AppConst", R"([{"WishHouseCD": 7}])");
  std::string error;
  EXPECT_FALSE(Const_DataGetter::Load(&error));
  EXPECT_NE(error.find("expected an object, found an array of 1"), std::string::npos) << error;
}

}  // namespace
