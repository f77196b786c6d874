#pragma once

#include "U_Relatorio_Default.h"

#include "report/ListingBuilder.h"
#include "report/TDBPipeline.h"

namespace talvo::db {
class TDataSet;
}
namespace talvo::vcl {
class TDBGrid;
}

// The plain listing of a grid: TF_Relatorio_Default with a column header band and a detail band that
// CriaRelatorio fills from the grid's visible columns. The caller sets the title (QRLabel1's caption)
// afterwards and shows the preview.
class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Listagem(QObject* owner = nullptr);

    // Builds the listing from the grid's visible columns: titles aligned like the column titles, data like
    // the columns.
    void CriaRelatorio(talvo::vcl::TDBGrid* grid);
    // Builds the listing over a data set from the given columns, in order. Without a data set the listing
    // gets no columns.
    void CriaRelatorio(talvo::db::TDataSet* dados, const QList<talvo::report::ListingColumn>& colunas);

    talvo::report::TQRBand* ColumnHeaderBand1;
    talvo::report::TQRBand* DetailBand1;
    // The report's data pipeline over the grid's data set.
    talvo::report::TDBPipeline* Dados;
};
