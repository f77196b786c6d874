#pragma once

#include "TQRPrintable.h"

namespace talvo::report {

// The text of a field of the report's current row. With autoStretch the text wraps within the width and
// the element grows downwards with its lines (the band grows with it).
class TQRDBText : public TQRPrintable {
    Q_OBJECT
public:
    explicit TQRDBText(TQRBand* band, const QString& name = {});

    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }
    bool autoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool stretch) { m_autoStretch = stretch; }

    QList<PageItem> render(const PrintContext& context) const override;

private:
    // The longest start of `text` that fits the element's width.
    QString fitted(const QString& text, const PrintContext& context) const;

    QString m_dataField;
    bool m_autoStretch = false;
};

} // namespace talvo::report
