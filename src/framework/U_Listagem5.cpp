/*
 * Builds a column listing on the later template from a data grid, a grid pack view or a ready
 * column list. The grid and view overloads of CriaRelatorio turn their source into ListingColumn
 * values with the local helpers, then delegate to the data set overload, which binds the pipeline
 * to QuickRep and feeds a ListingBuilder. The sources differ in which columns they keep and in
 * which field types count as numeric.
 */
#include "U_Listagem5.h"

#include "db/TDataSource.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TcxGridDBBandedTableView.h"
#include "vcl/TcxGridDBTableView.h"

using namespace talvo::report;

TF_Listagem5::TF_Listagem5(QObject* owner) : TF_Relatorio_Default5(owner) {
    setObjectName(QStringLiteral("F_Listagem5"));
    QRBand2->setHeight(66);
    QRLabel1->setTop(40);
    QRImage1->setHeight(61);
    QRShape2->setEnabled(false);
    ShapeRodape->setEnabled(false);
    // The template puts the footer texts at top 8 and ShapeRodape at 4; here they all share top 4.
    for (TQRPrintable* e : QRBand4->elements())
        e->setTop(4);
    QRLabel5->setLeft(393);
    QRSysData1->setLeft(451);

    // The bands are created on QuickRep because the report is a component here, not the object
    // itself.
    ColumnHeaderBand1 =
        new TQRBand(QuickRep, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 20);
    ColumnHeaderBand1->setColor(Qt::lightGray);
    DetailBand1 = new TQRBand(QuickRep, BandType::Detail, QStringLiteral("DetailBand1"), 17);
    DetailBand1->setColor(Qt::white);
    Dados = new TDBPipeline(this, QStringLiteral("Dados"));
}

namespace {

// Title and data of a numeric column are right-aligned, of any other left-aligned.
ListingColumn coluna(const QString& titulo, const QString& campo, double largura, bool numerico) {
    const Qt::Alignment alinhamento = numerico ? Qt::AlignRight : Qt::AlignLeft;
    return {titulo, campo, largura, alinhamento, alinhamento};
}

// For the grid pack's views texts and dates count as numeric too.
bool numericoNaVisao(const talvo::db::TField* campo) {
    if (!campo) return false;
    switch (campo->DataType()) {
    case talvo::db::ftInteger:
    case talvo::db::ftFloat:
    case talvo::db::ftString:
    case talvo::db::ftDateTime:
        return true;
    default:
        return false;
    }
}

// The columns of a pack view, all or only the visible ones.
QList<ListingColumn> colunasDaVisao(talvo::vcl::TcxGridDBTableView* view, bool soVisiveis) {
    QList<ListingColumn> colunas;
    // The null test sits in the loop condition, so a null view gives an empty list.
    for (int i = 0; view && i < view->ColumnCount(); ++i) {
        const talvo::vcl::TcxGridDBColumn* c = view->Columns(i);
        if (soVisiveis && !c->Visible()) continue;
        colunas.append(coluna(c->Caption(), c->FieldName(), c->Width(), numericoNaVisao(c->Field())));
    }
    return colunas;
}

// Narrower test for TDBGrid columns: a text or date field is left-aligned here but right-aligned
// when it comes from a pack view.
bool numerico(const talvo::db::TField* campo) {
    return campo && (campo->DataType() == talvo::db::ftInteger || campo->DataType() == talvo::db::ftFloat);
}

} // namespace

void TF_Listagem5::CriaRelatorio(talvo::vcl::TDBGrid* grid) {
    talvo::db::TDataSource* fonte = grid ? grid->DataSource() : nullptr;
    QList<ListingColumn> colunas;
    for (int i = 0; grid && i < grid->Columns()->Count(); ++i) {
        const talvo::vcl::TColumn* c = grid->Columns()->Items(i);
        // Alignment follows the field type alone; the alignments set on the column and its title
        // are not read.
        colunas.append(coluna(c->caption(), c->FieldName(), c->Width(), numerico(c->Field())));
    }
    CriaRelatorio(fonte ? fonte->DataSet() : nullptr, colunas);
}

void TF_Listagem5::CriaRelatorio(talvo::vcl::TcxGridDBTableView* view) {
    CriaRelatorio(view ? view->DataController()->DataSet() : nullptr, colunasDaVisao(view, false));
}

void TF_Listagem5::CriaRelatorio(talvo::vcl::TcxGridDBBandedTableView* view) {
    // A banded view converts to a plain table view pointer, so one helper serves both kinds.
    CriaRelatorio(view ? view->DataController()->DataSet() : nullptr, colunasDaVisao(view, true));
}

void TF_Listagem5::CriaRelatorio(talvo::db::TDataSet* dados, const QList<ListingColumn>& colunas) {
    if (!dados) return;
    Dados->setDataSet(dados);
    QuickRep->setDataSet(Dados);
    ListingBuilder builder(*QuickRep, *ColumnHeaderBand1, *DetailBand1,
                           {QRLabel5, QRSysData1, QRLabel6, QRSysData2});
    for (const ListingColumn& coluna : colunas)
        builder.addColumn(coluna);
}
