#pragma once

#include "core/Variant.h"

#include <QString>

namespace talvo::db {
class TDataSet;
class TQuery;
} // namespace talvo::db

// Small field and parameter helpers the commission type window's datasets share.
namespace campos {

// Whether the dataset's current record is being edited or inserted.
bool editando(talvo::db::TDataSet* dados);
// Writes a field of the record being edited, leaving it untouched when it already holds the value.
void escreve(talvo::db::TDataSet* dados, const QString& nome, const talvo::Variant& valor);
// Binds a number to every use of a parameter name in a statement (a name may stand twice).
void numeroParam(talvo::db::TQuery* q, const QString& nome, const talvo::Variant& valor);

} // namespace campos
