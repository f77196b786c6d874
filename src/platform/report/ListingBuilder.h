#pragma once

#include <QList>
#include <QString>

namespace talvo::report {

class TQRBand;
class TQRPrintable;
class TQuickRep;

// One printed column of a listing: a bold title over a column of field values.
struct ListingColumn {
    QString title;
    QString field;
    double width = 0;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Lays a listing's columns out side by side on its column header and detail bands. Each column goes 10
// pixels right of the rightmost title already placed (the first at 1). A column that does not fit the
// portrait page turns the page to landscape, which widens the bands, and moves the footer's right-hand
// elements along; a column that does not fit even then is left out, and later columns are still tried.
class ListingBuilder {
public:
    static constexpr double kGap = 10;
    static constexpr double kFirstLeft = 1;
    // How far the right-hand footer elements move when the page turns: the width gained, in whole pixels.
    static constexpr double kLandscapeShift = 328;

    ListingBuilder(TQuickRep& report, TQRBand& columnHeader, TQRBand& detail,
                   QList<TQRPrintable*> movedOnLandscape);

    // Adds a column; false when it was left out for lack of room.
    bool addColumn(const ListingColumn& column);

private:
    TQuickRep& m_report;
    TQRBand& m_header;
    TQRBand& m_detail;
    QList<TQRPrintable*> m_moved;
};

} // namespace talvo::report
