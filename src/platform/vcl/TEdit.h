#pragma once

#include "vcl/TCustomEdit.h"

namespace talvo::vcl {

// A single-line text edit.
class TEdit : public TCustomEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr) : TCustomEdit(Kind::SingleLine, parent) {}
    // Password-style entry: shows this character for each typed one (null shows the text).
    void setPasswordChar(QChar ch);
};

} // namespace talvo::vcl
