#pragma once

#include "vcl/TCustomEdit.h"

#include <QStringList>

namespace talvo::vcl {

// A multi-line text edit; Enter starts a new line.
class TMemo : public TCustomEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    // The text as lines (a trailing line break gives no extra empty line).
    QStringList Lines() const;
    void setLines(const QStringList& lines);
    void Clear() { setText(QString()); }
    void setWordWrap(bool on);
};

} // namespace talvo::vcl
