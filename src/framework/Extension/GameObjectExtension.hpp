#pragma once

#include <string_view>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Tovik {

// Scene objects and components. Each takes its subject first and answers it,
// so calls chain; a null subject is answered as it came and changes nothing.
class GameObjectExtension {
 public:
  static engine::Object* Show(engine::Object* selfObj);
  static engine::Object* Hide(engine::Object* selfObj);
  // The object that carries the component; answers the component.
  template <class T>
  static T* Show(T* selfComponent) {
    if (selfComponent) Show(selfComponent->object());
    return selfComponent;
  }
  template <class T>
  static T* Hide(T* selfComponent) {
    if (selfComponent) Hide(selfComponent->object());
    return selfComponent;
  }

  // The T on the component's object, added when missing.
  template <class T>
  static T* GetOrAddComponent(engine::Component* selfComponent) {
    if (!selfComponent) return nullptr;
    T* found = selfComponent->GetComponent<T>();
    return found ? found : selfComponent->object()->AddComponent<T>();
  }

  // One side of the rect's size, keeping the other.
  static engine::RectTransform* SetSizeWidth(engine::RectTransform* selfRectTrans, float sizeWidth);
  static engine::RectTransform* SetSizeHeight(engine::RectTransform* selfRectTrans, float sizeHeight);
  // One coordinate of the anchored position, keeping the other.
  static engine::RectTransform* AnchorPosX(engine::RectTransform* selfRectTrans, float PosX);
  static engine::RectTransform* AnchorPosY(engine::RectTransform* selfRectTrans, float PosY);

  // Moves the component's object to the named render layer; an unknown name changes nothing.
  template <class T>
  static T* Layer(T* selfComponent, std::string_view layerName) {
    if (selfComponent) SetLayerByName(selfComponent->object(), layerName);
    return selfComponent;
  }

  // Destroys the component's object when both still exist.
  static void DestroyGameObjGracefully(engine::Component* selfBehaviour);
  // Destroys the object when it still exists (at the end of the frame).
  static engine::Object* DestroySelfGracefully(engine::Object* selfObj);

 private:
  static void SetLayerByName(engine::Object* obj, std::string_view layerName);
};

}  // namespace Tovik
