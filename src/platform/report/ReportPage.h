#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace talvo::report {

// One thing drawn on a prepared page, in page pixels (96 per inch).
struct PageItem {
    enum class Kind { Text, Image, Line, Fill };
    Kind kind = Kind::Text;
    QString name; // name of the element or band it comes from
    QRectF rect;
    QString text;             // Text
    QFont font;               // Text, with its pixel size set
    int flags = 0;            // Text: Qt alignment and word-wrap flags
    QColor color = Qt::black; // text colour, fill colour or line colour
    QImage image;             // Image, stretched to rect
    double lineWidth = 1;     // Line: from the top left to the bottom right corner of rect
};

// A prepared page: everything the preview, the PDF file and the printer draw.
struct ReportPage {
    int number = 0;
    QSizeF sizePx;
    QList<PageItem> items;

    // Items of the given element name, in drawing order (tests and automation look pages up this way).
    QList<PageItem> itemsNamed(const QString& name) const {
        QList<PageItem> found;
        for (const PageItem& item : items)
            if (item.name == name) found.append(item);
        return found;
    }
};

} // namespace talvo::report
