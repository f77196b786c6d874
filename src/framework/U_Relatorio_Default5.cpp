/*
 * Lays out the later report template on a TQuickRep held as a component instead of inherited. The
 * constructor sets up page, header and footer, then connects the beforePrint signals of the report
 * and of the header band to slots that both call CarregaLogotipo. Since that function tags the
 * element on its first attempt, the other call then does nothing.
 */
#include "U_Relatorio_Default5.h"

#include "ReportLabel.h"

using namespace talvo::report;

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    QuickRep = new TQuickRep(this, QStringLiteral("QuickRep"));
    QuickRep->page().setMargins(10, 10, 10, 10);
    QuickRep->setPrintIfEmpty(true);
    QuickRep->setFont(QFont(QStringLiteral("Arial"), 10));
    QuickRep->setReportTitle(QStringLiteral("Visualização"));

    QRBand2 = new TQRBand(QuickRep, BandType::PageHeader, QStringLiteral("QRBand2"), 56);
    // Unlike TF_Relatorio_Default, this constructor sets no placeholder picture.
    QRImage1 = QRBand2->add<TQRImage>(QStringLiteral("QRImage1"), 4, 2, 145, 47);
    QRImage1->setStretch(true);
    // The title, both lines and the page number end at the same right edge: 561 + 157, 0 + 718 and
    // 672 + 46 all give 718.
    QRLabel1 = addReportLabel(QRBand2, "QRLabel1", QStringLiteral("Título do Relatório"), 561, 26, 157, 23);
    QRLabel1->setAlignment(Qt::AlignRight);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setAutoSize(true);
    QRLabel1->setFont(QFont(QStringLiteral("Arial"), 14));
    QRShape2 = QRBand2->add<TQRShape>(QStringLiteral("QRShape2"), 0, 49, 718, 5);

    QRBand4 = new TQRBand(QuickRep, BandType::PageFooter, QStringLiteral("QRBand4"), 33);
    ShapeRodape = QRBand4->add<TQRShape>(QStringLiteral("ShapeRodape"), 0, 4, 718, 3);
    QRLabel4 =
        addReportLabel(QRBand4, "QRLabel4", QStringLiteral(" TALVO - Sistemas Corporativos"), 0, 8, 189, 17);
    QRLabel4->setAlignToBand(true);
    QRLabel5 = addReportLabel(QRBand4, "QRLabel5", QStringLiteral("Emissão:"), 388, 8, 56, 17);
    QRSysData1 = QRBand4->add<TQRSysData>(QStringLiteral("QRSysData1"), 446, 8, 68, 17);
    QRSysData1->setData(TQRSysData::Data::DateTime);
    QRLabel6 = addReportLabel(QRBand4, "QRLabel6", QStringLiteral("Página:"), 624, 8, 45, 17);
    QRSysData2 = QRBand4->add<TQRSysData>(QStringLiteral("QRSysData2"), 672, 8, 46, 17);
    QRSysData2->setData(TQRSysData::Data::PageNumber);
    QRSysData2->setAlignment(Qt::AlignRight);
    QRSysData2->setAlignToBand(true);

    connect(QuickRep, &TQuickRep::beforePrint, this, &TF_Relatorio_Default5::QuickRepBeforePrint);
    connect(QRBand2, &TQRBand::beforePrint, this, &TF_Relatorio_Default5::QRBand2BeforePrint);
}

void TF_Relatorio_Default5::QuickRepBeforePrint(TQuickRep*, bool*) {
    CarregaLogotipo(QRImage1);
}

// If QRImage1 was disabled when the report's signal fired, its tag is still 0, and an element
// enabled since then gets its logo here.
void TF_Relatorio_Default5::QRBand2BeforePrint(TQRBand*, bool*) {
    CarregaLogotipo(QRImage1);
}
