/*
 * Turns two points into a walkable list of marker positions by snapping each to its nearest marker
 * and hopping greedily between them. InitNodeArray has to run before GetMoveList. That call drops
 * dead markers, picks two indices and hands them to CaculateMoveList, which resets the shared
 * search state. FindPath then appends the hops that GetCloseNode chooses to findedList, and the
 * positions are copied out, so a returned path survives the next query.
 */
#include "framework/Navigate/NodeNavigate.hpp"

#include <algorithm>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace Tovik {

void Node::Init() {
  transPostion = transform()->position();
  finded = false;
}

void NodeNavigate::InitNodeArray() {
  m_nodeArray.clear();
  for (Node* node : object()->GetComponentsInChildren<Node>()) m_nodeArray.emplace_back(node);
  nodeLenth = static_cast<int32_t>(m_nodeArray.size());
  for (const auto& ref : m_nodeArray) ref.Resolve()->Init();
  // Set even when no marker was found, so that GetMoveList can tell "not collected yet" (nullopt)
  // from "no markers" (an empty path).
  initialised_ = true;
}

std::optional<std::vector<engine::Vec3>> NodeNavigate::GetMoveList(const engine::Vec3& startPos,
                                                                   const engine::Vec3& targetPos) {
  if (!initialised_) return std::nullopt;
  // A marker destroyed since the collection has no position to walk to.
  std::erase_if(m_nodeArray, [](const engine::Ref<Node>& ref) { return !ref.IsAlive(); });
  nodeLenth = static_cast<int32_t>(m_nodeArray.size());
  if (nodeLenth == 0) return std::vector<engine::Vec3>{};
  int32_t startIndex = 0;
  int32_t endIndex = 0;
  GetStartAndEndIndex(startPos, targetPos, startIndex, endIndex);
  return CaculateMoveList(startIndex, endIndex);
}

void NodeNavigate::GetStartAndEndIndex(const engine::Vec3& startPos, const engine::Vec3& targetPos, int32_t& startIndex,
                                       int32_t& endIndex) {
  startIndex = 0;
  endIndex = 0;
  // A lone marker is both start and end. With an empty array the zeros are out of range, and
  // CaculateMoveList answers them with an empty path.
  if (m_nodeArray.size() < 2) return;
  float nearestStart = engine::Vec3::Distance(startPos, m_nodeArray[0].Resolve()->transPostion);
  float nearestEnd = engine::Vec3::Distance(targetPos, m_nodeArray[0].Resolve()->transPostion);
  for (size_t i = 1; i < m_nodeArray.size(); ++i) {
    const engine::Vec3& at = m_nodeArray[i].Resolve()->transPostion;
    const float toStart = engine::Vec3::Distance(startPos, at);
    const float toEnd = engine::Vec3::Distance(targetPos, at);
    if (toStart < nearestStart) {
      nearestStart = toStart;
      startIndex = static_cast<int32_t>(i);
    }
    if (toEnd < nearestEnd) {
      nearestEnd = toEnd;
      endIndex = static_cast<int32_t>(i);
    }
  }
}

std::vector<engine::Vec3> NodeNavigate::CaculateMoveList(int32_t startIndex, int32_t endIndex) {
  const auto count = static_cast<int32_t>(m_nodeArray.size());
  if (startIndex < 0 || endIndex < 0 || startIndex >= count || endIndex >= count) return {};
  Node* start = m_nodeArray[static_cast<size_t>(startIndex)].Resolve();
  Node* goal = m_nodeArray[static_cast<size_t>(endIndex)].Resolve();
  if (!start || !goal) return {};
  // A search would only lead away from here, since the start is already visited and cannot be
  // chosen again.
  if (startIndex == endIndex) return {start->transPostion};
  findedList.clear();
  for (const auto& ref : m_nodeArray)
    if (Node* node = ref.Resolve()) node->finded = false;
  start->finded = true;
  findedList.emplace_back(start);
  // The search aims at the goal marker, not at the caller's target point, so the path does not
  // include the target itself.
  endPos = goal->transPostion;
  FindPath(start->transPostion);
  std::vector<engine::Vec3> path;
  path.reserve(findedList.size());
  for (const auto& ref : findedList)
    if (const Node* node = ref.Resolve()) path.push_back(node->transPostion);
  return path;
}

void NodeNavigate::FindPath(engine::Vec3 startPos) {
  // Each hop visits a new marker, so this ends within as many hops as there are markers.
  while (Node* next = GetCloseNode(startPos)) {
    findedList.emplace_back(next);
    // Tested after the append, so the arriving marker is part of the path. With the default
    // distances and markers at x = 0, 1.5 and 3, going from 0 to 3 yields all three.
    if (engine::Vec3::Distance(next->transPostion, endPos) < endDistanc) return;
    startPos = next->transPostion;
  }
}

Node* NodeNavigate::GetCloseNode(const engine::Vec3& startPos) {
  Node* best = nullptr;
  float bestToGoal = 0.0f;
  for (const auto& ref : m_nodeArray) {
    Node* node = ref.Resolve();
    if (!node || node->finded || !(engine::Vec3::Distance(startPos, node->transPostion) < nodeDistance)) continue;
    const float toGoal = engine::Vec3::Distance(node->transPostion, endPos);
    // The current marker's own distance is not compared, so a hop may lead away from the goal.
    // Equal distances keep the earlier marker.
    if (!best || toGoal < bestToGoal) {
      best = node;
      bestToGoal = toGoal;
    }
  }
  if (best) best->finded = true;
  return best;
}

ENGINE_COMPONENT_DEFINE(Node, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(NodeNavigate, engine::Component, "Tovik")

}  // namespace Tovik
