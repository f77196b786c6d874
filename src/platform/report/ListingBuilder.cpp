/*
 * Places each listing column as a title label on the header band and a data text on the detail
 * band, both at the same left edge and width. The fit is judged after placing, against the detail
 * band's width, which grows when the report turns to landscape.
 */
#include "ListingBuilder.h"

#include "TQRDBText.h"
#include "TQRLabel.h"
#include "TQuickRep.h"

namespace talvo::report {

ListingBuilder::ListingBuilder(TQuickRep& report, TQRBand& columnHeader, TQRBand& detail,
                               QList<TQRPrintable*> movedOnLandscape)
    : m_report(report), m_header(columnHeader), m_detail(detail), m_moved(std::move(movedOnLandscape)) {}

bool ListingBuilder::addColumn(const ListingColumn& column) {
    const double left = m_header.elements().isEmpty() ? kFirstLeft : m_header.rightmostEdge() + kGap;

    auto* label = new TQRLabel(&m_header);
    label->setGeometry(left, 1, column.width, m_header.height() - 2);
    label->setCaption(column.title);
    QFont bold = m_header.font().value_or(m_report.font());
    bold.setBold(true);
    label->setFont(bold);
    label->setTransparent(true);
    label->setAlignment(column.titleAlignment);

    auto* data = new TQRDBText(&m_detail);
    data->setGeometry(left, 1, column.width, m_detail.height() - 2);
    data->setDataField(column.field);
    data->setAlignment(column.alignment);

    // With A4 paper the turn gains (297 - 210) mm, about 328.8 pixels. The portrait test lets the
    // footer elements shift only once.
    if (data->right() > m_detail.width() && m_report.orientation() == Orientation::Portrait) {
        m_report.setOrientation(Orientation::Landscape);
        for (TQRPrintable* element : m_moved)
            element->setLeft(element->left() + kLandscapeShift);
    }
    if (data->right() > m_detail.width()) {
        // Both halves go, so the next column starts from the former right edge.
        m_header.removeElement(label);
        m_detail.removeElement(data);
        return false;
    }
    return true;
}

} // namespace talvo::report
