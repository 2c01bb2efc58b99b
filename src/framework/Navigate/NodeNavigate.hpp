#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace Tovik {

// A way-point marker for NodeNavigate.
class Node : public engine::Component {
 public:
  engine::Vec3 transPostion;  // the world position recorded by Init
  bool finded = false;        // visited in the current search

  // Records the world position and clears the visit.
  void Init();

  FIELDS(Node, field("transPostion", &Node::transPostion), field("finded", &Node::finded))
};
ENGINE_COMPONENT_DECL(Node)

// A greedy way-finder over the Node markers below its object: from the
// marker nearest the start it hops, each time to the unvisited marker
// strictly within nodeDistance that lies nearest the goal marker, until it
// comes strictly within endDistanc of the goal or no marker is in reach. Not
// a shortest path, and it may stop short. Positions are those recorded by
// InitNodeArray. Queries share the visit flags, so they must not overlap.
class NodeNavigate : public engine::Component {
 public:
  engine::Vec3 endPos;
  std::vector<engine::Ref<Node>> m_nodeArray;
  int32_t nodeLenth = 0;
  std::vector<engine::Ref<Node>> findedList;
  float nodeDistance = 2.0f;
  float endDistanc = 0.5f;

  // The active markers of the object and its descendants, pre-order, each Init'ed.
  void InitNodeArray();
  // The marker positions to walk; none before InitNodeArray, and an empty
  // path when there is no marker. Markers destroyed since are left out.
  std::optional<std::vector<engine::Vec3>> GetMoveList(const engine::Vec3& startPos, const engine::Vec3& targetPos);
  // The markers nearest each point; the first of equally near ones wins.
  void GetStartAndEndIndex(const engine::Vec3& startPos, const engine::Vec3& targetPos, int32_t& startIndex,
                           int32_t& endIndex);
  std::vector<engine::Vec3> CaculateMoveList(int32_t startIndex, int32_t endIndex);
  void FindPath(engine::Vec3 startPos);
  // The next marker to hop to, marked visited; none when none is in reach.
  Node* GetCloseNode(const engine::Vec3& startPos);

  FIELDS(NodeNavigate, field("endPos", &NodeNavigate::endPos), field("m_nodeArray", &NodeNavigate::m_nodeArray),
         field("nodeLenth", &NodeNavigate::nodeLenth), field("findedList", &NodeNavigate::findedList),
         field("nodeDistance", &NodeNavigate::nodeDistance), field("endDistanc", &NodeNavigate::endDistanc))

 private:
  bool initialised_ = false;
};
ENGINE_COMPONENT_DECL(NodeNavigate)

}  // namespace Tovik
