#pragma once

#include "vcl/TForm.h"

#include <functional>

class TAdrockDateTimeEdit;
namespace talvo::db {
class TDataSource;
class TQuery;
} // namespace talvo::db
namespace talvo::dotmatrix {
class TRDprint;
}
namespace talvo::vcl {
class TButton;
class TCheckBox;
class TDBGrid;
class TDBLookupComboBox;
class TLabel;
class TPanel;
} // namespace talvo::vcl

// The host's freight waybill window: the list of waybills of a company, status and emission period, the
// user's multi-row selection and the dot-matrix component the print entry points of the plug-in print
// through. The plug-in reads and drives exactly the published members below, by name.
class TF_Fretes_CTRC : public talvo::vcl::TForm {
    Q_OBJECT
public:
    // `database` is the host's database name; `print` runs a print entry point ("Dorvalha" or "Quelmar").
    TF_Fretes_CTRC(QWidget* owner, const QString& database, std::function<void(const QString&)> print);
    ~TF_Fretes_CTRC() override;

    talvo::db::TQuery* Q_Fretes;
    talvo::db::TDataSource* DS_Fretes;
    talvo::vcl::TDBGrid* DBGrid1;
    talvo::dotmatrix::TRDprint* RDprint1;
    talvo::db::TQuery* Q_PropriedadeRural;
    talvo::vcl::TCheckBox* cbPendentes;
    talvo::vcl::TCheckBox* cbImpressos;
    talvo::vcl::TCheckBox* cbCancelados;
    talvo::vcl::TDBLookupComboBox* DBLookupComboBox1;
    talvo::db::TQuery* Q_Empresas;
    talvo::db::TDataSource* DS_Empresas;
    TAdrockDateTimeEdit* AdrockDateTimeEdit1;
    TAdrockDateTimeEdit* AdrockDateTimeEdit2;
    talvo::vcl::TButton* B_Atualizar;
    talvo::vcl::TButton* B_ImprimirDorvalha;
    talvo::vcl::TButton* B_ImprimirQuelmar;
    talvo::vcl::TLabel* L_Selecionados;

    // The list reload: status, company and period from the controls into Q_Fretes, then open it.
    void AtualizaLista();
    // The company chosen in the company filter.
    double EmpresaSelecionada() const;

public slots:
    virtual void B_AtualizarClick();
    virtual void B_ImprimirDorvalhaClick();
    virtual void B_ImprimirQuelmarClick();

private:
    void montaFiltros(QWidget* painel);
    void periodoInicial();
    void mostraSelecao();

    std::function<void(const QString&)> m_print;
};
