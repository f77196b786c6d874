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
class TF_DetailGrid5 : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* owner = nullptr);

    void NovoRegistro(talvo::db::TQuery* MTable);
    void AlteraRegistro(talvo::db::TQuery* MTable);
    // Deletes the current record; asks "IDS_0" when Pergunta is set, else takes Retorno as the answer.
    void ExcluiRegistro(talvo::db::TQuery* MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(talvo::db::TQuery* MTable);

    void Novo();
    void Grava();
    void Altera();
    void Cancela();
    void ExecutaOnExit();
    // Orders the grid column's query by the column's field, always ascending.
    void CliqueTitulo(talvo::vcl::TColumn* column);
    static void OrdenaPorTitulo(talvo::db::TQuery* query, const QString& fieldName);

    talvo::db::TQuery* MainTable = nullptr;
    talvo::vcl::TModalResult ButtonResult = talvo::vcl::mrNone;
    QWidget* FirstTabField = nullptr;
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    talvo::vcl::TPanel* Panel_ToolBar;
    talvo::vcl::TBevel* Bevel_Panel;
    talvo::vcl::TPanel* Panel_TopToolBar;
    talvo::vcl::TToolBar* ToolBar1;
    talvo::vcl::TPanel* Template_Separator1;
    talvo::vcl::TSpeedButton* B_Novo;
    talvo::vcl::TSpeedButton* B_Grava;
    talvo::vcl::TPanel* Template_Separator2;
    talvo::vcl::TSpeedButton* B_Sair;
    talvo::vcl::TPopupMenu* PopupMenu1;
    talvo::vcl::TMenuItem* Novo1;
    talvo::vcl::TMenuItem* Grava1;
    talvo::vcl::TMenuItem* N1;
    talvo::vcl::TMenuItem* Sair1;
    talvo::vcl::TPopupMenu* PopupMenu2;
    talvo::vcl::TMenuItem* Adiciona1;
    talvo::vcl::TMenuItem* Modifica1;
    talvo::vcl::TMenuItem* Exclui1;
    // Captions of the new and exit actions and of the child-row menu, and the questions "IDS_0" (delete)
    // and "IDS_1" (save on close), in Portuguese, Spanish and English. Linked to the library's language
    // dispatcher siLangDispatcher_Main.
    talvo::lang::TsiLang* siLang_F_DetailGrid5;

    const TViewModeStore& viewMode() const { return m_viewMode; }

public Q_SLOTS:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose(talvo::vcl::TCloseAction& action);
    virtual void FormKeyPress(QChar& key);
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();

private:
    void buildControls();
    // Links the language component to the library's dispatcher (once the data module exists).
    void ligaIdioma();
    void lePermissoes();
    // "&Novo" and its menu item (Insert) follow the insert right read last.
    void habilitaNovo();

    QString LogTalvo;
    TViewModeStore m_viewMode;
    bool SaveObjectsNow = false;
};
