#pragma once

#include "core/Variant.h"

#include <QString>

class QWidget;

// The search of a code edit through the library-wide search dialog: focuses the edit, replaces the
// dialog's statement, sets its result column and typed search, and opens it. The chosen value, or null
// when the dialog was cancelled.
talvo::Variant PesquisaCodigo(QWidget* edit, const QString& sql, int resultado, bool wordSearch);
