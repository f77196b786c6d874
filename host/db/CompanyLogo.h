#pragma once

#include <QByteArray>
#include <QColor>

namespace talvo::hostdb {

// Small company logos for the demo companies, drawn at database creation: a badge in the company's
// colours with a stylised steer's head, stored as PNG bytes in TALVO_FIS.EMPRESA.LOGOTIPO.
class CompanyLogo {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 96;

    static QByteArray png(const QColor& background, const QColor& emblem);

private:
    static QByteArray draw(const QColor& background, const QColor& emblem);
};

} // namespace talvo::hostdb
