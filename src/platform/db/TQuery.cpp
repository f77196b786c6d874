/*
 * Runs a statement on a named database and feeds its rows to the dataset. A change of the SQL
 * lines closes the query and refreshes the text and parameters that both opening and ExecSQL()
 * use. Opening gathers the parameter values, some from a master's current record, and starts a
 * cursor that is then read in batches. A master that moves to another record closes and opens the
 * query again. Edits go back through the update object's statements, filled from old and new field
 * values.
 */
#include "db/TQuery.h"

#include "TDataSetPrivate.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/SqlTranslator.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TUpdateSQL.h"

namespace talvo::db {

TQuery::TQuery(QObject* parent) : TDataSet(parent), m_sql(new TSQLStrings(this)) {
    connect(m_sql, &TSQLStrings::changed, this, &TQuery::sqlChanged);
    // Rows go straight from the cursor into the dataset's row blocks.
    TDataSetPrivate::of(*this).readRows = [this](int count, RowBlock& block) {
        // False means there are no more rows; rows appended before the end was met stay in the
        // block.
        if (!m_cursor) return false;
        for (int n = 0; n < count; ++n) {
            if (!m_cursor->next()) return false;
            m_cursor->appendRow(block);
        }
        return true;
    };
}

TQuery::~TQuery() {
    // Nothing may run on the database while the object is being torn down.
    closeCursor();
    if (m_openedOn) m_openedOn->unregisterDataSet(this);
}

void TQuery::sqlChanged() {
    // Closed first, so that an open result never stands beside the text and parameters of another
    // statement.
    Close();
    m_text = m_sql->text();
    m_params.parseFrom(m_text);
}

void TQuery::setDatabaseName(const QString& name) {
    if (name == m_databaseName) return;
    Close();
    m_databaseName = name;
    // Otherwise the cached pointer would still match the registry generation and Database() would
    // return the former database.
    m_database = nullptr;
}

TDatabase* TQuery::Database() const {
    // The cached pointer counts only while the generation is unchanged. The number is read before
    // the lookup, so a change in between leads to a new lookup next time.
    const quint64 generation = TDatabase::registryGeneration();
    if (m_database && m_databaseGeneration == generation) return m_database;
    if (TDatabase* db = TDatabase::find(m_databaseName)) {
        m_database = db;
        m_databaseGeneration = generation;
        return db;
    }
    throw EDatabaseError(QStringLiteral("%1: Database '%2' not found").arg(objectName(), m_databaseName));
}

Connection& TQuery::connection() const {
    return Database()->connection();
}

void TQuery::setDataSource(TDataSource* master) {
    if (master == m_dataSource) return;
    // Otherwise the former master would go on reopening this query.
    disconnect(m_masterConnection);
    m_dataSource = master;
    if (master)
        m_masterConnection = connect(master, &TDataSource::DataChange, this,
                                     [this](TDataSource*, TField* field) { masterChanged(field); });
}

// Identifies the master's position: -1 without an active master, -2 for a record being inserted,
// otherwise the bookmark's id.
qint64 TQuery::masterKey() const {
    TDataSet* master = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (!master || !master->Active()) return -1;
    if (master->State() == dsInsert) return -2;
    return master->GetBookmark().id;
}

void TQuery::masterChanged(TField* field) {
    // A signal about a single field, or about the record already used, is ignored: with key 5
    // stored at opening, a signal on record 5 does nothing and one on record 6 reopens.
    if (field || !Active() || masterKey() == m_masterKey) return;
    Close();
    Open();
}

BoundParams TQuery::boundParams() const {
    TDataSet* master = m_dataSource ? m_dataSource->DataSet() : nullptr;
    BoundParams values;
    values.reserve(m_params.Count());
    for (int i = 0; i < m_params.Count(); ++i) {
        const TParam& p = m_params.Items(i);
        // A bound parameter keeps its own value, even a null from Clear(). An unbound one takes
        // the master's field of that name, so DEPT becomes 10 if the field holds 10; without such
        // a field it goes as null.
        if (!p.Bound() && master && master->Active()) {
            if (TField* f = master->FindField(p.Name())) {
                values.append({p.Name(), f->Value()});
                continue;
            }
        }
        values.append({p.Name(), p.boundValue()});
    }
    return values;
}

QList<TDataSet::ColumnDef> TQuery::openCursor() {
    TDatabase* db = Database();
    Connection& conn = db->connection();
    m_cursor =
        m_keptForSession ? conn.sessionQuery(m_text, boundParams()) : conn.query(m_text, boundParams());
    // Reached only if the query started without an exception, so a failed opening leaves the
    // earlier registration alone. closeCursor() does not unregister; opening on another database
    // or destruction does.
    if (m_openedOn != db) {
        if (m_openedOn) m_openedOn->unregisterDataSet(this);
        db->registerDataSet(this);
        m_openedOn = db;
    }
    m_masterKey = masterKey();
    QList<ColumnDef> columns;
    columns.reserve(m_cursor->columnCount());
    for (int i = 0; i < m_cursor->columnCount(); ++i)
        columns.append({m_cursor->columnName(i), m_cursor->columnType(i), m_cursor->columnSize(i)});
    return columns;
}

bool TQuery::fetchRows(int count, QList<QList<Variant>>& rows) {
    if (!m_cursor) return false;
    const int columns = m_cursor->columnCount();
    for (int n = 0; n < count; ++n) {
        if (!m_cursor->next()) return false;
        QList<Variant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(m_cursor->value(c));
        rows.append(std::move(row));
    }
    return true;
}

void TQuery::closeCursor() {
    m_cursor.reset();
}

void TQuery::ExecSQL() {
    if (Active()) Close();
    Connection& conn = Database()->connection();
    // Without a master the values are the parameters' own: the connection's cached statement binds
    // them directly.
    if (!m_dataSource) {
        const int count = m_params.Count();
        if (CachedStatement statement = conn.takeStatement(
                m_text, count, [this](qsizetype i) { return m_params.Items(static_cast<int>(i)).Name(); })) {
            for (int i = 0; i < count; ++i) {
                const TParam& p = m_params.Items(i);
                // A float parameter holding 2.5 is bound as it stands, while one holding the text
                // "12,5" is converted to 12.5 first.
                statement.bind(i, p.bindsAsIs() ? p.Value() : p.boundValue());
            }
            m_rowsAffected = statement.run();
            return;
        }
    }
    m_rowsAffected = conn.execute(m_text, boundParams());
}

void TQuery::applyChange(TUpdateKind kind, const QList<Variant>& oldValues, const QList<Variant>& newValues) {
    TUpdateSQL* update = UpdateObject();
    if (!update) TDataSet::applyChange(kind, oldValues, newValues);
    const TSQLStrings& lines = kind == ukInsert   ? update->InsertSQL()
                               : kind == ukModify ? update->ModifySQL()
                                                  : update->DeleteSQL();
    const QString sql = lines.text();
    if (sql.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("%1: the update object has no %2 statement")
                                 .arg(objectName(), kind == ukInsert   ? QStringLiteral("insert")
                                                    : kind == ukModify ? QStringLiteral("modify")
                                                                       : QStringLiteral("delete")));
    BoundParams values;
    for (const QString& name : TParams::namesIn(sql)) {
        // OLD_ID takes the value ID had before the edit, so a statement can still find its row
        // when the edit changed ID. Without a field ID, the full name is tried as a field and then
        // as a parameter of this query; a name that matches nothing is an error.
        TField* oldField =
            name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive) ? FindField(name.mid(4)) : nullptr;
        TField* field = oldField ? nullptr : FindField(name);
        if (oldField) {
            values.append({name, oldValues.value(oldField->Index())});
        } else if (field) {
            values.append({name, newValues.value(field->Index())});
        } else if (const TParam* p = m_params.FindParam(name)) {
            values.append({name, p->boundValue()});
        } else {
            throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
        }
    }
    Connection& conn = connection();
    const int changed = conn.execute(sql, values);
    // A write that finds no row has not happened: the row was changed or deleted meanwhile.
    const SqlTarget target =
        conn.engine() == Connection::Engine::PostgreSQL ? SqlTarget::PostgreSQL : SqlTarget::SQLite;
    // Zero changed rows is an error only for a statement the translator classes as a Command;
    // other kinds pass whatever their count.
    if (changed == 0 && SqlTranslator::translate(sql, target)->kind == TranslatedStatement::Command)
        throw EDatabaseError(
            kind == ukInsert ? QStringLiteral("O registro não foi gravado: o banco de dados não aceitou a "
                                              "inclusão. Leia os dados novamente e repita a operação.")
                             : QStringLiteral("O registro foi alterado ou excluído por outro usuário. "
                                              "Leia o registro novamente e repita a operação."),
            QStringLiteral("%1: Update failed (no row matched the %2 statement)")
                .arg(objectName(), kind == ukInsert   ? QStringLiteral("insert")
                                   : kind == ukModify ? QStringLiteral("modify")
                                                      : QStringLiteral("delete")));
}

void TQuery::refreshRecords() {
    if (!Active()) return;
    const int recNo = RecNo();
    // The first field serves as the record's key and is read before Close(), while the current
    // record is still there.
    const Variant key = FieldCount() > 0 ? Fields(0)->Value() : Variant();
    const QString keyName = FieldCount() > 0 ? Fields(0)->FieldName() : QString();
    DisableControls();
    try {
        Close();
        Open();
        // If the key is null or no longer found, the old position is used: record 4 means moving 3
        // on from where Open() leaves the dataset.
        if (key.isNull() || !Locate(keyName, key)) MoveBy(recNo - 1);
    } catch (...) {
        // The failure path must also undo DisableControls().
        EnableControls();
        throw;
    }
    EnableControls();
}

} // namespace talvo::db
