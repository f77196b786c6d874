/*
 * Feeds columns of given widths to a ListingBuilder and checks how it fills a column header band
 * and a detail band. Each column that fits gets a title label and a data field at the same place;
 * one too wide for portrait turns the report to landscape, and one too wide for landscape is left
 * out. The cases supply the widths and the expected result, and one test body serves them all.
 */
#include "QtApp.h"
#include "QtPrinters.h"

#include "report/ListingBuilder.h"
#include "report/TQRDBText.h"
#include "report/TQRLabel.h"
#include "report/TQuickRep.h"

#include <gtest/gtest.h>

using namespace talvo::report;

namespace {

struct Case {
    const char* name;
    // A column ends at its left edge plus its width, and the next starts 10 pixels on. For 300,
    // 200 and 196 the left edges are 1, 311 and 521, so the last ends at 717, under 718.1; with
    // 198 it ends at 719 and the report turns.
    QList<double> widths;
    bool landscape;
    // A dropped column takes no room. After 500 and 400 the next left edge is 921: 300 is dropped,
    // 100 takes that place and ends at 1021, 15 runs from 1031 to 1046, and 20 would end at 1076,
    // so it is dropped too.
    QList<int> kept; // indexes of the columns that remain
};

class ListingBuilderTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ListingBuilderTest, PlacesTurnsAndDropsColumns) {
    qtApp();
    const Case& c = GetParam();
    TQuickRep rep;
    TQRBand header(&rep, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 18);
    TQRBand detail(&rep, BandType::Detail, QStringLiteral("DetailBand1"), 14);
    TQRBand footer(&rep, BandType::PageFooter, QStringLiteral("Footer"), 30);
    TQRLabel fixed(&footer, QStringLiteral("Fixed"));
    fixed.setGeometry(2, 4, 185, 17);
    TQRLabel moved(&footer, QStringLiteral("Moved"));
    moved.setGeometry(624, 4, 45, 17);
    ListingBuilder builder(rep, header, detail, {&moved});

    QList<int> kept;
    for (int i = 0; i < c.widths.size(); ++i) {
        const ListingColumn column{QStringLiteral("Coluna %1").arg(i), QStringLiteral("CAMPO%1").arg(i),
                                   c.widths[i], Qt::AlignHCenter, Qt::AlignRight};
        if (builder.addColumn(column)) kept.append(i);
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(rep.orientation(), c.landscape ? Orientation::Landscape : Orientation::Portrait);
    // The label handed to the builder shifts by 328, the whole pixels in the 328.8 by which
    // landscape bands are wider (1046.9 - 718.1); the other footer label stays.
    EXPECT_DOUBLE_EQ(moved.left(), c.landscape ? 624 + 328 : 624);
    EXPECT_DOUBLE_EQ(fixed.left(), 2);

    // Titles and data sit side by side, 10 pixels apart, the first at 1; titles bold and transparent.
    ASSERT_EQ(header.elements().size(), kept.size());
    ASSERT_EQ(detail.elements().size(), kept.size());
    double left = 1;
    for (int i = 0; i < kept.size(); ++i) {
        auto* label = qobject_cast<TQRLabel*>(header.elements()[i]);
        auto* data = qobject_cast<TQRDBText*>(detail.elements()[i]);
        ASSERT_TRUE(label && data);
        EXPECT_EQ(label->caption(), QStringLiteral("Coluna %1").arg(kept[i]));
        EXPECT_EQ(data->dataField(), QStringLiteral("CAMPO%1").arg(kept[i]));
        EXPECT_DOUBLE_EQ(label->left(), left);
        EXPECT_DOUBLE_EQ(data->left(), left);
        EXPECT_DOUBLE_EQ(label->width(), c.widths[kept[i]]);
        EXPECT_DOUBLE_EQ(data->width(), c.widths[kept[i]]);
        EXPECT_TRUE(label->ownFont()->bold());
        EXPECT_TRUE(label->transparent());
        EXPECT_EQ(label->alignment(), Qt::AlignHCenter);
        EXPECT_EQ(data->alignment(), Qt::AlignRight);
        EXPECT_LE(data->right(), detail.width());
        left = label->right() + 10;
    }
}

// Portrait bands are 718.1 pixels wide, landscape ones 1046.9.
INSTANTIATE_TEST_SUITE_P(
    Widths, ListingBuilderTest,
    ::testing::Values(
        Case{"fitsPortrait", {300, 200, 196}, false, {0, 1, 2}},                       // ends at 717
        Case{"slightlyTooWide", {300, 200, 198}, true, {0, 1, 2}},                     // ends at 719
        Case{"tooWideForLandscape", {500, 400, 300, 100, 15, 20}, true, {0, 1, 3, 4}}, // 300 ends at 1221
        Case{"firstColumnTooWide", {1100, 50}, true, {1}}),
    [](const auto& info) { return std::string(info.param.name); });
