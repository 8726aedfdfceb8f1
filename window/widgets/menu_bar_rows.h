#pragma once

#include <QRect>
#include <vector>

namespace kelmora {

// The space the menu bar's rows fill, in the bar's coordinates.
struct RowSpace {
    int left;  // where every row starts
    int right; // where items must end, unless an item alone is wider
    int top;   // the top of the first row
    int rowHeight;
    int spacing; // between two items of a row
};

struct FilledRows {
    std::vector<QRect> items; // one for each width, in the same order
    int count = 0;            // 0 when there is no item
};

// Places items of the given widths in rows, in order, each row filled from the left. An item
// that would pass `right` starts the next row, unless it is the first of its row: then it stays
// there and is cut off.
FilledRows fillRows(const std::vector<int>& itemWidths, const RowSpace& space);

} // namespace kelmora
