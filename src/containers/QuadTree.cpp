/*
 * Builds and searches the complete quad trees declared alongside, and marks the leaves an outline
 * passes. Generate sets a node's rectangle and creates four children per level, each linked back
 * through parent. FindQuadTree climbs those links to the root and descends by comparing with each
 * centre, so the links must name the nodes' current addresses; the copy operations keep that true.
 * AddLine samples a segment and sets containsline on each leaf it meets and on that leaf's four
 * neighbours.
 */
#include "containers/QuadTree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace containers {

// The members have no initialisers, so Clean gives depth, bounds and centre their zero values;
// from the base constructor it runs the base version.
template <class T> QuadTree<T>::QuadTree(T* parent) : parent(parent) { Clean(); }

template <class T>
QuadTree<T>::QuadTree(const QuadTree& other)
    : parent(other.parent), quads(other.quads), depth(other.depth), minx(other.minx), maxx(other.maxx),
      miny(other.miny), maxy(other.maxy), center(other.center) {
  // Copying quads copy-constructs each child in its new place, which adopts the grandchildren in
  // turn; this then points the direct children here.
  AdoptChildren();
}

template <class T> QuadTree<T>& QuadTree<T>::operator=(const QuadTree& other) {
  if (this == &other) return *this;
  parent = other.parent;
  quads = other.quads;
  depth = other.depth;
  minx = other.minx;
  maxx = other.maxx;
  miny = other.miny;
  maxy = other.maxy;
  center = other.center;
  AdoptChildren();
  return *this;
}

template <class T> QuadTree<T>::~QuadTree() { QuadTree::Clean(); }

template <class T> void QuadTree<T>::AdoptChildren() {
  for (T& child : quads) child.parent = static_cast<T*>(this);
}

template <class T> void QuadTree<T>::Generate(float minx, float maxx, float miny, float maxy, int curdepth) {
  this->minx = minx;
  this->maxx = maxx;
  this->miny = miny;
  this->maxy = maxy;
  center = entities::Point(minx + (maxx - minx) * 0.5f, miny + (maxy - miny) * 0.5f);
  depth = curdepth;
  if (curdepth < 1) return;

  // All four children exist before any is subdivided, so that the parent
  // links of the grandchildren name the children's final places.
  quads.clear();
  quads.reserve(4);
  for (int i = 0; i < 4; ++i) quads.emplace_back(static_cast<T*>(this));
  // Quadrant 0 is the upper right part: for x 0..10, y 0..4 and centre (5, 2), quads[0] covers x
  // 5..10, y 2..4.
  quads[0].Generate(center.x, maxx, center.y, maxy, curdepth - 1);
  quads[1].Generate(minx, center.x, center.y, maxy, curdepth - 1);
  quads[2].Generate(minx, center.x, miny, center.y, curdepth - 1);
  quads[3].Generate(center.x, maxx, miny, center.y, curdepth - 1);
}

template <class T> T* QuadTree<T>::FindQuadTree(entities::Point p) {
  T* root = GetRoot();
  if (!root) {
    printf("QuadTree::FindQuadTree() Unable to find root quad tree\n");
    return nullptr;
  }
  if (p.x < root->minx || p.x > root->maxx || p.y < root->miny || p.y > root->maxy) return nullptr;

  T* cur = root;
  while (cur->depth > 0) {
    if (cur->quads.size() < 4) {
      printf("QuadTree::FindQuadTree() cur pointer is null, shouldn't happen\n");
      return nullptr;
    }
    const entities::Point& c = cur->center;
    int child;
    // A point on a centre line takes the first test it meets: one right on the centre goes to 0.
    if (p.x >= c.x && p.y >= c.y)
      child = 0;
    else if (p.x >= c.x && p.y <= c.y)
      child = 3;
    else if (p.x <= c.x && p.y >= c.y)
      child = 1;
    else if (p.x <= c.x && p.y <= c.y)
      child = 2;
    else {
      // A NaN coordinate passes the bounds test above, since every comparison with it is false,
      // and arrives here; the break leaves cur above depth 0, so the check below returns null.
      printf("QuadTree::FindQuadTree() Unable to determine which quad to follow, curdepth: %d\n", cur->depth);
      p.Print("Attempting to find this point\n");
      cur->PrintData("Currently searching this");
      break;
    }
    cur = &cur->quads[child];
  }
  if (cur->depth != 0) {
    printf("QuadTree::FindQuadTree() current search depth did not obtain 0, shouldn't happen\n");
    return nullptr;
  }
  return cur;
}

