/*
 * Fills GameServices callback slots with lambdas that read one manager, its save and the language
 * table. The two price checks go to the manager itself, while the language and sound callbacks
 * read its save. The manager is looked up again on each call, so they turn to fallback answers
 * once it or its world is gone.
 */
#include "playerdata/FrameworkLinks.hpp"

#include "engine/scene/World.hpp"
#include "framework/Language/PhoneLanguageMgr.hpp"
#include "framework/Startup/GameServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/LanguageConfig.hpp"

namespace Tovik {

void InstallFrameworkLinks(PlayerDataMgr& mgr) {
  // Held by handle and world, so a manager of an earlier engine is never read.
  const auto live = [self = engine::Ref<PlayerDataMgr>(&mgr),
                     world = engine::World::Require().serial()]() -> PlayerDataMgr* {
    const engine::World* current = engine::World::Current();
    return current && current->serial() == world ? self.Resolve() : nullptr;
  };
  // Null covers both a manager that is gone and one that holds no save yet, so the readers below
  // need a single check.
  const auto save = [live]() -> const PlayerData* {
    const PlayerDataMgr* m = live();
    return m && m->data ? m->data.get() : nullptr;
  };
  GameServices& links = GameServices::Get();
  // Without the manager nothing is affordable, as with the links unset.
  links.CheckGold = [live](const engine::BigInteger& num, bool use) {
    PlayerDataMgr* m = live();
    return m && m->CheckGold(num, use);
  };
  links.CheckJewel = [live](int32_t num, bool use) {
    PlayerDataMgr* m = live();
    return m && m->CheckJewel(num, use);
  };
  links.playerGameLanguageID = [save] {
    const PlayerData* data = save();
    return data ? data->playerGameLanguageID : 1;
  };
  links.GetGameSetting = [save] {
    const PlayerData* data = save();
    // With no save or no settings record the view is returned as constructed, so its own defaults
    // decide both switches.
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
