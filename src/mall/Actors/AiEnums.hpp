/*
 * Defines the enums shared by the actors and their bubbles: what an actor does, which way he
 * faces, how he came and which review he gives. Their numbers matter as much as their names, since
 * AiState indexes the clip table in AiStudent_Move::ClipOf and BubbleType indexes the names in
 * BubbleTypeName and selects a table row. Renumbering or inserting a value therefore means
 * changing those tables too.
 */
#pragma once

#include <cstdint>

#include "engine/scene/Fields.hpp"

namespace Tovik {

// What an actor is doing; it picks the clip, and only move lets him walk.
enum class AiState : int32_t {
  move = 0,
  stop = 1,
  coffee = 2,
  sit = 3,
  Lie = 4,
  pose1 = 5,
  pose2 = 6,
  pose3 = 7,
  clothing = 8,
  Bag = 9,
  perfume = 10,
  shoe = 11,
  makeup = 12,
  Cap = 13,
  jewelrystore = 14,
  wash = 15,
  hair = 16,
  clothing2 = 17,
  Jewelrystore2 = 18,
  // The highest state. ClipOf accepts values below 20, so a further state needs both a clip and a
  // larger bound there, or it plays nothing.
  Manicure = 19,
};
// These strings name the states, not the clips: jewelrystore is spelled differently in the clip
// table, and clothing2 plays "clothing-2".
ENGINE_ENUM(AiState, {"move", AiState::move}, {"stop", AiState::stop}, {"coffee", AiState::coffee},
            {"sit", AiState::sit}, {"Lie", AiState::Lie}, {"pose1", AiState::pose1}, {"pose2", AiState::pose2},
            {"pose3", AiState::pose3}, {"clothing", AiState::clothing}, {"Bag", AiState::Bag},
            {"perfume", AiState::perfume}, {"shoe", AiState::shoe}, {"makeup", AiState::makeup}, {"Cap", AiState::Cap},
            {"jewelrystore", AiState::jewelrystore}, {"wash", AiState::wash}, {"hair", AiState::hair},
            {"clothing2", AiState::clothing2}, {"Jewelrystore2", AiState::Jewelrystore2},
            {"Manicure", AiState::Manicure})

enum class AiDir : int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
ENGINE_ENUM(AiDir, {"None", AiDir::None}, {"Up", AiDir::Up}, {"Down", AiDir::Down}, {"Left", AiDir::Left},
            {"Right", AiDir::Right})

// How a customer came, which decides his way out.
enum class SourceType : int32_t { parking_down = 0, parking_up = 1, walk = 2 };
ENGINE_ENUM(SourceType, {"parking_down", SourceType::parking_down}, {"parking_up", SourceType::parking_up},
            {"walk", SourceType::walk})

// The review bubble kinds; a kind's value is the id of its EvaluationSystem row.
enum class BubbleType : int32_t {
  // Numbering starts at 1, which leaves 0 without a name. Up to 16, odd values are timeouts and
  // even ones full queues of the same place.
  QueueTimeout_Cashcheck = 1,
  QueueFull_Cashcheck = 2,
  QueueTimeout_ClassRoom = 3,
  QueueFull_ClassRoom = 4,
  QueueTimeout_LiveRoom = 5,
  QueueFull_LiveRoom = 6,
  QueueTimeout_WC = 7,
  QueueFull_WC = 8,
  QueueTimeout_Promote = 9,
  QueueFull_Promote = 10,
  QueueTimeout_Tstage = 11,
  QueueFull_Tstage = 12,
  QueueTimeout_Photoe = 13,
  QueueFull_Photoe = 14,
  QueueTimeout_ParkingLot = 15,
  QueueFull_ParkingLot = 16,
  // From here to 40 success is odd and failure is the next even value.
  Succeed_ClassRoom1 = 17,
  Failed_ClassRoom1 = 18,
  Succeed_ClassRoom2 = 19,
  Failed_ClassRoom2 = 20,
  Succeed_ClassRoom3 = 21,
  Failed_ClassRoom3 = 22,
  Succeed_ClassRoom4 = 23,
  Failed_ClassRoom4 = 24,
  Succeed_ClassRoom5 = 25,
  Failed_ClassRoom5 = 26,
  Succeed_ClassRoom6 = 27,
  Failed_ClassRoom6 = 28,
  Succeed_ClassRoom7 = 29,
  Failed_ClassRoom7 = 30,
  Succeed_ClassRoom8 = 31,
  Failed_ClassRoom8 = 32,
  Succeed_ClassRoom9 = 33,
  Failed_ClassRoom9 = 34,
  Succeed_Promote = 35,
  Failed_Promote = 36,
  Succeed_Tstage = 37,
  Failed_Tstage = 38,
  Succeed_Photoe = 39,
  Failed_Photoe = 40,
  // The live room and the WC have no failed kind, so the odd and even pairing ends here.
  Succeed_LiveRoom = 41,
  Succeed_WC = 42,
  unlock_classRoom = 43,
  unlock_LiveRoom = 44,
  unlock_WC = 45,
  unlock_Promote = 46,
  unlock_Tstage = 47,
};

// The name of a kind as written ("QueueFull_ClassRoom"); empty outside 1..47.
const char* BubbleTypeName(BubbleType type);

}  // namespace Tovik