template <class T> T* QuadTree<T>::GetRoot() {
  T* node = static_cast<T*>(this);
  while (node->parent) node = node->parent;
  return node;
}

template <class T> void QuadTree<T>::FreeChildren() { std::vector<T>().swap(quads); }

template <class T> void QuadTree<T>::Clean() {
  FreeChildren();
  depth = 0;
  minx = maxx = miny = maxy = 0;
  center = entities::Point(0, 0);
}

template <class T> void QuadTree<T>::PrintData(const std::string& name) const {
  std::cout << "QuadTree::PrintData(" << name << ") min: [" << minx << "," << miny << "]  "
            << "max: [" << maxx << "," << maxy << "]  "
            << "center: [" << center.x << "," << center.y << "]  "
            << "depth: " << depth << "  quads.size(): " << quads.size() << "\n";
}

template class QuadTree<PointInsideQuadTree>;

// The base constructor's Clean call does not reach the override, so the flags are set here.
PointInsideQuadTree::PointInsideQuadTree(PointInsideQuadTree* parent)
    : QuadTree<PointInsideQuadTree>(parent), containsline(false), inside(false) {}

PointInsideQuadTree::~PointInsideQuadTree() {}

void PointInsideQuadTree::Clean() {
  QuadTree<PointInsideQuadTree>::Clean();
  containsline = false;
  inside = false;
}

void PointInsideQuadTree::SetSurroundingContainsLine() {
  containsline = true;
  const float w = maxx - minx;
  const float h = maxy - miny;
  PointInsideQuadTree* root = GetRoot();
  // In a complete tree all leaves are one size, so a centre moved by one width or height is a
  // neighbouring leaf's centre: leaf x 0..2, y 0..2 probes (3, 1), (1, 3), (-1, 1) and (1, -1).
  // Probes beyond the root find no leaf and are skipped.
  const entities::Point neighbours[] = {
      {center.x + w, center.y}, {center.x, center.y + h}, {center.x - w, center.y}, {center.x, center.y - h}};
  for (const entities::Point& probe : neighbours)
    if (PointInsideQuadTree* leaf = root->FindQuadTree(probe)) leaf->containsline = true;
}

void PointInsideQuadTree::AddLine(entities::Point a, entities::Point b) {
  PointInsideQuadTree* start = FindQuadTree(a);
  if (!start) {
    printf("PointInsideQuadTree::AddLine() Unable to find starting Quad tree\n");
    return;
  }
  start->SetSurroundingContainsLine();
  // A tree over a flat box (a straight horizontal or vertical outline) has
  // leaves of zero width or height: step by the other side then.
  float cell = std::min(start->Height(), start->Width());
  if (!(cell > 0)) cell = std::max(start->Height(), start->Width());
  if (!(cell > 0)) return;
  // Samples lie length / count apart: length 10 and cell 3 give count 3 and samples at 0, 3.33,
  // 6.67 and 10 along a-b. A segment shorter than one cell marks only a's leaf and its neighbours.
  const unsigned count = unsigned(std::floor(a.DistanceTo(b) / cell));
  if (count == 0) return;

  PointInsideQuadTree* cur = start;
  for (unsigned j = 0; j <= count; ++j) {
    entities::Point q = a + (b - a) * (double(j) / count);
    PointInsideQuadTree* leaf = FindQuadTree(q);
    if (!leaf) {
      printf("PointInsideQuadTree::AddLine() Untable to find quadtree for %f, %f, quad min: %f %f max: %f %f\n", q.x,
             q.y, minx, miny, maxx, maxy);
      // A sample outside the tree keeps the previous leaf, and a sample in the last sample's leaf
      // is not marked again.
      leaf = cur;
    } else if (leaf != cur) {
      leaf->SetSurroundingContainsLine();
    }
    cur = leaf;
  }
}

} // namespace containers
