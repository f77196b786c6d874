// search_first_rows_1m_vs_raw, on CPU time: both sides are processor-bound in this process (the database
// file sits in the page cache once created), and on the shared build machine wall time measures the
// neighbours more than this code. The dialog's side includes what the user waits for after the search
// button: binding the pattern, opening the query, and the grid laying out and painting its first rows.

#include "Paths.h"
#include "SideBySide.h"

#include "search/C_PesquisaGlobal.h"
#include "search/SearchCondition.h"

#include "ConnectionPrivate.h"
#include "db/Connection.h"
#include "db/SqlTranslator.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "host/db/HostDatabase.h"
#include "vcl/DataSetModel.h"
#include "vcl/TDBGrid.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

using namespace talvo;

namespace {

constexpr int kClients = 1000000;
constexpr int kFirstRows = 50;
// One client in 2,000 is a butcher's shop, so the first 50 matches lie in the first 100,000 clients and
// a dialog that read every match would have to scan all of them.
constexpr int kButcherEvery = 2000;

const char* const kStatement =
    "SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CNPJ\"\n"
    "  FROM TALVO_FIN.CLIENTE\n"
    " WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch\n"
    " ORDER BY CODIGO_CLIENTE";

void createClients(db::Connection& connection) {
    hostdb::createDatabase(connection, false);
    connection.execNative(
        QStringLiteral("BEGIN;"
                       "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1)"
                       "  INSERT INTO TALVO_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC)"
                       "  SELECT n, CASE WHEN n % %2 = 0 THEN 'Casa de Carnes ' || n || ' Ltda'"
                       "                 ELSE 'Comércio de Alimentos ' || n || ' Ltda' END,"
                       "         printf('%08d/0001-%02d', n, n % 97) FROM c;"
                       "COMMIT;")
            .arg(kClients)
            .arg(kButcherEvery));
}

// The statement the dialog sends (its word search folded, accents and capitals away on both sides) as the
// engine runs it, prepared once on the same connection (so with the dialect's own functions), read 50 rows
// at a time: numbers as doubles, text as QString.
class RawFirstRows {
public:
    explicit RawFirstRows(db::Connection& connection) : m_db(connection.d().db) {
        const auto translated =
            db::SqlTranslator::translate(SearchCondition::foldWordSearch(QString::fromUtf8(kStatement)));
        require(translated->pieces.size() == 1, "one statement");
        const QByteArray sql = translated->pieces.first().toUtf8();
        require(sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_stmt, nullptr) == SQLITE_OK, "raw prepare");
    }
    ~RawFirstRows() { sqlite3_finalize(m_stmt); }
    RawFirstRows(const RawFirstRows&) = delete;
    RawFirstRows& operator=(const RawFirstRows&) = delete;

    void operator()() {
        sqlite3_bind_text(m_stmt, 1, "%CARNES%", -1, SQLITE_STATIC);
        int rows = 0;
        double sum = 0;
        for (; rows < kFirstRows && sqlite3_step(m_stmt) == SQLITE_ROW; ++rows)
            for (int c = 0; c < sqlite3_column_count(m_stmt); ++c) {
                if (sqlite3_column_type(m_stmt, c) == SQLITE_TEXT)
                    sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c)),
                                             sqlite3_column_bytes(m_stmt, c))
                               .size();
                else
                    sum += sqlite3_column_double(m_stmt, c);
            }
        sqlite3_reset(m_stmt);
        require(rows == kFirstRows && sum > 0, "raw first rows");
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// The dialog shown as a caller shows it; each run types the word, presses the search button and waits
// until the grid has painted its first rows.
class DialogSearch {
public:
    DialogSearch() : m_dialog(vcl::TForm::Create<TF_PesquisaGlobal>()) {
        m_dialog->Query->SQL().clear();
        for (const QString& line : QString::fromUtf8(kStatement).split(QLatin1Char('\n')))
            m_dialog->Query->SQL().add(line);
        m_dialog->ResultField = 1;
        m_dialog->WordSearch = true;
        m_dialog->Show();
        QApplication::processEvents();
        require(m_dialog->Query->Active(), "dialog query open");
    }

    void operator()() {
        m_dialog->Word_Search->setText(QStringLiteral("carnes"));
        m_dialog->B_PesquisarClick();
        QApplication::processEvents();
        m_dialog->DBGrid1->viewport()->repaint();
        const QAbstractItemModel* model = m_dialog->DBGrid1->model();
        require(model && model->rowCount() > 0 &&
                    model->index(0, 1).data().toString().startsWith(QStringLiteral("Casa de Carnes")),
                "dialog first rows");
    }

private:
    std::unique_ptr<TF_PesquisaGlobal> m_dialog;
};

} // namespace

void measureSearchFirstRows() {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection =
        db::Connection::open(dir.filePath(QStringLiteral("clientes.db")));
    createClients(*connection);
    db::TDatabase database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setHandle(connection.get());
    {
        DialogSearch dialog;
        RawFirstRows raw(*connection);
        bench::SideBySide("search_first_rows_1m_vs_raw", 1.5)
            .run({"dialog", std::ref(dialog)}, {"raw 50 rows", std::ref(raw)});
    }
    database.setHandle(nullptr);
}
