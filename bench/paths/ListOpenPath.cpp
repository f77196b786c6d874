// list_open_100k_vs_1k, on CPU time: both sides are processor-bound in this process (the database file
// sits in the page cache once created), and on the shared build machine wall time measures the neighbours
// more than this code. Each run opens the commission type list window as the entry point does (created,
// then shown: its show reads the permissions and opens the list query) and waits until its grid has
// painted the first rows; closing the window before the next run is not timed.

#include "Paths.h"
#include "SideBySide.h"

#include "commission/U_Tipo_Comissao.h"

#include "ConnectionPrivate.h"
#include "db/Connection.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "host/db/HostDatabase.h"
#include "host/db/SessionState.h"
#include "vcl/DataSetModel.h"
#include "vcl/TDBGrid.h"
#include "vcl/TForm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

using namespace talvo;

namespace {

constexpr int kBig = 100000;
constexpr int kSmall = 1000;

// A host database with the demo data and `types` commission types in all: the demo's own and copies of
// its first one with their own key and description.
std::unique_ptr<db::Connection> commissionTypes(const QString& path, int types) {
    auto connection = db::Connection::open(path);
    hostdb::createDatabase(*connection, true);
    QStringList columns;
    sqlite3_stmt* info = nullptr;
    require(sqlite3_prepare_v2(connection->d().db, "PRAGMA table_info(TALVO_FIN__TIPO_COMISSAO)", -1, &info,
                               nullptr) == SQLITE_OK,
            "table info");
    while (sqlite3_step(info) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    sqlite3_finalize(info);
    QStringList values;
    for (const QString& column : columns)
        values << (column == QLatin1String("ID_TIPO_COMISSAO") ? QStringLiteral("m.id + c.n")
                   : column == QLatin1String("DESCRICAO")      ? QStringLiteral("'Tipo de comissão ' || c.n")
                                                               : QStringLiteral("t.") + column);
    connection->execNative(
        QStringLiteral("BEGIN;"
                       "CREATE TEMP TABLE MODELO AS SELECT * FROM TALVO_FIN__TIPO_COMISSAO"
                       "  ORDER BY ID_TIPO_COMISSAO LIMIT 1;"
                       "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < "
                       "    %1 - (SELECT COUNT(*) FROM TALVO_FIN__TIPO_COMISSAO))"
                       "  INSERT INTO TALVO_FIN__TIPO_COMISSAO (%2) SELECT %3 FROM c, MODELO t,"
                       "    (SELECT MAX(ID_TIPO_COMISSAO) id FROM TALVO_FIN__TIPO_COMISSAO) m;"
                       "DROP TABLE MODELO;"
                       "COMMIT;")
            .arg(types)
            .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    hostdb::SessionState(*connection).setUser(QStringLiteral("TALVO"));
    require(
        connection->selectValue(QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO")).asInteger() ==
            types,
        "commission types");
    return connection;
}

class OpenList {
public:
    void close() { m_window.reset(); }

    void operator()() {
        m_window.reset(vcl::TForm::Create<TF_Tipo_Comissao>());
        m_window->Show();
        QApplication::processEvents();
        m_window->DBGrid1->viewport()->repaint();
        const QAbstractItemModel* model = m_window->DBGrid1->model();
        require(model && model->rowCount() > 0 && m_window->Q_Tipo_Comissao->Active(), "list shown");
        require(!model->index(0, 1).data().toString().isEmpty(), "first row shown");
    }

private:
    struct Free {
        void operator()(vcl::TForm* form) const { form->Free(); }
    };
    std::unique_ptr<TF_Tipo_Comissao, Free> m_window;
};

// One database per size, attached in turn as "Data_Base" before each run.
struct Attached {
    db::TDatabase& database;
    db::Connection& connection;
    OpenList& open;
    void prepare() {
        open.close();
        database.setHandle(&connection);
    }
};

} // namespace

void measureListOpen() {
    QTemporaryDir dir;
    const auto big = commissionTypes(dir.filePath(QStringLiteral("big.db")), kBig);
    const auto small = commissionTypes(dir.filePath(QStringLiteral("small.db")), kSmall);
    db::TDatabase database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    {
        OpenList openBig;
        OpenList openSmall;
        Attached onBig{database, *big, openBig};
        Attached onSmall{database, *small, openSmall};
        bench::SideBySide("list_open_100k_vs_1k", 1.2)
            .run({"100,000 types", std::ref(openBig),
                  [&] {
                      onSmall.open.close();
                      onBig.prepare();
                  }},
                 {"1,000 types", std::ref(openSmall), [&] {
                      onBig.open.close();
                      onSmall.prepare();
                  }});
        openBig.close();
        openSmall.close();
    }
    database.setHandle(nullptr);
}
