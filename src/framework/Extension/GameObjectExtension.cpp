/*
 * Changes activity, layer, size and position of scene objects, and destroys them, with a null test
 * before each change. The component templates of the header end here: Show and Hide pass the
 * component's object to the object versions, and Layer passes it to SetLayerByName. The methods
 * that return their subject give back the pointer they received, whether or not anything changed.
 */
#include "framework/Extension/GameObjectExtension.hpp"

#include "engine/physics/LayerMask.hpp"

namespace Tovik {

engine::Object* GameObjectExtension::Show(engine::Object* selfObj) {
  if (selfObj) selfObj->SetActive(true);
  return selfObj;
}

engine::Object* GameObjectExtension::Hide(engine::Object* selfObj) {
  if (selfObj) selfObj->SetActive(false);
  return selfObj;
}

engine::RectTransform* GameObjectExtension::SetSizeWidth(engine::RectTransform* selfRectTrans, float sizeWidth) {
  if (selfRectTrans) {
    // The size is set as a whole, so it is read first and written back with one side changed;
    // otherwise the height would be lost.
    engine::Vec2 size = selfRectTrans->sizeDelta();
    size.x = sizeWidth;
    selfRectTrans->SetSizeDelta(size);
  }
  return selfRectTrans;
}

engine::RectTransform* GameObjectExtension::SetSizeHeight(engine::RectTransform* selfRectTrans, float sizeHeight) {
  if (selfRectTrans) {
    engine::Vec2 size = selfRectTrans->sizeDelta();
    size.y = sizeHeight;
    selfRectTrans->SetSizeDelta(size);
  }
  return selfRectTrans;
}

engine::RectTransform* GameObjectExtension::AnchorPosX(engine::RectTransform* selfRectTrans, float PosX) {
  if (selfRectTrans) {
    // Reads the whole position first so that y survives the write.
    engine::Vec2 pos = selfRectTrans->anchoredPosition();
    pos.x = PosX;
    selfRectTrans->SetAnchoredPosition(pos);
  }
  return selfRectTrans;
}

engine::RectTransform* GameObjectExtension::AnchorPosY(engine::RectTransform* selfRectTrans, float PosY) {
  if (selfRectTrans) {
    engine::Vec2 pos = selfRectTrans->anchoredPosition();
    pos.y = PosY;
    selfRectTrans->SetAnchoredPosition(pos);
  }
  return selfRectTrans;
}

void GameObjectExtension::DestroyGameObjGracefully(engine::Component* selfBehaviour) {
  // A component whose object() is null is left alone.
  if (selfBehaviour && selfBehaviour->object()) DestroySelfGracefully(selfBehaviour->object());
}

engine::Object* GameObjectExtension::DestroySelfGracefully(engine::Object* selfObj) {
  if (selfObj) engine::Destroy(selfObj);
  // This is the pointer just given to Destroy, so a chained call may use it only until the object
  // goes at the end of the frame.
  return selfObj;
}

void GameObjectExtension::SetLayerByName(engine::Object* obj, std::string_view layerName) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  // Layer 0 is a valid target; only a negative number counts as an unknown name.
  if (obj && layer >= 0) obj->SetLayer(layer);
}

}  // namespace Tovik
