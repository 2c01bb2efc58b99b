#pragma once

namespace Tovik {

// The repair at every chapter load: brings the current chapter's room records
// in line with the tables in use (levels, seats and time levels clamped, every
// derived value recomputed) and re-grants the avatars of owned cards and hired
// workers. It moves no gold and no stars, writes nothing to disk, and leaves a
// chapter started for the first time (no car-park record yet) as it is.
class CheckPlayerDataMgr {
 public:
  CheckPlayerDataMgr() = delete;

  static void CheckPlayerData();

  // The steps, in the order CheckPlayerData runs them, on the current chapter.
  static void CheckClassRoom();
  static void CheckLiveRoom();
  static void CheckPhotoStudio();
  static void CheckTstageData();
  static void CheckPromoteData();
  static void CheckParkingLotData();
  static void CheckCashCheckData();
  static void CheckAvatar();
};

}  // namespace Tovik
