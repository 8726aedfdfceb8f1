// Where the wrapping menu bar puts its items, without a window: rows filled from the left.

#include "window/widgets/menu_bar_rows.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << '(' << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}
QT_END_NAMESPACE

namespace kelmora {
namespace {

// Rows start at x = 4 and must end by x = 100; they are 20 high from y = 2, items 3 apart.
constexpr RowSpace kSpace{4, 100, 2, 20, 3};

TEST(MenuBarRows, FillFromTheLeftAndWrapWhatWouldPassTheRightEdge) {
    const struct {
        const char* what;
        std::vector<int> widths;
        std::vector<QRect> items;
        int rowCount;
    } cases[] = {
        {"no item", {}, {}, 0},
        {"one row", {30, 30}, {{4, 2, 30, 20}, {37, 2, 30, 20}}, 1},
        {"ending exactly at the edge", {30, 63}, {{4, 2, 30, 20}, {37, 2, 63, 20}}, 1},
        {"one pixel past the edge", {30, 64}, {{4, 2, 30, 20}, {4, 22, 64, 20}}, 2},
        {"three rows",
         {40, 40, 40, 40, 40},
         {{4, 2, 40, 20}, {47, 2, 40, 20}, {4, 22, 40, 20}, {47, 22, 40, 20}, {4, 42, 40, 20}},
         3},
        {"too wide, alone", {200}, {{4, 2, 200, 20}}, 1},
        {"too wide, between two",
         {30, 200, 30},
         {{4, 2, 30, 20}, {4, 22, 200, 20}, {4, 42, 30, 20}},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FilledRows rows = fillRows(c.widths, kSpace);
        EXPECT_EQ(rows.items, c.items);
        EXPECT_EQ(rows.count, c.rowCount);
    }
}

} // namespace
} // namespace kelmora
