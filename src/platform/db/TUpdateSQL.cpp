/*
 * Makes the three statement lists children of the object, which deletes them.
 */
#include "db/TUpdateSQL.h"

namespace talvo::db {

TUpdateSQL::TUpdateSQL(QObject* parent)
    : QObject(parent), m_insertSQL(new TSQLStrings(this)), m_modifySQL(new TSQLStrings(this)),
      m_deleteSQL(new TSQLStrings(this)) {}

} // namespace talvo::db
