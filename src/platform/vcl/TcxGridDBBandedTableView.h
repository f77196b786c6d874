#pragma once

#include "vcl/TcxGridDBTableView.h"

namespace talvo::vcl {

// A band: a caption over a group of columns (columns name their band by BandIndex).
struct TcxGridBand {
    QString Caption;
    bool Visible = true;
};

// A table view whose columns are grouped under bands, drawn as a caption row above the column titles.
class TcxGridDBBandedTableView : public TcxGridDBTableView {
    Q_OBJECT
public:
    explicit TcxGridDBBandedTableView(QWidget* parent = nullptr);

    int BandCount() const { return int(m_bands.size()); }
    TcxGridBand& Bands(int index) { return m_bands[index]; }
    // Adds a band and returns its index.
    int AddBand(const QString& caption);
    // The columns of a band, in column order.
    QList<TcxGridDBColumn*> BandColumns(int band) const;

protected:
    int bandRowHeight() const override;
    void placeBandRow(const QRect& rect) override;

private:
    class BandHeader;
    QList<TcxGridBand> m_bands;
    BandHeader* m_bandHeader;
};

} // namespace talvo::vcl
