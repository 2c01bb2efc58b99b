#include "mall/ChapterSceneColl.hpp"

#include <string>
#include <utility>

#include "framework/Music/MusicMgr.hpp"
#include "playerdata/CheckPlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"

namespace Tovik {

namespace {

const bool kInstalled = [] {
  SaveMgrScreens screens = SaveMgr::Screens();
  screens.IsGameBegin = [] {
    const ChapterSceneColl* scene = ChapterSceneColl::Ins();
    return scene && scene->GameBegin;
  };
  SaveMgr::SetScreens(std::move(screens));
  return true;
}();

}  // namespace

ChapterSceneColl* ChapterSceneColl::Ins() { return ins_.Resolve(); }

void ChapterSceneColl::Awake() {
  ins_.Store(this);
  CheckPlayerDataMgr::CheckPlayerData();
  MusicMgr::Ins()->PlayMusicBG("BG" + std::to_string(PlayerDataMgr::Ins()->GetGameChaperId() - 1), true);
  GameBegin = true;
}

void ChapterSceneColl::OnDestroy() {
  if (ins_.Resolve() == this) ins_.Reset();
}

}  // namespace Tovik
