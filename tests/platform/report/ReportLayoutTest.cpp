/*
 * Checks how a TQuickRep turns its bands, elements and data set into pages: preparePages() returns
 * ReportPage objects, and the tests look up their PageItem entries by element name and compare
 * text, kind and rectangle. The fixture builds one small report, which the LayoutTest cases alter
 * before they prepare the pages. Positions are in pixels on the whole sheet, so expected values
 * start from contentRectPx(), the area inside the margins. A case has to supply its data set
 * first, through useRows() or a ListDataSet of its own.
 */
#include "QtApp.h"
#include "QtPrinters.h"

#include "report/ListDataSet.h"
#include "report/TQRDBText.h"
#include "report/TQRImage.h"
#include "report/TQRLabel.h"
#include "report/TQRShape.h"
#include "report/TQRSysData.h"
#include "report/TQuickRep.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace talvo::report;

namespace {

QList<QStringList> numberedRows(int count) {
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QString::number(i), QStringLiteral("Produto %1").arg(i)});
    return rows;
}

// Keeps page order and, within a page, item order. Entries of other kinds are skipped, because an
// opaque element has a fill under the same name as its text.
QStringList textsOf(const QList<ReportPage>& pages, const QString& name) {
    QStringList texts;
    for (const ReportPage& page : pages)
        for (const PageItem& item : page.itemsNamed(name))
            if (item.kind == PageItem::Kind::Text) texts.append(item.text);
    return texts;
}

// A small report: page header with a title, column header, detail with two fields, footer with the
// page number and the printing time.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        qtApp();
        rep.setPrintedAt(QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30)));
        header = new TQRBand(&rep, BandType::PageHeader, QStringLiteral("Header"), 40);
        title = new TQRLabel(header, QStringLiteral("Title"));
        title->setGeometry(500, 10, 100, 20);
        title->setCaption(QStringLiteral("Listagem"));
        columns = new TQRBand(&rep, BandType::ColumnHeader, QStringLiteral("Columns"), 18);
        // The color gives the band a fill entry under its own name, by which the tests find the
        // band on a page.
        columns->setColor(Qt::lightGray);
        detail = new TQRBand(&rep, BandType::Detail, QStringLiteral("Detail"), 14);
        code = new TQRDBText(detail, QStringLiteral("Code"));
        code->setGeometry(1, 0, 50, 14);
        code->setDataField(QStringLiteral("CODIGO"));
        name = new TQRDBText(detail, QStringLiteral("Name"));
        name->setGeometry(61, 0, 200, 14);
        name->setDataField(QStringLiteral("NOME"));
        footer = new TQRBand(&rep, BandType::PageFooter, QStringLiteral("Footer"), 30);
        pageNo = new TQRSysData(footer, QStringLiteral("PageNo"));
        pageNo->setData(TQRSysData::Data::PageNumber);
        pageNo->setGeometry(680, 4, 30, 17);
        when = new TQRSysData(footer, QStringLiteral("When"));
        when->setGeometry(400, 4, 120, 17);
    }

    // The report gets a plain pointer while data keeps ownership, so the set has to stay alive for
    // as long as pages are prepared from it.
    void useRows(int count) {
        data = std::make_unique<ListDataSet>(QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                                             numberedRows(count));
        rep.setDataSet(data.get());
    }

    TQuickRep rep;
    std::unique_ptr<ListDataSet> data;
    TQRBand* header;
    TQRLabel* title;
    TQRBand* columns;
    TQRBand* detail;
    TQRDBText* code;
    TQRDBText* name;
    TQRBand* footer;
    TQRSysData* pageNo;
    TQRSysData* when;
};

} // namespace

