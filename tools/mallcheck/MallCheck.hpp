#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class JsonValue;
class Object;
}  // namespace engine

namespace mallcheck {

// One broken rule: where (a description and the node path in it) and what.
struct Finding {
  std::string path;
  std::string rule;

  std::string ToString() const { return path + ": " + rule; }
};

// What one chapter's check reads. The templates are loaded by the engine's
// template loader (real component types and fields); the scene is its
// description, whose references the loader checks on its own.
struct ChapterContent {
  int chapter = 1;
  const engine::Object* aiPath = nullptr;     // "AiPath_{ch}"
  const engine::Object* roomModel = nullptr;  // "RoomModel_{ch}"
  const engine::Object* anchorSet = nullptr;  // "SceneModelEffertPos_{ch}"
  const engine::JsonValue* scene = nullptr;   // "Chapter_{ch}"
  // A template by asset name; null when no bundle holds it.
  std::function<const engine::Object*(const std::string& name)> find;
};

// Every broken rule of the chapter's mall, in a fixed order. The room tables
// (seats, beds, room and chair models, workers, cards) are read for the chapter.
std::vector<Finding> CheckChapter(const ChapterContent& content);

// The monster walks' routes and spawn points (MonsterWalks.cpp).
void CheckMonsterWalks(const ChapterContent& content, std::vector<Finding>& out);

// The templates the mall spawns or loads by name.
const std::vector<const char*>& SpawnedTemplates(int chapter);

// Where each manager of the chapter lives, "ClassRoomMgr: RoomModel_1": a
// description resolves only its own references, so each manager sits in the
// one that holds what its fields point at.
std::vector<std::string> ManagerHomes(const ChapterContent& content);

// After a chapter has started: every scene manager found is the authored one,
// not an object the singleton base made on demand (a root named after its
// type, holding nothing else).
std::vector<Finding> CheckAuthoredManagers();

}  // namespace mallcheck
