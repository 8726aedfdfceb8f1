#include "window/widgets/menu_bar_rows.h"

namespace kelmora {

FilledRows fillRows(const std::vector<int>& itemWidths, const RowSpace& space) {
    FilledRows rows;
    rows.items.reserve(itemWidths.size());
    int row = 0;
    int x = space.left;
    for (const int width : itemWidths) {
        if (x != space.left && x + width > space.right) {
            ++row;
            x = space.left;
        }
        rows.items.emplace_back(x, space.top + row * space.rowHeight, width, space.rowHeight);
        x += width + space.spacing;
    }
    rows.count = itemWidths.empty() ? 0 : row + 1;
    return rows;
}

} // namespace kelmora
