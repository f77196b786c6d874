#pragma once

#include "framework/DetailGridForm.h"
#include "framework/DetailWindowRoutines.h"

namespace talvo::db {
class TQuery;
}
namespace talvo::lang {
class TsiLang;
}

// Base of the modal windows that edit one record of their caller's query inside a transaction.
class TF_DetailGrid2 : public TDetailGridForm {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget* owner = nullptr);

    void NovoRegistro(talvo::db::TQuery* MTable);
    void ExcluiRegistro(talvo::db::TQuery* MTable);
    void ConsultaRegistro(talvo::db::TQuery* MTable);

    virtual void Novo();
    virtual void Grava();
    void ExecutaOnExit();

    // Switches the menu captions with the library's language; the questions stay in Portuguese.
    talvo::lang::TsiLang* siLang_F_DetailGrid2;

public Q_SLOTS:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose(talvo::vcl::TCloseAction& action);
    virtual void B_NovoClick();
    virtual void B_GravaClick();

private:
    void buildControls();
    void cancelaEdicao();

    QWidget* CurrentComponent = nullptr;
};
