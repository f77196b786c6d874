// listing_100k_vs_1k, on CPU time: both sides are processor-bound in this process (the PDF goes to a
// temporary file in the page cache), and on the shared build machine wall time measures the neighbours
// more than this code. Each run does what the list window's print button does over its grid: the query
// behind the grid is opened anew (so every run reads its rows from the database), the listing is created,
// built from the grid's columns and written to a PDF file, then destroyed. The figure is the cost per row
// over 100,000 rows against the cost per row over 1,000: it must not grow with the row count.

#include "Paths.h"
#include "SideBySide.h"

#include "framework/U_Listagem.h"

#include "db/Connection.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "host/db/HostDatabase.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <utility>

using namespace talvo;

namespace {

constexpr int kBig = 100000;
constexpr int kSmall = 1000;

// A list window's grid over the first `rows` clients.
class ClientGrid {
public:
    explicit ClientGrid(int rows) {
        m_query.SQL().add(QStringLiteral("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, CGC"));
        m_query.SQL().add(QStringLiteral("  FROM TALVO_FIN.CLIENTE WHERE CODIGO_CLIENTE <= %1").arg(rows));
        m_query.SQL().add(QStringLiteral(" ORDER BY CODIGO_CLIENTE"));
        m_source.setDataSet(&m_query);
        m_grid.setDataSource(&m_source);
        m_grid.Columns()->Add(QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Código"), 60);
        m_grid.Columns()->Add(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 300);
        m_grid.Columns()->Add(QStringLiteral("CGC"), QStringLiteral("CNPJ"), 150);
        m_query.Open();
    }
    vcl::TDBGrid* grid() { return &m_grid; }
    db::TQuery& query() { return m_query; }

private:
    db::TQuery m_query;
    db::TDataSource m_source;
    vcl::TDBGrid m_grid;
};

class PrintListing {
public:
    PrintListing(ClientGrid& grid, QString file, int rows)
        : m_grid(grid), m_file(std::move(file)), m_rows(rows) {}

    void operator()() {
        m_grid.query().Close();
        m_grid.query().Open();
        auto listing = std::make_unique<TF_Listagem>();
        listing->CriaRelatorio(m_grid.grid());
        listing->QRLabel1->setCaption(QStringLiteral("Clientes"));
        listing->exportToPdf(m_file);
        require(m_grid.query().RecordCount() == m_rows, "rows listed");
        require(QFileInfo(m_file).size() > m_rows * 10, "PDF written");
    }

private:
    ClientGrid& m_grid;
    QString m_file;
    int m_rows;
};

} // namespace

void measureListing() {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection =
        db::Connection::open(dir.filePath(QStringLiteral("clientes.db")));
    // The demo data for a company with its logo; its few clients stay, the rest are added.
    hostdb::createDatabase(*connection, true);
    connection->execNative(
        QStringLiteral("BEGIN;"
                       "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1)"
                       "  INSERT OR IGNORE INTO TALVO_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC)"
                       "  SELECT n, 'Comércio de Alimentos ' || n || ' Ltda', printf('%08d/0001-%02d', n, n "
                       "% 97) FROM c;"
                       "COMMIT;")
            .arg(kBig));
    db::TDatabase database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setHandle(connection.get());
    connection->execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(1); END;"));
    {
        ClientGrid big(kBig);
        ClientGrid small(kSmall);
        PrintListing printBig(big, dir.filePath(QStringLiteral("big.pdf")), kBig);
        PrintListing printSmall(small, dir.filePath(QStringLiteral("small.pdf")), kSmall);
        bench::SideBySide("listing_100k_vs_1k", 1.2)
            .scale(double(kSmall) / kBig)
            .minSecondsPerRepetition(0.5)
            .run({"100,000 rows", std::ref(printBig)}, {"1,000 rows", std::ref(printSmall)});
    }
    database.setHandle(nullptr);
}
