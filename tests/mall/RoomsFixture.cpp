/*
 * Sets up the state the room tests start from by writing straight into the current chapter's save
 * records and the AppConst table. The switches put in an empty save record for a facility or take
 * it away with null, so a test decides which facilities the chapter has. Customers are made here
 * too and kept by the fixture.
 */
#include "RoomsFixture.hpp"

#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveRecords.hpp"

namespace malltest {

namespace {

Tovik::SaveRef<Tovik::ChapterData> RoomsChapter() { return Tovik::PlayerDataMgr::Ins()->GetChapterData(-1); }

}  // namespace

// With all three chances at 0, no customer is sent to photo, vending or toilet unless a test
// raises one.
RoomsFixture::RoomsFixture() { SetConstants(0, 0, 0); }

void RoomsFixture::SetConstants(int toPhoto, int toVending, int toWc, float queueTimeout) {
  PutTable("AppConst", R"({"bubbleCD": 30, "queueAngerEmo": 100, "toPhotoRoomCoe": )" + std::to_string(toPhoto) +
                           R"(, "GoToVendingRito": )" + std::to_string(toVending) + R"(, "liveGoToWcRito": )" +
                           std::to_string(toWc) + R"(, "queueTimeCashCheck": )" + std::to_string(queueTimeout) + "}");
}

void RoomsFixture::SetShopRooms(int n) {
  // Builds a new list each time, so a second call replaces the rooms and does not add to them.
  auto list = std::make_shared<engine::nrbf::List<Tovik::SaveRef<Tovik::ClassRoomSave>>>();
  for (int i = 0; i < n; ++i) list->push_back(std::make_shared<Tovik::ClassRoomSave>());
  RoomsChapter()->classRoomSave = list;
}

void RoomsFixture::SetPhotoStudio(bool on) {
  RoomsChapter()->photoStudioSave = on ? std::make_shared<Tovik::PhotoStudioSave>() : nullptr;
}

void RoomsFixture::SetVending(bool on) {
  RoomsChapter()->VendingMachineSave = on ? std::make_shared<Tovik::VendingMachineSave>() : nullptr;
}

void RoomsFixture::SetWc(bool on) { RoomsChapter()->toiletSave = on ? std::make_shared<Tovik::ToiletSave>() : nullptr; }

void RoomsFixture::SetTStage(bool on) {
  RoomsChapter()->T_StageSave = on ? std::make_shared<Tovik::TStageSave>() : nullptr;
}

void RoomsFixture::SetPromote2(bool on) {
  auto dict = std::make_shared<engine::OrderedMap<int32_t, Tovik::SaveRef<Tovik::PromoteSave>>>();
  // The record goes in under key 2; when off, the dictionary is still set, but empty.
  if (on) dict->InsertOrAssign(2, std::make_shared<Tovik::PromoteSave>());
  RoomsChapter()->PromoteSaveList = dict;
}

Tovik::AiBase_Move* RoomsFixture::NewAi(const engine::Vec3& at) {
  customers.push_back(MakeCustomer(at));
  // The fixture keeps the customer; tests get only a bare pointer.
  return &customers.back().Ai();
}

std::vector<engine::Vec3> RoomsFixture::Walk(const Tovik::AiBase_Move* ai) const {
  if (!ai->targetLineList) return {};
  return *ai->targetLineList;
}

}  // namespace malltest
