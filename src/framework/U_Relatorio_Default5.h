#pragma once

#include "U_Relatorio_Default.h"

#include <QObject>

// Later template of the library's plain reports: the page of TF_Relatorio_Default with its own placing
// of the header and footer, a footer line, the title "Visualização", and pages printed also for an empty
// data set. The report is the component QuickRep.
class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject* owner = nullptr);

    talvo::report::TQuickRep& report() { return *QuickRep; }
    // Shows the modal print preview.
    void Preview() { QuickRep->preview(); }

    talvo::report::TQuickRep* QuickRep;
    talvo::report::TQRBand* QRBand2;
    talvo::report::TQRImage* QRImage1;
    talvo::report::TQRLabel* QRLabel1;
    talvo::report::TQRShape* QRShape2;
    talvo::report::TQRBand* QRBand4;
    talvo::report::TQRShape* ShapeRodape;
    talvo::report::TQRLabel* QRLabel4;
    talvo::report::TQRLabel* QRLabel5;
    talvo::report::TQRSysData* QRSysData1;
    talvo::report::TQRLabel* QRLabel6;
    talvo::report::TQRSysData* QRSysData2;

public slots:
    void QuickRepBeforePrint(talvo::report::TQuickRep* sender, bool* printReport);
    void QRBand2BeforePrint(talvo::report::TQRBand* sender, bool* printBand);
};
