#include "playerdata/FrameworkLinks.hpp"

#include "engine/scene/World.hpp"
#include "framework/Language/PhoneLanguageMgr.hpp"
#include "framework/Links/FrameworkLinks.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/LanguageConfig.hpp"

namespace Tovik {

void InstallFrameworkLinks(PlayerDataMgr& mgr) {
  // Held by handle and world, so a manager of an earlier engine is never read.
  const auto save = [self = engine::Ref<PlayerDataMgr>(&mgr),
                     world = engine::World::Require().serial()]() -> const PlayerData* {
    const engine::World* current = engine::World::Current();
    const PlayerDataMgr* live = current && current->serial() == world ? self.Resolve() : nullptr;
    return live && live->data ? live->data.get() : nullptr;
  };
  FrameworkLinks& links = FrameworkLinks::Current();
  links.playerGameLanguageID = [save] {
    const PlayerData* data = save();
    return data ? data->playerGameLanguageID : 1;
  };
  links.GetGameSetting = [save] {
    const PlayerData* data = save();
    GameSettingView view;
    if (data && data->gameSettingSave) {
      view.isMusicOn = data->gameSettingSave->isMusicOn;
      view.isEffectOn = data->gameSettingSave->isEffectOn;
    }
    return view;
  };
  links.GetLanguageConfig = [](int32_t id) {
    const LanguageConfig_PropertyBase& row = LanguageConfig_DataGetter::GetDataByID(id);
    return LanguageConfigView{row.LoadName, row.Order};
  };
  NewGameLanguage::SetProvider([] { return PhoneLanguageMgr::GetDefaultLanguageID(); });
}

}  // namespace Tovik