TEST(PageSetupTest, A4BandWidthFollowsOrientation) {
    PageSetup page;
    EXPECT_NEAR(page.pageSizePx().width(), 793.7, 0.1);
    EXPECT_NEAR(page.pageSizePx().height(), 1122.5, 0.1);
    EXPECT_NEAR(page.bandWidth(), 718.1, 0.1);
    EXPECT_NEAR(page.contentRectPx().left(), 37.8, 0.1);
    page.orientation = Orientation::Landscape;
    EXPECT_NEAR(page.pageSizePx().width(), 1122.5, 0.1);
    EXPECT_NEAR(page.bandWidth(), 1046.9, 0.1);
    // The last argument is the bottom margin: 19.05 mm is 0.75 inch, or 72 pixels.
    page.setMargins(6.35, 6.35, 6.35, 19.05);
    page.orientation = Orientation::Portrait;
    EXPECT_NEAR(page.contentRectPx().bottom(), 1122.5 - 72, 0.1);
}

TEST_F(LayoutTest, RowsFlowOverPagesWithHeaderAndFooterOnEach) {
    // The two headers and the footer take 40 + 18 + 30 pixels, so even a sheet without margins
    // would hold just 73 rows of 14 pixels in its 1122.5; 150 rows need at least three pages.
    useRows(150);
    const QList<ReportPage> pages = rep.preparePages();
    ASSERT_GT(pages.size(), 1);

    EXPECT_EQ(textsOf(pages, QStringLiteral("Code")).size(), 150);
    EXPECT_EQ(textsOf(pages, QStringLiteral("Code")).first(), QStringLiteral("1"));
    EXPECT_EQ(textsOf(pages, QStringLiteral("Code")).last(), QStringLiteral("150"));
    const QRectF content = rep.page().contentRectPx();
    for (const ReportPage& page : pages) {
        SCOPED_TRACE(page.number);
        ASSERT_EQ(page.itemsNamed(QStringLiteral("Title")).size(), 1);
        EXPECT_DOUBLE_EQ(page.itemsNamed(QStringLiteral("Title")).first().rect.top(), content.top() + 10);
        // The column header follows the page header on every page.
        ASSERT_EQ(page.itemsNamed(QStringLiteral("Columns")).size(), 1);
        EXPECT_DOUBLE_EQ(page.itemsNamed(QStringLiteral("Columns")).first().rect.top(), content.top() + 40);
        // The footer sits at the bottom; no row runs into it.
        const PageItem number = page.itemsNamed(QStringLiteral("PageNo")).first();
        EXPECT_EQ(number.text, QString::number(page.number));
        EXPECT_DOUBLE_EQ(number.rect.top(), content.bottom() - 30 + 4);
        for (const PageItem& row : page.itemsNamed(QStringLiteral("Code")))
            EXPECT_LE(row.rect.bottom(), content.bottom() - 30);
    }
    EXPECT_EQ(pages.first().itemsNamed(QStringLiteral("When")).first().text,
              QStringLiteral("15/12/2026 10:20:30"));
}

TEST_F(LayoutTest, EmptyDataSetPrintsOnlyWhenAsked) {
    useRows(0);
    // No rows means no pages at all, not even one with headings, until setPrintIfEmpty(true) asks
    // for it.
    EXPECT_TRUE(rep.preparePages().isEmpty());
    rep.setPrintIfEmpty(true);
    const QList<ReportPage> pages = rep.preparePages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first().itemsNamed(QStringLiteral("Title")).size(), 1);
    EXPECT_TRUE(pages.first().itemsNamed(QStringLiteral("Code")).isEmpty());
}

TEST_F(LayoutTest, DisabledBandsAndElementsAreLeftOut) {
    useRows(3);
    // Without the 18 pixels of the column header the rows move up: the first starts 40 below the
    // top of the content instead of 58.
    columns->setEnabled(false);
    name->setEnabled(false);
    const QList<ReportPage> pages = rep.preparePages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().itemsNamed(QStringLiteral("Columns")).isEmpty());
    EXPECT_TRUE(pages.first().itemsNamed(QStringLiteral("Name")).isEmpty());
    EXPECT_EQ(textsOf(pages, QStringLiteral("Code")), (QStringList{"1", "2", "3"}));
    // The first row now comes right under the page header.
    EXPECT_DOUBLE_EQ(pages.first().itemsNamed(QStringLiteral("Code")).first().rect.top(),
                     rep.page().contentRectPx().top() + 40);
}

