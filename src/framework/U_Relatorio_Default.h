#pragma once

#include "report/TQRBand.h"
#include "report/TQRImage.h"
#include "report/TQRLabel.h"
#include "report/TQRShape.h"
#include "report/TQRSysData.h"
#include "report/TQuickRep.h"

// Puts the session company's logo into a report's logo element, once per element: the element's tag
// marks that it was tried. No logo, or any failure reading it, leaves the element empty.
void CarregaLogotipo(talvo::report::TQRImage* imagem);

// Template of the library's plain reports: A4 portrait with 10 mm margins, a page header with the company
// logo and the title, a page footer with the product line, the issue date and time and the page number.
// Nothing prints for an empty data set.
class TF_Relatorio_Default : public talvo::report::TQuickRep {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject* owner = nullptr);

    talvo::report::TQuickRep& report() { return *this; }
    // Shows the modal print preview.
    void Preview() { preview(); }

    talvo::report::TQRBand* QRBand2;
    talvo::report::TQRImage* QRImage1;
    talvo::report::TQRLabel* QRLabel1;
    talvo::report::TQRShape* QRShape1;
    talvo::report::TQRBand* QRBand4;
    talvo::report::TQRShape* QRShape2;
    talvo::report::TQRLabel* QRLabel4;
    talvo::report::TQRLabel* QRLabel5;
    talvo::report::TQRSysData* QRSysData1;
    talvo::report::TQRLabel* QRLabel6;
    talvo::report::TQRSysData* QRSysData2;

public slots:
    void F_Relatorio_DefaultBeforePrint(talvo::report::TQuickRep* sender, bool* printReport);
};
