#ifndef CONTAINERS_QUADTREE_H
#define CONTAINERS_QUADTREE_H

#include <string>
#include <vector>

#include "entities/Point.h"

namespace containers {

// A complete quad tree over a rectangle. Children are held by value, four per
// inner node: 0 upper right, 1 upper left, 2 lower left, 3 lower right.
// T is the node type, which derives from QuadTree<T>.
template <class T> class QuadTree {
public:
  T* parent;
  std::vector<T> quads;
  int depth;
  float minx, maxx, miny, maxy;
  entities::Point center;

  explicit QuadTree(T* parent);
  QuadTree(const QuadTree& other);
  QuadTree& operator=(const QuadTree& other);
  virtual ~QuadTree();

  // Sets the rectangle and subdivides it curdepth levels deep.
  void Generate(float minx, float maxx, float miny, float maxy, int curdepth);

  // The leaf that holds p, searched from the root of this node's tree;
  // null when p lies outside the tree.
  T* FindQuadTree(entities::Point p);

  T* GetRoot();
  float Width() const { return maxx - minx; }
  float Height() const { return maxy - miny; }
  void FreeChildren();
  virtual void Clean();
  void PrintData(const std::string& name) const;

private:
  // Copied children name their copied parent, so no link leads back into
  // the source tree once it is gone.
  void AdoptChildren();
};

// Quad tree node that remembers which cells an outline passes and which cell
// centres lie inside it, to answer inside tests without the full outline.
class PointInsideQuadTree : public QuadTree<PointInsideQuadTree> {
public:
  bool containsline;
  bool inside;

  explicit PointInsideQuadTree(PointInsideQuadTree* parent = nullptr);
  ~PointInsideQuadTree() override;

  void Clean() override;

  // Marks this leaf and its right, upper, left and lower neighbours.
  void SetSurroundingContainsLine();

  // Called on the root: marks every leaf the segment a-b passes through,
  // with the neighbours of each.
  void AddLine(entities::Point a, entities::Point b);
};

extern template class QuadTree<PointInsideQuadTree>;

} // namespace containers

#endif
