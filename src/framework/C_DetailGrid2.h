#pragma once

#include "vcl/TForm.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <tuple>

class QKeySequence;

namespace talvo::db {
class TQuery;
}
namespace talvo::lang {
class TsiLang;
}
namespace talvo::vcl {
class TBevel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TToolBar;
} // namespace talvo::vcl

// The saved state of one component while a detail window is in view mode.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    bool OnShow = false; // entry 0: the window had its show handler
};

// View mode of a detail window: every speed button but the exit button, every menu item but the exit
// item and every data grid are made unusable, and the window's show handler is taken away, until the
// saved states are given back. Entry 0 holds the show handler, entries 1..512 components; components
// beyond that capacity are left as they are, so the store never overflows.
class TViewModeStore {
public:
    static constexpr int Capacity = 512;

    std::array<TSavedObject, Capacity + 1> SavedObjects;
    int SavedObjectsCount = 0;

    void enter(talvo::vcl::TForm* form, const QObject* exitButton, const QObject* exitItem);
    // Gives every saved component and the show handler back, then forgets them.
    void undo(talvo::vcl::TForm* form);
    // Puts the show handler back if view mode had taken it away.
    void restoreShowHandler(talvo::vcl::TForm* form);
    bool showHandlerRemoved() const { return m_showRemoved; }

    // The class name without namespace, as the saved entries record it.
    static QString className(const QObject* object);

private:
    bool m_showRemoved = false;
};

// Hands the pending input of the focused data-aware edit to its field and runs the edit's exit handler
// once while it is taken away. `always` also removes the focus when another control has it.
void HandOverFocusedField(talvo::vcl::TForm* form, bool always);

// The language component of a detail window: the captions of the new and exit menu items (with
// `botoes` also of their tool bar buttons) and of the child-row menu, and the questions "IDS_0" and
// "IDS_1", in Portuguese, Spanish and English.
talvo::lang::TsiLang* CriaIdiomaDetalhe(talvo::vcl::TForm* form, const QString& name, bool botoes);
// The pop-up menus of a detail window, in this order for std::tie into its members: "PopupMenu1" for the
// window ("Novo1" on Insert, "Grava1" on Ctrl+S, the separator "N1", "Sair1" on Escape) and "PopupMenu2"
// for its child rows ("Adiciona1" on Insert, "Modifica1" on `modifica`, "Exclui1" on Ctrl+Delete).
std::tuple<talvo::vcl::TPopupMenu*, talvo::vcl::TMenuItem*, talvo::vcl::TMenuItem*, talvo::vcl::TMenuItem*,
           talvo::vcl::TMenuItem*, talvo::vcl::TPopupMenu*, talvo::vcl::TMenuItem*, talvo::vcl::TMenuItem*,
           talvo::vcl::TMenuItem*>
CriaMenusDetalhe(QObject* form, const QKeySequence& modifica);
// Links the component to the library's language dispatcher, once the data module exists.
void LigaIdiomaDetalhe(talvo::lang::TsiLang* idioma);

// Writes the cached change of a detail window's query inside a transaction of its database (joining
// one that is open): deletes the current record (`exclusao`) or posts it, applies the cached updates,
// runs onCommit with `exclusao` and commits. On failure the transaction is rolled back, onFailure puts
// the query right and the failure passes on; on success the cache is cleared.
void AplicaEmTransacao(talvo::db::TQuery* query, bool exclusao, const std::function<void(bool)>& onCommit,
                       const std::function<void()>& onFailure);

// Acts on the answer to the close question: Yes saves (a failing save is shown and the window stays
// open), No discards the changes, anything else keeps the window open.
void RespondeFechamento(talvo::vcl::TForm* form, talvo::vcl::TModalResult answer,
                        talvo::vcl::TCloseAction& action, const std::function<void()>& grava,
                        const std::function<void()>& cancela);

// Base of the modal windows that edit one record of their caller's query inside a transaction.
class TF_DetailGrid2 : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget* owner = nullptr);

    void NovoRegistro(talvo::db::TQuery* MTable);
    void AlteraRegistro(talvo::db::TQuery* MTable);
    void ExcluiRegistro(talvo::db::TQuery* MTable);
    void ConsultaRegistro(talvo::db::TQuery* MTable);

    virtual void Novo();
    virtual void Grava();
    void Altera();
    void Cancela();
    void ExecutaOnExit();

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
    // Switches the menu captions with the library's language; the questions stay in Portuguese.
    talvo::lang::TsiLang* siLang_F_DetailGrid2;

    // The view-mode store (for tests and descendants that inspect it).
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
    void lePermissoes();
    // "&Novo" and its menu item (Insert) follow the insert right read last.
    void habilitaNovo();
    void cancelaEdicao();

    QString LogTalvo;
    QWidget* CurrentComponent = nullptr;
    TViewModeStore m_viewMode;
    bool SaveObjectsNow = false;
};

// Enter moves to the next control; in a data grid to the next column (wrapping), in a memo nothing.
void DetailFormKeyPress(talvo::vcl::TForm* form, QChar& key);
// Puts the query back out of edit or insert state after a modal edit.
void CancelaEstadoEdicao(talvo::db::TQuery* query);
