#pragma once

#include "vcl/TCustomEdit.h"

namespace talvo::vcl {

// A single-line edit with an input mask in the classic form "mask;save literals;blank", e.g.
// "!99/99/0000;1;_" (0 a required digit, 9 an optional one, L/l letters, A/a alphanumerics, C/c any
// character, > < <> case conversion, \ a literal; the leading-blank marker ! has no Qt equivalent).
class TMaskEdit : public TCustomEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE setEditMask)
public:
    explicit TMaskEdit(QWidget* parent = nullptr) : TCustomEdit(Kind::SingleLine, parent) {}
    QString EditMask() const { return m_mask; }
    void setEditMask(const QString& mask);

    // The Qt input mask for a classic edit mask.
    static QString toQtMask(const QString& mask);

private:
    QString m_mask;
};

} // namespace talvo::vcl
