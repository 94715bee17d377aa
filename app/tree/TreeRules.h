// The rules of the model tree that are plain arithmetic or plain model questions: the icon of an
// object, the label of its item, where a drop lands on an item and which machining set receives
// a dropped object, and which items stay in place when a list of items is put in a new order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class GObject;
class GText;

// Index into the tree's icon list for the object (links resolved to their final target): the
// first class of the table that the object is an instance of; 0 for any other object.
int TreeIconIndex(GObject* object);

// The icon edges of the tree in pixels, and the one for an item height: 16 below 20 pixels, 20
// up to 24, 24 below 30, 28 up to 34, 32 below 40, 40 below 50, else 48.
inline constexpr int kTreeIconEdges[] = {16, 20, 24, 28, 32, 40, 48};
int TreeIconEdgeForItemHeight(int itemHeight);

// The item's text: the object's label, in parentheses when the object cannot be picked, between
// asterisks when it is a modified operator.
std::string TreeItemLabel(const GObject& object);

// Where a drop over an item lands.
enum class TreeDropPlace { Onto = -1, Before = 0, After = 1 };
// `y` is the cursor's height in the same coordinates as the item's top; an item that can take
// the object inside (an empty container) takes it within a quarter of the item height of its
// centre, otherwise the drop is before the upper half and after the lower half.
TreeDropPlace TreeDropPlacement(int itemTop, int itemHeight, int y, bool takesInside);

// The machining set that receives an object dropped onto or beside `target`: the target itself
// when it is an empty set, none when it is a set with children, else the nearest set among its
// ancestors (none when there is none).
GObject* TreeDropSet(GObject* target);
// True when an empty container that takes a dropped object inside: an empty group that is not
// generated, an empty tab group, an operator without operands, a text without children.
bool TreeTakesInside(GObject* target);
// The text part of a text object (either kind), whose children the tree shows under its item and
// which takes a dropped object as its last child; null for every other object.
GText* TreeText(GObject* object);
// True when `object` is `ancestor` or lies inside it.
bool TreeIsInside(const GObject* object, const GObject* ancestor);

// For a list of items whose new places are `places` (distinct), true for each item that keeps its
// position while the others are taken out and put in again: the items of a longest run of rising
// places (not necessarily neighbours), so that the fewest items move. An empty list gives none.
std::vector<bool> TreeItemsKeptInOrder(const std::vector<size_t>& places);
