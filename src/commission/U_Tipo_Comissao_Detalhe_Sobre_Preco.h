#pragma once

#include "framework/C_DetailGrid2.h"

namespace talvo::vcl {
class TDBEdit;
}

// One over-price criterion of a type: the product line and payment condition, typed as codes or picked
// with their searches, and the premium. The controls write into the current row of the detail window's
// over-price criteria.
class TF_Tipo_Comissao_Detalhe_Sobre_Preco : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Tipo_Comissao_Detalhe_Sobre_Preco(QWidget* owner = nullptr);

    talvo::vcl::TDBEdit* DBEdit1;
    talvo::vcl::TDBEdit* DBEdit2;
    talvo::vcl::TDBEdit* DBEdit3;
    talvo::vcl::TSpeedButton* b_linha;
    talvo::vcl::TSpeedButton* b_condicao;

public Q_SLOTS:
    void FormShow() override;
    virtual void DBEdit1Exit();
    virtual void DBEdit2Exit();
    virtual void DBEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit2KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void b_linhaClick();
    virtual void b_condicaoClick();

private:
    bool editando() const;
    void descreve(const QString& tabela, const QString& chave, const QString& campoCodigo,
                  const QString& campoDescricao);
    void pesquisa(talvo::vcl::TDBEdit* edit, const QString& sql, const QString& campoCodigo,
                  void (TF_Tipo_Comissao_Detalhe_Sobre_Preco::*saida)());
};