// Handlers run before the band's elements are read, so a caption set inside one shows on that same
// page; writing false through print drops the band. They capture locals by reference and stay
// connected, so pages may be prepared only while this body runs.
TEST_F(LayoutTest, BeforePrintHandlersCanChangeOrCancel) {
    useRows(2);
    int headerCalls = 0;
    QObject::connect(header, &TQRBand::beforePrint, [&](TQRBand*, bool*) {
        ++headerCalls;
        title->setCaption(QStringLiteral("Chamada %1").arg(headerCalls));
    });
    // The data set stands on the row about to be printed, so displayText() lets the handler decide
    // row by row: row 1 is dropped and row 2 stays.
    QObject::connect(detail, &TQRBand::beforePrint, [&](TQRBand*, bool* print) {
        *print = data->displayText(QStringLiteral("CODIGO")) != QStringLiteral("1");
    });
    QList<ReportPage> pages = rep.preparePages();
    EXPECT_EQ(textsOf(pages, QStringLiteral("Title")), QStringList{QStringLiteral("Chamada 1")});
    EXPECT_EQ(textsOf(pages, QStringLiteral("Code")), QStringList{QStringLiteral("2")});

    bool cancel = false;
    QObject::connect(&rep, &TQuickRep::beforePrint, [&](TQuickRep*, bool* print) { *print = !cancel; });
    cancel = true;
    EXPECT_TRUE(rep.preparePages().isEmpty());
}

TEST_F(LayoutTest, LabelAlignedToBandFollowsTheWidenedBand) {
    useRows(1);
    title->setAutoSize(true);
    title->setAlignment(Qt::AlignRight);
    title->setAlignToBand(true);
    title->setCaption(QStringLiteral("Um título bem mais comprido que a etiqueta"));
    // Both orientations use the same title, so the second pass must find the right edge afresh
    // rather than keep the place from the first. The text needs more than the 100 pixels set in
    // SetUp, and the label grows while its right edge stays on the band's.
    for (Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
        rep.setOrientation(o);
        const QRectF content = rep.page().contentRectPx();
        const PageItem item = rep.preparePages().first().itemsNamed(QStringLiteral("Title")).first();
        EXPECT_NEAR(item.rect.right(), content.right(), 0.01);
        EXPECT_GT(item.rect.width(), 100); // grew with its text
        EXPECT_TRUE(item.flags & Qt::AlignRight);
    }
}

