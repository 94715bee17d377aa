// The pictures of the model tree's icon list: one small drawing per icon index (see
// TreeIconIndex), painted with QPainter at every edge the tree may ask for, so no picture is
// ever scaled from another size.
#pragma once

#include <QIcon>
#include <QPixmap>

// The icon of the index, with a picture for every edge of TreeIconEdgeForItemHeight; made once
// per index. An index without a drawing of its own shows the generic object mark.
const QIcon& TreeIcon(int index);
// The picture of the index at an edge of `edge` pixels (transparent background).
QPixmap DrawTreeIcon(int index, int edge);
