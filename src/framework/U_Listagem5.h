#pragma once

#include "U_Relatorio_Default5.h"

#include "report/ListingBuilder.h"
#include "report/TDBPipeline.h"

namespace talvo::db {
class TDataSet;
}
namespace talvo::vcl {
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
} // namespace talvo::vcl

// The listing of a grid on the later template: TF_Relatorio_Default5 with a column header band and a
// detail band that CriaRelatorio fills from the grid's columns. Numeric columns are right-aligned.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject* owner = nullptr);

    // Builds the listing from all the grid's columns, hidden ones too.
    void CriaRelatorio(talvo::vcl::TDBGrid* grid);
    // Builds the listing from all the columns of a grid pack table view.
    void CriaRelatorio(talvo::vcl::TcxGridDBTableView* view);
    // Builds the listing from the visible columns of a grid pack banded table view.
    void CriaRelatorio(talvo::vcl::TcxGridDBBandedTableView* view);
    // Builds the listing over a data set from the given columns, in order. Without a data set the listing
    // gets no columns.
    void CriaRelatorio(talvo::db::TDataSet* dados, const QList<talvo::report::ListingColumn>& colunas);

    talvo::report::TQRBand* ColumnHeaderBand1;
    talvo::report::TQRBand* DetailBand1;
    // The report's data pipeline over the grid's data set.
    talvo::report::TDBPipeline* Dados;
};
