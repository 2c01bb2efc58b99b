#include <gtest/gtest.h>

#include "SampleSchema.hpp"

namespace nrbf = engine::nrbf;

TEST(NrbfRoundTrip, Smoke) {
  sample::Root r;
  r.b = true;
  r.i = -5;
  r.name = "héllo";
  r.first = std::make_shared<sample::Room>();
  r.first->worker = std::make_shared<sample::Worker>(sample::Worker{3, 4});
  r.second = r.first;
  r.numbers = std::make_shared<nrbf::List<int32_t>>(nrbf::List<int32_t>{1, 2, 3});
  r.moods = std::make_shared<nrbf::List<sample::Mood>>(nrbf::List<sample::Mood>{sample::Mood::Angry});
  auto bytes = nrbf::Serialize(r);
  auto back = nrbf::Deserialize<sample::Root>(bytes);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->name, "héllo");
  EXPECT_EQ(back.value->first, back.value->second);
  EXPECT_EQ(back.value->first->worker->lv, 4);
  EXPECT_EQ(back.value->numbers->size(), 3u);
  EXPECT_EQ(back.value->moods->at(0), sample::Mood::Angry);
}
