#pragma once

#include "vcl/TDBCheckBox.h"

namespace talvo::vcl {

// The grid pack's data-aware check box (not a TDBCheckBox; same behaviour).
class TcxDBCheckBox : public DBCheckBoxBase {
    Q_OBJECT
public:
    explicit TcxDBCheckBox(QWidget* parent = nullptr) : DBCheckBoxBase(parent) {}
};

} // namespace talvo::vcl
