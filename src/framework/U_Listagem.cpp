/*
 * Turns a grid or a data set into a printable column listing on top of the plain report template.
 * The constructor repositions the inherited header and footer elements and adds two bands and a
 * pipeline. The grid overload of CriaRelatorio reduces the grid to ListingColumn values and hands
 * them to the data set overload, which binds the pipeline and passes the columns to a
 * ListingBuilder.
 */
#include "U_Listagem.h"

#include "db/TDataSource.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"

using namespace talvo::report;

TF_Listagem::TF_Listagem(QObject* owner) : TF_Relatorio_Default(owner) {
    setObjectName(QStringLiteral("F_Listagem"));
    QRBand2->setHeight(49);
    QRImage1->setHeight(41);
    QRShape1->setEnabled(false);
    QRShape2->setEnabled(false);
    QRLabel4->setLeft(-2);
    QRLabel5->setLeft(435);
    QRSysData1->setLeft(496);
    QRLabel6->setLeft(624);
    QRSysData2->setLeft(676);
    QRSysData2->setWidth(42);
    // Switches off the band alignment the base constructor turned on. 676 + 42 still ends at 718,
    // the same right edge as the base's 688 + 30.
    QRSysData2->setAlignToBand(false);

    ColumnHeaderBand1 = new TQRBand(this, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 18);
    ColumnHeaderBand1->setColor(Qt::lightGray);
    DetailBand1 = new TQRBand(this, BandType::Detail, QStringLiteral("DetailBand1"), 14);
    DetailBand1->setColor(Qt::white);
    DetailBand1->setFont(QFont(QStringLiteral("Arial"), 9));
    Dados = new TDBPipeline(this, QStringLiteral("Dados"));
}

namespace {

// A column without an alignment of its own shows its field's: numbers right, everything else left.
Qt::Alignment alinhamentoDaColuna(const talvo::vcl::TColumn* coluna) {
    // The mask drops vertical flags, so a column that sets only a vertical alignment still falls
    // through to the field type.
    if (coluna->Alignment() & Qt::AlignHorizontal_Mask) return coluna->Alignment() & Qt::AlignHorizontal_Mask;
    const talvo::db::TField* campo = coluna->Field();
    const bool numerico =
        campo && (campo->DataType() == talvo::db::ftInteger || campo->DataType() == talvo::db::ftFloat);
    return numerico ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

void TF_Listagem::CriaRelatorio(talvo::vcl::TDBGrid* grid) {
    talvo::db::TDataSource* fonte = grid ? grid->DataSource() : nullptr;
    QList<ListingColumn> colunas;
    for (int i = 0; grid && i < grid->Columns()->Count(); ++i) {
        const talvo::vcl::TColumn* coluna = grid->Columns()->Items(i);
        if (!coluna->Visible()) continue;
        colunas.append({coluna->caption(), coluna->FieldName(), double(coluna->Width()),
                        coluna->Title()->Alignment() & Qt::AlignHorizontal_Mask,
                        alinhamentoDaColuna(coluna)});
    }
    // A null grid, or one without a data source, arrives as a null data set, which the other
    // overload ignores.
    CriaRelatorio(fonte ? fonte->DataSet() : nullptr, colunas);
}

void TF_Listagem::CriaRelatorio(talvo::db::TDataSet* dados, const QList<ListingColumn>& colunas) {
    if (!dados) return;
    Dados->setDataSet(dados);
    setDataSet(Dados);
    ListingBuilder builder(*this, *ColumnHeaderBand1, *DetailBand1,
                           {QRLabel5, QRSysData1, QRLabel6, QRSysData2});
    for (const ListingColumn& coluna : colunas)
        builder.addColumn(coluna);
}