TEST_F(LayoutTest, StretchingTextGrowsItsBand) {
    // Eighty times eight characters cannot fit one line of 200 pixels, so the first name wraps and
    // must be more than three rows high. The short second row shows whether the height returns to
    // 14 pixels after the tall one.
    data = std::make_unique<ListDataSet>(
        QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")},
        QList<QStringList>{{"1", QStringLiteral("palavra ").repeated(80)}, {"2", QStringLiteral("curto")}});
    rep.setDataSet(data.get());
    name->setAutoStretch(true);
    const ReportPage page = rep.preparePages().first();
    const QList<PageItem> names = page.itemsNamed(QStringLiteral("Name"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_GT(names[0].rect.height(), 3 * 14);
    EXPECT_TRUE(names[0].flags & Qt::TextWordWrap);
    EXPECT_DOUBLE_EQ(names[1].rect.top(), names[0].rect.bottom());
    EXPECT_DOUBLE_EQ(names[1].rect.height(), 14);
}

TEST_F(LayoutTest, DataTextStaysInsideItsElement) {
    // The two columns overflow in different ways: the 19 characters of the first code are too wide
    // for 50 pixels, while the second name has line breaks. This test does not call
    // setAutoStretch, so line breaks make an element grow without it.
    data = std::make_unique<ListDataSet>(
        QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")},
        QList<QStringList>{{"05/12/2026 13:45:00", "curto"},
                           {"7", QStringLiteral("primeira\nsegunda\nterceira")}});
    rep.setDataSet(data.get());
    const ReportPage page = rep.preparePages().first();
    const QList<PageItem> codes = page.itemsNamed(QStringLiteral("Code"));
    ASSERT_EQ(codes.size(), 2);
    // Wider than its 50 points: cut at the edge, the start kept.
    const QFontMetricsF metrics(codes[0].font);
    EXPECT_TRUE(QStringLiteral("05/12/2026 13:45:00").startsWith(codes[0].text));
    EXPECT_LT(codes[0].text.size(), 19);
    EXPECT_FALSE(codes[0].text.isEmpty());
    EXPECT_LE(metrics.horizontalAdvance(codes[0].text), 50);
    // One more digit would pass the edge, so the cut comes no earlier than needed.
    EXPECT_GT(metrics.horizontalAdvance(codes[0].text + QStringLiteral("0")), 50);
    EXPECT_DOUBLE_EQ(codes[0].rect.width(), 50);
    EXPECT_EQ(codes[1].text, "7");
    // Several lines grow downward instead, and the band with them.
    const QList<PageItem> names = page.itemsNamed(QStringLiteral("Name"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].text, "curto");
    EXPECT_EQ(names[1].text, QStringLiteral("primeira\nsegunda\nterceira"));
    EXPECT_GT(names[1].rect.height(), 2 * 14);
}

TEST_F(LayoutTest, OpaqueElementsAndBandsPaintTheirBackground) {
    useRows(1);
    title->setTransparent(false);
    title->setColor(Qt::yellow);
    const ReportPage page = rep.preparePages().first();
    const QList<PageItem> titleItems = page.itemsNamed(QStringLiteral("Title"));
    // The fill comes before the text, so that painting in list order leaves the text on top.
    ASSERT_EQ(titleItems.size(), 2);
    EXPECT_EQ(titleItems[0].kind, PageItem::Kind::Fill);
    EXPECT_EQ(titleItems[0].color, QColor(Qt::yellow));
    const PageItem band = page.itemsNamed(QStringLiteral("Columns")).first();
    EXPECT_EQ(band.kind, PageItem::Kind::Fill);
    EXPECT_NEAR(band.rect.width(), rep.bandWidth(), 0.01);
    // A transparent element draws text only.
    EXPECT_EQ(page.itemsNamed(QStringLiteral("Code")).size(), 1);
}

TEST_F(LayoutTest, ImagesStretchAndShapesDrawLines) {
    useRows(1);
    auto* logo = new TQRImage(header, QStringLiteral("Logo"));
    // 2 + 47 is more than the header's 40 pixels; the check below expects the full rectangle all
    // the same, with the 20 by 10 picture stretched to it.
    logo->setGeometry(2, 2, 146, 47);
    logo->setStretch(true);
    auto* line = new TQRShape(header, QStringLiteral("Line"));
    line->setGeometry(-3, 35, 746, 5);
    QList<ReportPage> pages = rep.preparePages();
    EXPECT_TRUE(pages.first().itemsNamed(QStringLiteral("Logo")).isEmpty()); // no picture, nothing drawn

    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    logo->setPicture(picture);
    pages = rep.preparePages();
    const QRectF content = rep.page().contentRectPx();
    const PageItem image = pages.first().itemsNamed(QStringLiteral("Logo")).first();
    EXPECT_EQ(image.rect, QRectF(content.left() + 2, content.top() + 2, 146, 47));
    const PageItem drawn = pages.first().itemsNamed(QStringLiteral("Line")).first();
    EXPECT_EQ(drawn.kind, PageItem::Kind::Line);
    // The line runs through the middle of the shape: top 35 plus half the height of 5 is 37.5. The
    // width of 746 is kept although the portrait band has 718.1.
    EXPECT_DOUBLE_EQ(drawn.rect.top(), content.top() + 37.5);
    EXPECT_DOUBLE_EQ(drawn.rect.width(), 746);
}
