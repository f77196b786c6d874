#pragma once

#include "TQRPrintable.h"

#include <QStringList>

namespace talvo::report {

// Fixed lines of text, wrapped within the width; with autoStretch the element grows with them.
class TQRMemo : public TQRPrintable {
    Q_OBJECT
public:
    explicit TQRMemo(TQRBand* band, const QString& name = {});

    QStringList lines() const { return m_lines; }
    void setLines(const QStringList& lines) { m_lines = lines; }
    bool autoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool stretch) { m_autoStretch = stretch; }

    QList<PageItem> render(const PrintContext& context) const override;

private:
    QStringList m_lines;
    bool m_autoStretch = false;
};

} // namespace talvo::report
