/*
 * Draws a row of band captions over the column titles and keeps it in line with them. The base
 * view asks bandRowHeight how much room to leave and hands the resulting rectangle to placeBandRow
 * whenever it lays itself out. BandHeader computes each band's extent from the header at paint
 * time, so a change of column widths needs only a repaint.
 */
#include "vcl/TcxGridDBBandedTableView.h"

#include <QHeaderView>
#include <QPainter>

namespace talvo::vcl {

class TcxGridDBBandedTableView::BandHeader : public QWidget {
public:
    explicit BandHeader(TcxGridDBBandedTableView* view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        QHeaderView* header = m_view->horizontalHeader();
        for (int b = 0; b < m_view->BandCount(); ++b) {
            if (!m_view->Bands(b).Visible) continue;
            // Starts reversed so that the first visible column sets both ends. Columns at 40 (60
            // wide) and 100 (80 wide) give left 40 and right 180, drawn as a box 139 wide.
            int left = INT_MAX;
            int right = INT_MIN;
            for (TcxGridDBColumn* c : m_view->BandColumns(b)) {
                const int i = c->Index();
                if (header->isSectionHidden(i)) continue;
                left = std::min(left, header->sectionViewportPosition(i));
                right = std::max(right, header->sectionViewportPosition(i) + header->sectionSize(i));
            }
            // Still reversed when the band has no visible column, so nothing is drawn.
            if (left >= right) continue;
            const QRect r(left, 0, right - left - 1, height() - 1);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r, Qt::AlignCenter, m_view->Bands(b).Caption);
        }
    }

private:
    TcxGridDBBandedTableView* m_view;
};

TcxGridDBBandedTableView::TcxGridDBBandedTableView(QWidget* parent)
    : TcxGridDBTableView(parent), m_bandHeader(new BandHeader(this)) {
    // The band header is the context object, so the connection ends when it is destroyed.
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_bandHeader,
            [this] { m_bandHeader->update(); });
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, m_bandHeader,
            [this] { m_bandHeader->update(); });
}

int TcxGridDBBandedTableView::AddBand(const QString& caption) {
    m_bands.append({caption, true});
    // The first band makes the row height nonzero, so the layout must be redone to give it room.
    updateGeometries();
    return int(m_bands.size()) - 1;
}

QList<TcxGridDBColumn*> TcxGridDBBandedTableView::BandColumns(int band) const {
    QList<TcxGridDBColumn*> list;
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i)->BandIndex() == band) list << Columns(i);
    return list;
}

int TcxGridDBBandedTableView::bandRowHeight() const {
    // Zero without bands, which makes placeBandRow hide the row.
    return m_bands.isEmpty() ? 0 : fontMetrics().height() + 6;
}

void TcxGridDBBandedTableView::placeBandRow(const QRect& rect) {
    m_bandHeader->setVisible(rect.height() > 0);
    m_bandHeader->setGeometry(rect);
    m_bandHeader->update();
}

} // namespace talvo::vcl
