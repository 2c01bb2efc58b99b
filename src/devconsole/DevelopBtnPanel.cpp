/*
 * Keeps one table of labelled cheat actions and builds a button for each entry when the panel
 * awakes. The table is filled on first access, whether that comes from the panel or from other
 * code registering a button, so the built-in entries are in place either way. Actions look up the
 * save and the chapter when clicked, not when registered, and skip whatever is missing at that
 * moment. An entry registered after the panel was built gets no button in it.
 */
#include "devconsole/DevelopBtnPanel.hpp"

#include <memory>

#include "engine/base/Log.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Extension/TransformExtension.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The save root, or null while there is none (the console starts before the save loads).
PlayerData* Save() { return PlayerDataMgr::Ins()->data.get(); }

// The current chapter's record, or null.
ChapterData* CurrentChapter() {
  // Checked first so that the manager is asked for a chapter only once a save exists.
  if (!Save()) return nullptr;
  return PlayerDataMgr::Ins()->GetChapterData(-1).get();
}

void RegisterCheats() {
  using R = DevelopBtnResgiter;
  R::ResgiterBtn("加金币", [] {
    if (!CurrentChapter()) return;
    PlayerDataMgr* mgr = PlayerDataMgr::Ins();
    // Multiplies instead of adding: 250 gold becomes 2500, and 0 stays 0.
    mgr->SetGold(mgr->GetGold(-1) * 10, false);
  });
  R::ResgiterBtn("加星", [] {
    if (ChapterData* chapter = CurrentChapter()) chapter->mallStar = 2500;
  });
  R::ResgiterBtn("加钻石", [] {
    if (Save()) PlayerDataMgr::Ins()->SetJewel(100000, true);
  });
  R::ResgiterBtn("加进阶药水", [] {
    if (Save()) PlayerDataMgr::Ins()->SetfashionFruit(100000, true);
  });
  R::ResgiterBtn("加VIP人数", [] {
    if (ChapterData* chapter = CurrentChapter()) chapter->VIP_Num += 100;
  });
  // The chapter scene's maximum-level operation is empty: the button does nothing.
  R::ResgiterBtn("商店满级", [] {});
  R::ResgiterBtn("切换语言", [] {
    PlayerData* save = Save();
    if (!save) return;
    // Flips between two ids: 1 becomes 16, and 16 or anything else becomes 1. ChangeLanguage takes
    // no argument, so the id is stored before the call.
    save->playerGameLanguageID = save->playerGameLanguageID == 1 ? 16 : 1;
    LanguageMgr::ChangeLanguage();
  });
  R::ResgiterBtn("重置内购", [] {
    if (PlayerData* save = Save()) save->storeDataSave = std::make_shared<StoreDataSave>(kNewRecord);
  });
  R::ResgiterBtn("货币清空", [] {
    PlayerData* save = Save();
    if (!save) return;
    // Gold lives in the chapter and the other two in the save, so a missing chapter skips the gold
    // alone.
    if (ChapterData* chapter = CurrentChapter()) chapter->gold = 0;
    save->Jewel = 0;
    save->fashionFruit = 0;
  });
  R::ResgiterBtn("重置挑战次数", [] {
    if (!Save()) return;
    if (SaveRef<ArenaTowerSave> tower = PlayerDataMgr::Ins()->GetArenaTowerSave()) tower->challengesNum = 5;
  });
  R::ResgiterBtn("竞技场层数+10", [] {
    if (!Save()) return;
    if (SaveRef<ArenaTowerSave> tower = PlayerDataMgr::Ins()->GetArenaTowerSave()) tower->TowerLayer += 10;
  });
}

}  // namespace

// The game's cheats come first, whatever registers next.
DevelopBtnResgiter::BtnMap& DevelopBtnResgiter::Map() {
  static BtnMap map;
  static bool filled = false;
  if (!filled) {
    // Set before the call because RegisterCheats comes back here through ResgiterBtn; set
    // afterwards, the nested call would start filling again without end.
    filled = true;
    RegisterCheats();
  }
  return map;
}

void DevelopBtnResgiter::ResgiterBtn(const std::string& btnName, std::function<void()> clickAction) {
  // The first registration of a label wins; InsertOrAssign alone would replace its action.
  if (Map().Contains(btnName)) {
    engine::Log::Error("按钮名字重复:" + btnName);
    return;
  }
  Map().InsertOrAssign(btnName, std::move(clickAction));
}

const DevelopBtnResgiter::BtnMap& DevelopBtnResgiter::GetDevelopResgiterBtnDic() { return Map(); }

void DevelopBtnPanel::Awake() {
  const engine::Button* source = btnTemplate.Resolve();
  engine::RectTransform* parent = btnParent.Resolve();
  if (!source || !parent) return;
  // A copy: an action may register further buttons while the panel is built.
  const DevelopBtnResgiter::BtnMap entries = DevelopBtnResgiter::GetDevelopResgiterBtnDic();
  for (const auto& [label, action] : entries) {
    engine::Button* button = engine::Instantiate(source, parent);
    if (!button) continue;
    TransformExtension::LocalIdentity(button);
    // The label is looked for on the first child only. Without that child or its text the button
    // still works, but keeps the template's caption.
    engine::Transform* first = button->transform()->childCount() > 0 ? button->transform()->GetChild(0) : nullptr;
    if (engine::Text* text = first ? first->object()->GetComponent<engine::Text>() : nullptr) text->SetText(label);
    button->onClick.AddListener(action);
    button->object()->SetActive(true);
  }
}

ENGINE_COMPONENT_DEFINE(DevelopBtnPanel, engine::Component, "Tovik")

}  // namespace Tovik
