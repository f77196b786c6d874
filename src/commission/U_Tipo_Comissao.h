#pragma once

#include "framework/C_EntryGrid2.h"

namespace talvo::db {
class TDataSet;
class TDataSource;
class TUpdateSQL;
} // namespace talvo::db

class TF_Tipo_Comissao_Detalhe;

// The register of commission types: lists every type and opens the detail window to create, change,
// view or delete one. The window owns the type record's dataset; the detail window edits its current
// row in place, so the insert defaults, the validation before posting and the delete cascade live here.
class TF_Tipo_Comissao : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Tipo_Comissao(QWidget* owner = nullptr);

    talvo::vcl::TDBGrid* DBGrid1;
    talvo::db::TQuery* Q_Tipo_Comissao;
    talvo::db::TDataSource* DSQ_Tipo_Comissao;
    talvo::db::TUpdateSQL* UpdQ_Tipo_Comissao;
    TF_Tipo_Comissao_Detalhe* F_Tipo_Comissao_Detalhe = nullptr;

public Q_SLOTS:
    void FormCreate() override;
    void FormDestroy() override;
    virtual void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(talvo::vcl::TColumn* column);
    virtual void Q_Tipo_ComissaoAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void Q_Tipo_ComissaoAfterInsert(talvo::db::TDataSet* dataSet);
    virtual void Q_Tipo_ComissaoBeforePost(talvo::db::TDataSet* dataSet);
    virtual void Q_Tipo_ComissaoAfterPost(talvo::db::TDataSet* dataSet);
    virtual void Q_Tipo_ComissaoBeforeDelete(talvo::db::TDataSet* dataSet);

private:
    void criaConsulta();
};
