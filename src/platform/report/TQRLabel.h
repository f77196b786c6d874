/*
 * Declares a text element that prints a caption set by code and takes nothing from the data set; a
 * single flag, off by default, governs its wrapping.
 */
#pragma once

#include "TQRPrintable.h"

namespace talvo::report {

// Fixed text.
class TQRLabel : public TQRPrintable {
    Q_OBJECT
public:
    explicit TQRLabel(TQRBand* band, const QString& name = {});

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }

    QList<PageItem> render(const PrintContext& context) const override;

private:
    QString m_caption;
    bool m_wordWrap = false;
};

} // namespace talvo::report
