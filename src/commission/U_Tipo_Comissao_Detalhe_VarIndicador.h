#pragma once

#include "framework/C_DetailGrid5.h"

namespace talvo::db {
class TDataSource;
class TQuery;
} // namespace talvo::db
namespace talvo::vcl {
class TDBText;
class TLabel;
class TcxGrid;
class TcxGridDBTableView;
} // namespace talvo::vcl

// The premiums of one commercial indicator for a commission type: one row per performance band, whose
// rate and fixed-or-variable kind the user edits in the grid. The rows are those the server left for the
// indicator; the window adds and deletes none, and saves the pending changes of any row.
class TF_Tipo_Comissao_Detalhe_VarIndicador : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_Tipo_Comissao_Detalhe_VarIndicador(QWidget* owner = nullptr);

    talvo::vcl::TPanel* Panel1;
    talvo::vcl::TLabel* Label1;
    talvo::vcl::TDBText* txtIndicador;
    talvo::vcl::TLabel* lblSemFaixas;
    talvo::vcl::TcxGrid* grdIndicadores;
    talvo::vcl::TcxGridDBTableView* grdIndicadoresDBTableView1;
    // The two premium kinds, "F" Fixo and "V" Variável, as the server lists them.
    talvo::db::TQuery* qryTipos;
    talvo::db::TDataSource* dsrTipos;

public Q_SLOTS:
    void FormShow() override;
    void B_GravaClick() override;
    void Novo1Click() override;

private:
    void criaColunas();
    void ligaFontes();
};
