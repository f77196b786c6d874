#pragma once

#include "framework/ViewModeStore.h"

#include "vcl/TForm.h"

#include <QString>

#include <functional>

namespace talvo::db {
class TQuery;
}
namespace talvo::vcl {
class TBevel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TToolBar;
} // namespace talvo::vcl

// What both kinds of detail window (TF_DetailGrid2, TF_DetailGrid5) share: the caller's query and the
// rights read for it, the tool bar and menus of their stored layout, view mode, and the handlers that
// behave alike in both. Each window keeps what it does its own way.
class TDetailGridForm : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TDetailGridForm(QWidget* owner = nullptr);

    // Shows the caller's current record for editing; a user without the update right only looks at it.
    void AlteraRegistro(talvo::db::TQuery* MTable);
    void Altera();
    void Cancela();

    talvo::db::TQuery* MainTable = nullptr;
    talvo::vcl::TModalResult ButtonResult = talvo::vcl::mrNone;
    QWidget* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;

    talvo::vcl::TPanel* Panel_ToolBar;
    talvo::vcl::TBevel* Bevel_Panel;
    talvo::vcl::TPanel* Panel_TopToolBar;
    talvo::vcl::TToolBar* ToolBar1;
    talvo::vcl::TSpeedButton* B_Novo;
    talvo::vcl::TSpeedButton* B_Grava;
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

    // The view-mode store (for tests and descendants that inspect it).
    const TViewModeStore& viewMode() const { return m_viewMode; }

public Q_SLOTS:
    virtual void FormActivate();
    virtual void FormKeyPress(QChar& key);
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();

protected:
    // Takes the tool bar's buttons and the menus from the window's stored layout and makes the menus.
    template <class Ui> void takeControls(const Ui& ui, const QKeySequence& modifica);
    void lePermissoes();
    // "&Novo" and its menu item (Insert) follow the insert right read last.
    void habilitaNovo();

    QString LogTalvo;
    TViewModeStore m_viewMode;
    bool SaveObjectsNow = false;

private:
    void criaMenus(const QKeySequence& modifica);
};

template <class Ui> void TDetailGridForm::takeControls(const Ui& ui, const QKeySequence& modifica) {
    Panel_ToolBar = ui.Panel_ToolBar;
    Bevel_Panel = ui.Bevel_Panel;
    Panel_TopToolBar = ui.Panel_TopToolBar;
    ToolBar1 = ui.ToolBar1;
    B_Novo = ui.B_Novo;
    B_Grava = ui.B_Grava;
    B_Sair = ui.B_Sair;
    criaMenus(modifica);
}
