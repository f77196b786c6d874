#pragma once

#include "db/TSQLStrings.h"

#include <QObject>

namespace talvo::db {

// The statements that write a query's changed records: InsertSQL, ModifySQL and DeleteSQL. In each,
// ":FIELD" binds the record's new value of that field and ":OLD_FIELD" its old value (names match the
// query's fields case-insensitively).
class TUpdateSQL : public QObject {
    Q_OBJECT
public:
    explicit TUpdateSQL(QObject* parent = nullptr);

    TSQLStrings& InsertSQL() { return *m_insertSQL; }
    TSQLStrings& ModifySQL() { return *m_modifySQL; }
    TSQLStrings& DeleteSQL() { return *m_deleteSQL; }
    const TSQLStrings& InsertSQL() const { return *m_insertSQL; }
    const TSQLStrings& ModifySQL() const { return *m_modifySQL; }
    const TSQLStrings& DeleteSQL() const { return *m_deleteSQL; }

private:
    TSQLStrings* m_insertSQL;
    TSQLStrings* m_modifySQL;
    TSQLStrings* m_deleteSQL;
};

} // namespace talvo::db
