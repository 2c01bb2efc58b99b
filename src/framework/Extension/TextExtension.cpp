/*
 * Puts localised text on widgets and keeps a list of widget handles with their two indices, so
 * that a language change can look each text up again. SetText fills the list and
 * SwitchTextLanguage replays it; both, like AllTexts, run Purge before they use the list, which
 * leaves only live widgets of the current world.
 */
#include "framework/Extension/TextExtension.hpp"

#include <algorithm>

#include "engine/scene/World.hpp"
#include "framework/Language/LanguageMgr.hpp"

namespace Tovik {

std::vector<TextParm> TextExtension::allTextList = [] {
  std::vector<TextParm> list;
  list.reserve(100);
  return list;
}();

void TextExtension::Purge() {
  // Handles of an earlier engine could name something else in this one.
  static uint64_t listWorld = 0;
  const engine::World* world = engine::World::Current();
  const uint64_t serial = world ? world->serial() : 0;
  if (serial != listWorld) {
    allTextList.clear();
    listWorld = serial;
  }
  std::erase_if(allTextList, [](const TextParm& p) { return !p.text.IsAlive(); });
}

engine::Text* TextExtension::SetText(engine::Text* _text, int32_t _index1, int32_t _index2) {
  if (!_text) return _text;
  _text->SetText(LanguageMgr::GetTranstion(_index1, _index2));
  Purge();
  const engine::Ref<engine::Text> ref(_text);
  auto at = std::find_if(allTextList.begin(), allTextList.end(), [&](const TextParm& p) { return p.text == ref; });
  // Updating in place keeps the widget's position in the order and stops it from being set twice
  // on a switch.
  if (at != allTextList.end()) {
    at->index1 = _index1;
    at->index2 = _index2;
  } else {
    allTextList.push_back({ref, _index1, _index2});
  }
  return _text;
}

const std::vector<TextParm>& TextExtension::AllTexts() {
  Purge();
  return allTextList;
}

void TextExtension::SwitchTextLanguage() {
  Purge();
  // A snapshot: a lookup may set texts of its own.
  const std::vector<TextParm> snapshot = allTextList;
  // Each handle is resolved at its turn, because a widget may go away while earlier ones are being
  // set.
  for (const TextParm& p : snapshot) {
    if (engine::Text* text = p.text.Resolve()) text->SetText(LanguageMgr::GetTranstion(p.index1, p.index2));
  }
}

}  // namespace Tovik
