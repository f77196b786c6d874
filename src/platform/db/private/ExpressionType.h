#pragma once

// Internal to the database layer (and its white-box tests).
#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

#include "SqlTree.h"
#include "db/TFieldType.h"

#include <string_view>

namespace talvo::db {

// The type of a column declared as `declared` ("NUMBER(7,2)", "VARCHAR2(60)", "DATE").
TFieldType typeFromDeclared(std::string_view declared);

// The type a select-list expression s[first, last] gives whatever rows it reads, as far as its form
// tells: a CAST's target, TO_DATE and SYSDATE, TO_NUMBER and counts, TO_CHAR and concatenation,
// literals, NVL/COALESCE by their arguments, CASE by its results. ftUnknown where only the values can
// tell (a bare column, whose declared type the engine gives, or a parameter).
TFieldType expressionType(const SqlSeq& s, qsizetype first, qsizetype last);

} // namespace talvo::db
