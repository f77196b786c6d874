/*
 * Builds the base page of the plain reports and fetches the company logo only when printing
 * starts. The constructor lays out header and footer at fixed coordinates, gives the logo element
 * a drawn placeholder and connects beforePrint to a slot. That slot calls CarregaLogotipo, which
 * replaces the placeholder and works on any image element whose tag is still 0.
 */
#include "U_Relatorio_Default.h"

#include "ReportLabel.h"

#include "data/U_Rotinas.h"

#include <QPainter>

#include <memory>

using namespace talvo::report;

namespace {

// The picture a report shows where the company logo goes until the logo is loaded.
QImage logotipoPadrao() {
    // The size matches QRImage1 as the constructor lays it out.
    QImage image(146, 47, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(160, 160, 160));
    // QPainter's outline reaches one pixel beyond the given width and height, so without the minus
    // 1 the right and bottom edges would fall outside the image.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("TALVO"));
    return image;
}

} // namespace

void CarregaLogotipo(TQRImage* imagem) {
    // A disabled element is skipped without being tagged, so a later call can still load its logo
    // once it is enabled.
    if (!imagem || !imagem->enabled() || imagem->tag() != 0) return;
    imagem->setTag(1); // tried once, whatever happens next
    try {
        // The returned image is owned here and freed at the end of the try block. A null result
        // becomes an empty QImage.
        const std::unique_ptr<QImage> logo(GetLogotipoEmpresa());
        imagem->setPicture(logo ? *logo : QImage());
    } catch (const std::exception&) {
        imagem->setPicture(QImage());
    }
}

TF_Relatorio_Default::TF_Relatorio_Default(QObject* owner)
    : TQuickRep(owner, QStringLiteral("F_Relatorio_Default")) {
    page().setMargins(10, 10, 10, 10);
    setPrintIfEmpty(false);
    setFont(QFont(QStringLiteral("Arial"), 10));

    QRBand2 = new TQRBand(this, BandType::PageHeader, QStringLiteral("QRBand2"), 56);
    QRImage1 = QRBand2->add<TQRImage>(QStringLiteral("QRImage1"), 2, 2, 146, 47);
    QRImage1->setStretch(true);
    QRImage1->setPicture(logotipoPadrao());
    // 565 + 153 ends at 718, the same right edge as the page number's 688 + 30.
    QRLabel1 = addReportLabel(QRBand2, "QRLabel1", QStringLiteral("Título do Relatório"), 565, 20, 153, 24);
    QRLabel1->setAlignment(Qt::AlignRight);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setAutoSize(true);
    QRLabel1->setFont(QFont(QStringLiteral("Tahoma"), 14));
    QRShape1 = QRBand2->add<TQRShape>(QStringLiteral("QRShape1"), -3, 49, 746, 5);

    QRBand4 = new TQRBand(this, BandType::PageFooter, QStringLiteral("QRBand4"), 34);
    QRShape2 = QRBand4->add<TQRShape>(QStringLiteral("QRShape2"), -5, -1, 746, 5);
    QRLabel4 =
        addReportLabel(QRBand4, "QRLabel4", QStringLiteral("TALVO - Sistemas Corporativos"), 2, 4, 185, 17);
    QRLabel5 = addReportLabel(QRBand4, "QRLabel5", QStringLiteral("Emissão:"), 425, 4, 56, 17);
    QRSysData1 = QRBand4->add<TQRSysData>(QStringLiteral("QRSysData1"), 484, 4, 120, 17);
    QRSysData1->setData(TQRSysData::Data::DateTime);
    QRLabel6 = addReportLabel(QRBand4, "QRLabel6", QStringLiteral("Página:"), 632, 4, 45, 17);
    QRSysData2 = QRBand4->add<TQRSysData>(QStringLiteral("QRSysData2"), 688, 4, 30, 17);
    QRSysData2->setData(TQRSysData::Data::PageNumber);
    QRSysData2->setAlignment(Qt::AlignRight);
    QRSysData2->setAlignToBand(true);

    connect(this, &TQuickRep::beforePrint, this, &TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint);
}

// Both signal arguments are ignored, so the print flag stays as it was received.
void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TQuickRep*, bool*) {
    CarregaLogotipo(QRImage1);
}
