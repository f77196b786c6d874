#pragma once

#include "framework/C_Form5.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "report/TDBPipeline.h"
#include "report/TQRDBText.h"
#include "report/TQRLabel.h"
#include "report/TQuickRep.h"

namespace talvo::vcl {
class TPanel;
class TcxGrid;
class TcxGridDBTableView;
class TcxGridDBColumn;
} // namespace talvo::vcl

// Lists the accounting posting inconsistencies the database has just recorded and prints them. The error
// window opens it for an error marked "CTB_ONLINE":
//
//     auto* janela = TForm::Create<TF_ProcessarContabilizacaoInconsistencia>(Application()->Handle());
//     janela->Q_Inconsistencia->Close();
//     janela->Q_Inconsistencia->Open();
//     if (!janela->Q_Inconsistencia->IsEmpty()) janela->ShowModal();
//     janela->deleteLater();
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);

    // Name of the session's company and the period, printed in the report header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    talvo::vcl::TPanel* ToolButton1;
    talvo::vcl::TSpeedButton* B_Imprime;
    talvo::vcl::TcxGrid* cxGrid1;
    talvo::vcl::TcxGridDBTableView* cxGrid1DBTableView1;
    talvo::vcl::TcxGridDBColumn* cxGrid1DBTableView1CODIGO_EMPRESA;
    talvo::db::TQuery* Q_Inconsistencia;
    talvo::db::TDataSource* DS_Inconsistencia;
    talvo::report::TDBPipeline* Q_Relatorio;
    talvo::report::TQuickRep* Relatorio;
    talvo::report::TQRLabel* pplbEmpresa;
    talvo::report::TQRLabel* pplbPeriodo;

public Q_SLOTS:
    void FormCreate() override;
    void FormShow() override;
    virtual void B_ImprimeClick();
    virtual void RelatorioBeforePrint(talvo::report::TQuickRep* sender, bool* printReport);

private:
    void criaGrade();
    void criaRelatorio();
};
