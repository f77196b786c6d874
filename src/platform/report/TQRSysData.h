#pragma once

#include "TQRPrintable.h"

namespace talvo::report {

// Data the report itself knows: the date and time of printing or the page number, after an optional
// fixed text.
class TQRSysData : public TQRPrintable {
    Q_OBJECT
public:
    enum class Data { DateTime, Date, Time, PageNumber };

    explicit TQRSysData(TQRBand* band, const QString& name = {});

    Data data() const { return m_data; }
    void setData(Data data) { m_data = data; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    // The text printed for the given context.
    QString value(const PrintContext& context) const;

    QList<PageItem> render(const PrintContext& context) const override;

private:
    Data m_data = Data::DateTime;
    QString m_text;
};

} // namespace talvo::report
