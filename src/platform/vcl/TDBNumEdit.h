#pragma once

#include "vcl/TDBEdit.h"

namespace talvo::vcl {

// A data-aware edit of a number with a fixed number of Decimals. While it has the focus it shows the
// plain number ("1234,50"); without the focus, with ShowSeparator, it groups thousands ("1.234,50"),
// with the running format settings. What the user types is read on exit as TryStrToFloat reads it,
// with at most Decimals decimals, or refused with the value and the field named; an empty text stores
// null.
class TDBNumEdit : public TDBEdit {
    Q_OBJECT
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
public:
    explicit TDBNumEdit(QWidget* parent = nullptr);

    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool on);
    // The number shown (0 for an empty text).
    double Value() const;

protected:
    QString fieldText(bool focused) const override;
    void writeField(const QString& text) override;

private:
    QString mask(bool grouped) const;
    int m_decimals = 2;
    bool m_showSeparator = true;
};

} // namespace talvo::vcl
