#pragma once

#include "framework/C_DetailGrid2.h"

#include "core/Variant.h"

namespace talvo::db {
class TField;
}
namespace talvo::vcl {
class TDBEdit;
class TDBText;
} // namespace talvo::vcl

// One fixed commission criterion of a type: sales region, product line, price table, product and
// customer, each typed as a code or picked with its search, and the rate. The controls write into the
// current row of the detail window's fixed criteria; the detail window checks the row before it is posted.
class TF_Tipo_Comissao_Detalhe_Fixa : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Tipo_Comissao_Detalhe_Fixa(QWidget* owner = nullptr);

    talvo::vcl::TDBEdit* DBEdit1;
    talvo::vcl::TDBEdit* DBEdit2;
    talvo::vcl::TDBEdit* DBEdtCodTabelaPreco;
    talvo::vcl::TDBEdit* DBEdit3;
    talvo::vcl::TDBEdit* DBEdit4;
    talvo::vcl::TDBEdit* DBEdit5;
    talvo::vcl::TSpeedButton* b_regiao;
    talvo::vcl::TSpeedButton* b_linha;
    talvo::vcl::TSpeedButton* b_tbpreco;
    talvo::vcl::TSpeedButton* b_produto;
    talvo::vcl::TSpeedButton* b_cliente;

public Q_SLOTS:
    void FormShow() override;
    virtual void DBEdit1Exit();
    virtual void DBEdit2Exit();
    virtual void DBEdtCodTabelaPrecoExit();
    virtual void DBEdit3Exit();
    virtual void DBEdit4Exit();
    virtual void DBEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit2KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdtCodTabelaPrecoKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit3KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit4KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void b_regiaoClick();
    virtual void b_linhaClick();
    virtual void b_tbprecoClick();
    virtual void b_produtoClick();
    virtual void b_clienteClick();

private:
    bool editando() const;
    talvo::db::TField* campo(const QString& nome) const;
    void descreve(const QString& tabela, const QString& retorno, const QString& chave,
                  const QString& condicao, const talvo::Variant& valor, const QString& campoDescricao);
    void pesquisa(talvo::vcl::TDBEdit* edit, const QString& sql, int resultado, const QString& campoCodigo,
                  bool comoNumero, void (TF_Tipo_Comissao_Detalhe_Fixa::*saida)());
};
