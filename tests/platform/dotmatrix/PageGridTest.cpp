#include "dotmatrix/PageGrid.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace talvo::dotmatrix;

namespace {

PageSetup form(int lines = 36, int columns = 140) {
    PageSetup s;
    s.lines = lines;
    s.columns = columns;
    s.defaultPitch = 17;
    return s;
}

} // namespace

struct RightCase {
    int column;
    const char* text;
    quint16 font;
    int pitch;
    int start;
};

TEST(PageGrid, RightAlignedStartColumn) {
    const RightCase cases[] = {
        {94, "1234,50", 0, 17, 87},  // default pitch: last character in column 93
        {94, "1234,50", 16, 17, 83}, // 10 cpi: w = 1.7, g = 11
        {47, "12,50", 64, 17, 43},   // 17 cpi: e = 9942, g = 4
        {16, "12,50", 64, 17, 12},
        {10, "1", 0, 17, 9}, // one character: no 0.49 allowance
        {119, "12,0", 0, 17, 115},
        {20, "AB", Fonte::Expandido | Fonte::Cpi10, 17, 16}, // expansion wins over the pitch flag: w = 2
        {20, "AB", Fonte::Negrito, 17, 18},                  // styles alone keep w = 1
        {3, "123456", 0, 17, 1},                             // would start left of column 1
        {10, "1", Fonte::Cpi20, 10, 10},                     // g = 0.5 goes to the even 0
        {10, "1", Fonte::Cpi10, 15, 8},                      // g = 1.5 goes to the even 2
    };
    for (const RightCase& c : cases)
        EXPECT_EQ(PageGrid::rightAlignedStart(c.column, int(strlen(c.text)), c.font, c.pitch), c.start)
            << c.text << " at " << c.column << " font " << c.font;
}

TEST(PageGrid, SkipsPrintsOutsideTheGridOrEmpty) {
    PageGrid grid(form(36, 140));
    grid.print(0, 10, "line 0");
    grid.print(1000, 10, "line 1000");
    grid.print(5, 0, "column 0");
    grid.print(5, 141, "column 141");
    grid.print(5, 10, "");
    grid.printRight(5, 10, "");
    grid.print(999, 140, "last"); // lines beyond the form length still record
    grid.print(1, 1, "first");
    const auto items = grid.page(0);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].text, "first");
    EXPECT_EQ(items[1].line, 999);
    EXPECT_EQ(items[1].column, 140);
}

TEST(PageGrid, CutsWhatRunsOffTheRightEdge) {
    struct Case {
        int column;
        const char* text;
        quint16 font;
        const char* kept;
    };
    // The form is 140 columns at 17 cpi: 140/17 inch wide.
    const Case cases[] = {
        {131, "0123456789AB", 0, "0123456789"},      // ten columns left
        {131, "0123456789", Fonte::Cpi10, "012345"}, // 10/17 inch hold 5.9 letters at 10 cpi
        {140, "XY", Fonte::Cpi12, "X"},              // the last column takes one wider letter
        {101, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", Fonte::Expandido, "ABCDEFGHIJKLMNOPQRST"}, // 40/17" at 8.5 cpi
        {1, "short", 0, "short"},
    };
    for (const Case& c : cases) {
        PageGrid grid(form());
        grid.print(1, c.column, c.text, c.font);
        ASSERT_EQ(grid.page(0).size(), 1) << c.text;
        EXPECT_EQ(grid.page(0)[0].text, c.kept) << c.text << " at " << c.column;
    }
    // A right-aligned text ending at the edge stays whole.
    PageGrid grid(form());
    grid.printRight(1, 140, "1.234,50");
    EXPECT_EQ(grid.page(0).value(0).text, "1.234,50");
}

TEST(PageGrid, OrdersEachPageByLineThenColumnKeepingCallOrderOnTies) {
    PageGrid grid(form());
    grid.print(20, 5, "c");
    grid.print(3, 50, "b");
    grid.print(3, 2, "a");
    grid.print(20, 5, "d");
    grid.newPage();
    grid.print(1, 1, "p2");
    ASSERT_EQ(grid.pageCount(), 2);
    QStringList order;
    for (const auto& item : grid.page(0))
        order << item.text;
    EXPECT_EQ(order, QStringList({"a", "b", "c", "d"}));
    ASSERT_EQ(grid.page(1).size(), 1);
    EXPECT_EQ(grid.page(1)[0].text, "p2");
}

TEST(PageGrid, FillsInDefaultPitchAndStyles) {
    PageSetup s = form();
    s.defaultStyles = Fonte::Sublinhado;
    PageGrid grid(s);
    grid.print(1, 1, "default", 0);
    grid.print(2, 1, "bold", Fonte::Negrito);
    grid.print(3, 1, "ten", Fonte::Cpi10);
    grid.print(4, 1, "wide", Fonte::Expandido);
    const auto items = grid.page(0);
    EXPECT_EQ(items[0].font, Fonte::Cpi17 | Fonte::Sublinhado);
    EXPECT_EQ(items[1].font, Fonte::Cpi17 | Fonte::Sublinhado | Fonte::Negrito);
    EXPECT_EQ(items[2].font, Fonte::Cpi10);
    EXPECT_EQ(items[3].font, Fonte::Cpi17 | Fonte::Sublinhado | Fonte::Expandido);
    EXPECT_DOUBLE_EQ(itemPitch(items[3].font), 8.5);
}

TEST(PageGrid, RightAlignedPrintRecordsAtTheComputedColumnWithItsFont) {
    PageGrid grid(form());
    grid.printRight(20, 94, "1234,50", Fonte::Cpi10);
    grid.printRight(20, 200, "x"); // start column 199 is outside the grid
    const auto items = grid.page(0);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].column, 83);
    EXPECT_EQ(items[0].font, Fonte::Cpi10);
}
