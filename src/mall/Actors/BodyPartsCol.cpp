/*
 * Dresses one body half by switching scene objects on and off, in step on a front and a back view.
 * BodyPartsCol::OnInit hides the variant parts, shows the default pieces of a skin colour and
 * marks each slot as unchanged. It has to run before SetBody, which hides a slot's default piece
 * on both views and then shows the chosen variant's piece there. bodyIndexArr keeps the variant of
 * each slot between calls, so that slot 3 can follow slot 2.
 */
#include "mall/Actors/BodyPartsCol.hpp"

#include "engine/media/Material.hpp"
#include "engine/media/SpriteRenderer.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(
      engine::TypeOf<BodyPartsCol>(),
      {{"skin_front", "skin_break", "body_init_front", "body_init_break", "body_front", "body_break"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<BodyInitPartsColI>(), {{"headArr", "body"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<BodyPartsColItem>(), {{"body"}, {}});
  return true;
}();

// An index outside the list gives nullptr just as an unresolved entry does, so callers can pass -1
// or a slot the variant lacks and need only a null check.
template <class R>
auto* At(const std::vector<R>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].Resolve() : nullptr;
}

void Show(engine::Object* obj, bool value) {
  if (obj) obj->SetActive(value);
}

// Without save data the chapter counts as 1.
int CurChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

}  // namespace

void BodyPartsColItem::OnInit() {
  for (const engine::Ref<engine::Object>& part : body) Show(part.Resolve(), false);
}

void BodyPartsColItem::Init() {
  for (const engine::Ref<engine::Object>& part : body) Show(part.Resolve(), true);
}

void BodyPartsColItem::SetBody(int index) { Show(At(body, index), true); }

void BodyPartsColItem::SetBody(int index, bool active) { Show(At(body, index), active); }

void BodyInitPartsColI::Init(int _skinColor) {
  for (const engine::Ref<engine::Object>& head : headArr) {
    engine::Object* h = head.Resolve();
    if (!h) continue;
    h->SetActive(false);
    // The first child is switched on under each hidden head, so the one head shown below brings
    // its slot 1 piece back even after SetBody(1) hid it.
    if (h->transform()->childCount() > 0) h->transform()->GetChild(0)->object()->SetActive(true);
  }
  for (const engine::Ref<engine::Object>& piece : body) Show(piece.Resolve(), true);
  skinColor = _skinColor;
  Show(At(headArr, skinColor), true);
  const engine::Material* mat = At(role_Mat, skinColor);
  // A colour without a material leaves the renderers with the one they have.
  if (!mat) return;
  for (const engine::Ref<engine::SpriteRenderer>& r : role_Render)
    if (engine::SpriteRenderer* renderer = r.Resolve()) renderer->SetSharedMaterial(mat);
}

// Relies on the skinColor stored by Init to find the head in use. Slots 2 and 3 map to body[0] and
// body[1].
void BodyInitPartsColI::SetBody(int index) {
  engine::Object* head = At(headArr, skinColor);
  switch (index) {
    case 0:
      Show(head, false);
      break;
    case 1:
      if (head && head->transform()->childCount() > 0) head->transform()->GetChild(0)->object()->SetActive(false);
      break;
    case 2:
      Show(At(body, 0), false);
      break;
    case 3:
      Show(At(body, 1), false);
      break;
    default:
      break;
  }
}

void BodyPartsCol::OnInit(int _skinColor) {
  skinColor = _skinColor;
  const int chapter = CurChapter();
  // Stays -1 in chapters other than 1 and 2, which leaves the skin objects as they are. Colour 4
  // gives variant 1 in chapter 1 but 0 in chapter 2.
  int variant = -1;
  if (chapter == 1) variant = (skinColor == 1 || skinColor == 4) ? 1 : 0;
  if (chapter == 2) variant = (skinColor == 2 || skinColor == 3) ? 1 : 0;
  if (variant >= 0)
    for (const auto* skins : {&skin_front, &skin_break})
      for (int i = 0; i < static_cast<int>(skins->size()); ++i) Show(At(*skins, i), i == variant);
  for (const auto* items : {&body_front, &body_break})
    for (const engine::Ref<BodyPartsColItem>& item : *items)
      if (BodyPartsColItem* it = item.Resolve()) it->OnInit();
  if (BodyInitPartsColI* front = body_init_front.Resolve()) front->Init(skinColor);
  if (BodyInitPartsColI* back = body_init_break.Resolve()) back->Init(skinColor);
  bodyIndexArr.fill(-1);
  engine::Transform* hand = transform();
  // Follows fixed child indices down the hierarchy; a missing level turns hand null, and the
  // remaining steps keep it so.
  for (size_t i : {1u, 0u, 4u, 0u, 0u}) hand = hand && i < hand->childCount() ? hand->GetChild(i) : nullptr;
  RightHand = hand;
}

void BodyPartsCol::ShowPart(int variant, int slot) {
  if (BodyPartsColItem* front = At(body_front, variant)) front->SetBody(slot);
  if (BodyPartsColItem* back = At(body_break, variant)) back->SetBody(slot);
}

void BodyPartsCol::SetBody(int index, int randIndex) {
  if (index < 0 || index >= kSlots) return;
  if (BodyInitPartsColI* front = body_init_front.Resolve()) front->SetBody(index);
  if (BodyInitPartsColI* back = body_init_break.Resolve()) back->SetBody(index);
  // randIndex holds for most slots, but slot 1 takes the skin colour, and slot 3 in chapter 2
  // ignores randIndex too. With skin colour 2 and slot 2 at variant 5, the first call for slot 3
  // stores 2 and the next one stores 5.
  int variant = randIndex;
  if (index == 1) {
    variant = skinColor;
  } else if (index == 3 && CurChapter() == 2) {
    // Slot 2 unchanged (-1) has no variant to follow: the skin's is taken.
    variant = (bodyIndexArr[3] == -1 || bodyIndexArr[2] == -1) ? skinColor : bodyIndexArr[2];
  }
  bodyIndexArr[static_cast<size_t>(index)] = variant;
  ShowPart(variant, index);
}

ENGINE_COMPONENT_DEFINE(BodyPartsColItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(BodyInitPartsColI, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(BodyPartsCol, engine::Component, "Tovik")

}  // namespace Tovik
