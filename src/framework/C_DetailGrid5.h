#pragma once

#include "C_DetailGrid2.h"

#include "vcl/TForm.h"

#include <functional>

namespace talvo::db {
class TQuery;
}
namespace talvo::vcl {
class TColumn;
}
namespace talvo::lang {
class TsiLang;
}

// The later detail window: same contract as TF_DetailGrid2, with the questions in the active language,
// a delete that can skip its question, the focused-field hand-over for any control and ordering by a
// click on a grid title.
class TF_DetailGrid5 : public TDetailGridForm {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* owner = nullptr);

    void NovoRegistro(talvo::db::TQuery* MTable);
    // Deletes the current record; asks "IDS_0" when Pergunta is set, else takes Retorno as the answer.
    void ExcluiRegistro(talvo::db::TQuery* MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(talvo::db::TQuery* MTable);

    void Novo();
    void Grava();
    void ExecutaOnExit();
    // Orders the grid column's query by the column's field, always ascending.
    void CliqueTitulo(talvo::vcl::TColumn* column);
    static void OrdenaPorTitulo(talvo::db::TQuery* query, const QString& fieldName);

    talvo::vcl::TPanel* Template_Separator1;
    talvo::vcl::TPanel* Template_Separator2;
    // Captions of the new and exit actions and of the child-row menu, and the questions "IDS_0" (delete)
    // and "IDS_1" (save on close), in Portuguese, Spanish and English. Linked to the library's language
    // dispatcher siLangDispatcher_Main.
    talvo::lang::TsiLang* siLang_F_DetailGrid5;

public Q_SLOTS:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose(talvo::vcl::TCloseAction& action);
    virtual void B_NovoClick();
    virtual void B_GravaClick();

private:
    void buildControls();
    // Links the language component to the library's dispatcher (once the data module exists).
    void ligaIdioma();
};
