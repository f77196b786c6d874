#pragma once

#include "vcl/RadioGroupBase.h"

namespace talvo::vcl {

// Base of the classic radio groups (TRadioGroup, TDBRadioGroup).
class TCustomRadioGroup : public RadioGroupBase {
    Q_OBJECT
public:
    explicit TCustomRadioGroup(QWidget* parent = nullptr) : RadioGroupBase(parent) {}
};

// A radio group.
class TRadioGroup : public TCustomRadioGroup {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr) : TCustomRadioGroup(parent) {}
};

} // namespace talvo::vcl
