#pragma once

#include "TQRPrintable.h"

#include <QImage>

namespace talvo::report {

// A picture; stretched to the element's rectangle, or drawn at its own size from the top left corner.
class TQRImage : public TQRPrintable {
    Q_OBJECT
public:
    explicit TQRImage(TQRBand* band, const QString& name = {});

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture) { m_picture = picture; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }

    QList<PageItem> render(const PrintContext& context) const override;

private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace talvo::report
