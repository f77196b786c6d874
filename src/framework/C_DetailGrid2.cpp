#include "C_DetailGrid2.h"

#include "ui_C_DetailGrid2.h"

#include "C_EntryGrid2.h"

#include "data/U_Datamodule_Library.h"
#include "data/U_Rotinas.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/Transacao.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "vcl/Control.h"
#include "vcl/DataBinding.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TCustomEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TToolBar.h"

#include <QApplication>
#include <QMetaMethod>

using namespace talvo;
using namespace talvo::vcl;
using talvo::lang::TsiLang;

namespace {

int showSignal(TForm* form) {
    return form->metaObject()->indexOfSignal("OnShow()");
}

int showSlot(TForm* form) {
    return form->metaObject()->indexOfMethod("FormShow()");
}

} // namespace

// --- view mode

QString TViewModeStore::className(const QObject* object) {
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? name : name.mid(colon + 2);
}

void TViewModeStore::enter(TForm* form, const QObject* exitButton, const QObject* exitItem) {
    SavedObjects[0] = TSavedObject{};
    SavedObjects[0].OnShow = QMetaObject::disconnect(form, showSignal(form), form, showSlot(form));
    m_showRemoved = true;
    SavedObjectsCount = 1;

    for (QObject* component : form->Components()) {
        if (SavedObjectsCount > Capacity) break;
        const QString cls = className(component);
        TSavedObject entry;
        entry.SavedObject = component;
        entry.SavedClass = cls;
        if (cls == QLatin1String("TSpeedButton") && component != exitButton) {
            auto* button = static_cast<QWidget*>(component);
            entry.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else if (cls == QLatin1String("TMenuItem") && component != exitItem) {
            auto* item = static_cast<QAction*>(component);
            entry.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else if (cls == QLatin1String("TDBGrid")) {
            auto* grid = static_cast<TDBGrid*>(component);
            entry.ReadOnly = grid->ReadOnly();
            grid->setReadOnly(true);
        } else {
            continue;
        }
        SavedObjects[SavedObjectsCount++] = entry;
    }
}

void TViewModeStore::undo(TForm* form) {
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject& entry = SavedObjects[i];
        if (i == 0) {
            restoreShowHandler(form);
            continue;
        }
        QObject* component = entry.SavedObject;
        if (!component) continue;
        if (entry.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<QWidget*>(component)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == QLatin1String("TMenuItem"))
            static_cast<QAction*>(component)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == QLatin1String("TDBGrid"))
            static_cast<TDBGrid*>(component)->setReadOnly(entry.ReadOnly);
    }
    SavedObjectsCount = 0;
}

void TViewModeStore::restoreShowHandler(TForm* form) {
    if (!m_showRemoved) return;
    if (SavedObjects[0].OnShow)
        QMetaObject::connect(form, showSignal(form), form, showSlot(form), Qt::DirectConnection);
    m_showRemoved = false;
}

// --- shared helpers

void HandOverFocusedField(TForm* form, bool always) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != form) focused = nullptr;
    QWidget* control = focused ? controlOf(focused) : nullptr;
    auto* edit = qobject_cast<TCustomEdit*>(control);
    const bool dataAware = edit && dynamic_cast<IDataAware*>(edit);
    if (!dataAware && !always) return;
    if (!dataAware) {
        if (focused) focused->clearFocus();
        if (control && control->isEnabled() && control->isVisible()) control->setFocus();
        return;
    }

    // Take the exit handler that the window bound by name away while the focus leaves.
    const int exitSignal = edit->metaObject()->indexOfSignal("Exit()");
    const QByteArray handlerName = edit->objectName().toLatin1() + "Exit()";
    const int handler = form->metaObject()->indexOfMethod(handlerName.constData());
    const bool taken = handler >= 0 && QMetaObject::disconnect(edit, exitSignal, form, handler);
    auto giveBack = [&] {
        if (taken) QMetaObject::connect(edit, exitSignal, form, handler, Qt::DirectConnection);
        if (edit->isEnabled() && edit->isVisible()) edit->SetFocus();
    };
    try {
        focused->clearFocus();
        if (taken) form->metaObject()->method(handler).invoke(form, Qt::DirectConnection);
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

void DetailFormKeyPress(TForm* form, QChar& key) {
    if (key != QLatin1Char('\r')) return;
    QWidget* focused = QApplication::focusWidget();
    QWidget* control = focused ? controlOf(focused) : nullptr;
    for (QWidget* w = focused; w && w != form; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<TDBGrid*>(w)) {
            // The grid keeps the key as well.
            const int count = grid->Columns()->Count();
            if (count > 0)
                grid->setSelectedIndex(grid->SelectedIndex() + 1 < count ? grid->SelectedIndex() + 1 : 0);
            return;
        }
    }
    if (auto* edit = qobject_cast<TCustomEdit*>(control); edit && edit->multiLine()) return;
    key = QChar();
    form->SelectNext(true);
}

void CancelaEstadoEdicao(db::TQuery* query) {
    if (query && (query->State() == db::dsEdit || query->State() == db::dsInsert)) query->Cancel();
}

// --- TF_DetailGrid2

TsiLang* CriaIdiomaDetalhe(TForm* form, const QString& name, bool botoes) {
    auto* l = new TsiLang(form, name);
    const QStringList novo{QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")};
    const QStringList sair{QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")};
    l->setCaptions(QStringLiteral("Novo1"), novo);
    l->setCaptions(QStringLiteral("Sair1"), sair);
    if (botoes) {
        l->setCaptions(QStringLiteral("B_Novo"), novo);
        l->setCaptions(QStringLiteral("B_Sair"), sair);
    }
    l->setCaptions(QStringLiteral("Adiciona1"),
                   {QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds")});
    l->setCaptions(QStringLiteral("Exclui1"),
                   {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
    l->setStrings(QStringLiteral("IDS_0"),
                  {QStringLiteral("Deseja excluir registro?"), QStringLiteral("Desea borrar el registro?"),
                   QStringLiteral("Do you delete record?")});
    l->setStrings(QStringLiteral("IDS_1"),
                  {QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                   QStringLiteral("Desea gravar el registro?"), QStringLiteral("Do you save record?")});
    return l;
}

std::tuple<TPopupMenu*, TMenuItem*, TMenuItem*, TMenuItem*, TMenuItem*, TPopupMenu*, TMenuItem*, TMenuItem*,
           TMenuItem*>
CriaMenusDetalhe(QObject* form, const QKeySequence& modifica) {
    auto* janela = new TPopupMenu(form, QStringLiteral("PopupMenu1"));
    TMenuItem* novo =
        janela->AddItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    TMenuItem* grava = janela->AddItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                                       QKeySequence(Qt::CTRL | Qt::Key_S));
    TMenuItem* separador = janela->AddItem(QStringLiteral("N1"), QStringLiteral("-"));
    TMenuItem* sair =
        janela->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    auto* filhos = new TPopupMenu(form, QStringLiteral("PopupMenu2"));
    TMenuItem* adiciona = filhos->AddItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                          QKeySequence(Qt::Key_Insert));
    TMenuItem* modificaItem =
        filhos->AddItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), modifica);
    TMenuItem* exclui = filhos->AddItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    return {janela, novo, grava, separador, sair, filhos, adiciona, modificaItem, exclui};
}

void LigaIdiomaDetalhe(TsiLang* idioma) {
    if (!idioma->LangDispatcher() && DataModule_Library)
        idioma->setLangDispatcher(DataModule_Library->siLangDispatcher_Main);
}

void AplicaEmTransacao(db::TQuery* query, bool exclusao, const std::function<void(bool)>& onCommit,
                       const std::function<void()>& onFailure) {
    try {
        // The transaction ends (rolled back on failure) before onFailure puts the query right.
        db::Transacao transacao(*query->Database());
        if (exclusao)
            query->Delete();
        else if (query->State() == db::dsEdit || query->State() == db::dsInsert)
            query->Post();
        query->ApplyUpdates();
        onCommit(exclusao);
        transacao.commit();
    } catch (...) {
        onFailure();
        throw;
    }
    query->CommitUpdates();
}

void RespondeFechamento(TForm* form, TModalResult answer, TCloseAction& action,
                        const std::function<void()>& grava, const std::function<void()>& cancela) {
    if (answer == mrYes) {
        try {
            grava();
        } catch (...) {
            Application()->HandleException(form, std::current_exception());
            action = TCloseAction::caNone;
        }
    } else if (answer == mrNo) {
        cancela();
    } else {
        action = TCloseAction::caNone;
    }
}

TF_DetailGrid2::TF_DetailGrid2(QWidget* owner) : TForm(owner) {
    buildControls();
    siLang_F_DetailGrid2 = CriaIdiomaDetalhe(this, QStringLiteral("siLang_F_DetailGrid2"), false);
}

void TF_DetailGrid2::buildControls() {
    Ui::TF_DetailGrid2 ui;
    ui.setupUi(this);
    setBorderStyle(TBorderStyle::bsSizeable);
    setBorderIcons(true, true, false);
    setPosition(TPosition::poScreenCenter);
    Panel_ToolBar = ui.Panel_ToolBar;
    Bevel_Panel = ui.Bevel_Panel;
    Panel_TopToolBar = ui.Panel_TopToolBar;
    ToolBar1 = ui.ToolBar1;
    B_Novo = ui.B_Novo;
    B_Grava = ui.B_Grava;
    B_Sair = ui.B_Sair;

    std::tie(PopupMenu1, Novo1, Grava1, N1, Sair1, PopupMenu2, Adiciona1, Modifica1, Exclui1) =
        CriaMenusDetalhe(this, QKeySequence(Qt::ALT | Qt::Key_Return));
    setPopupMenu(PopupMenu1);
}

void TF_DetailGrid2::lePermissoes() {
    const TPermissoes p = TPermissoes::Le(this);
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

void TF_DetailGrid2::habilitaNovo() {
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

void TF_DetailGrid2::cancelaEdicao() {
    CancelaEstadoEdicao(MainTable);
}

void TF_DetailGrid2::NovoRegistro(db::TQuery* MTable) {
    lePermissoes();
    m_viewMode.undo(this);
    habilitaNovo();
    MainTable = MTable;
    SaveObjectsNow = false;
    Novo();
    ShowModal();
    cancelaEdicao();
}

void TF_DetailGrid2::AlteraRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    lePermissoes();
    m_viewMode.restoreShowHandler(this);
    habilitaNovo();
    SaveObjectsNow = NO_Update;
    Altera();
    ShowModal();
    cancelaEdicao();
}

void TF_DetailGrid2::ExcluiRegistro(db::TQuery* MTable) {
    if (MessageDlg(QStringLiteral("Deseja excluir registro?"), TMsgDlgType::mtConfirmation,
                   {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    MainTable = MTable;
    AplicaEmTransacao(MainTable, true, OnCommit, [this] { Cancela(); });
}

void TF_DetailGrid2::ConsultaRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    for (QObject* o : std::initializer_list<QObject*>{B_Grava, B_Novo})
        static_cast<QWidget*>(o)->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    try {
        ShowModal();
    } catch (...) {
        B_Grava->setEnabled(true);
        B_Novo->setEnabled(true);
        Grava1->setEnabled(true);
        Novo1->setEnabled(true);
        throw;
    }
    B_Grava->setEnabled(true);
    B_Novo->setEnabled(true);
    Grava1->setEnabled(true);
    Novo1->setEnabled(true);
}

void TF_DetailGrid2::Novo() {
    MainTable->Insert();
}

void TF_DetailGrid2::Altera() {
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
}

void TF_DetailGrid2::Cancela() {
    CancelaEstadoEdicao(MainTable);
    MainTable->CancelUpdates();
}

void TF_DetailGrid2::Grava() {
    ExecutaOnExit();
    AplicaEmTransacao(MainTable, false, OnCommit, [this] { Altera(); });
}

void TF_DetailGrid2::ExecutaOnExit() {
    HandOverFocusedField(this, false);
}

void TF_DetailGrid2::FormCreate() {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    m_viewMode.SavedObjectsCount = 0;
    LigaIdiomaDetalhe(siLang_F_DetailGrid2);
}

void TF_DetailGrid2::FormShow() {
    if (!FirstTabField) return;
    try {
        if (FirstTabField->isEnabled() && FirstTabField->isVisible()) FirstTabField->setFocus();
    } catch (...) {
        // Focusing the first field is a convenience; the window works without it.
    }
}

void TF_DetailGrid2::FormActivate() {
    if (!SaveObjectsNow) return;
    if (!isVisible()) Show();
    m_viewMode.enter(this, B_Sair, Sair1);
    SaveObjectsNow = false;
}

void TF_DetailGrid2::FormClose(TCloseAction& action) {
    if (!MainTable || NO_Update || !MainTable->CachedUpdates()) return;
    if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
    const TModalResult answer =
        MessageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"), TMsgDlgType::mtConfirmation,
                   {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
    RespondeFechamento(
        this, answer, action, [this] { Grava(); }, [this] { Cancela(); });
}

void TF_DetailGrid2::FormKeyPress(QChar& key) {
    DetailFormKeyPress(this, key);
}

void TF_DetailGrid2::B_NovoClick() {
    if (NO_Insert) return;
    Grava();
    Novo();
    emit OnShow();
}

void TF_DetailGrid2::B_GravaClick() {
    Grava();
    Close();
}

void TF_DetailGrid2::B_SairClick() {
    Close();
}

void TF_DetailGrid2::Novo1Click() {
    emit B_Novo->Click();
}

void TF_DetailGrid2::Grava1Click() {
    emit B_Grava->Click();
}

void TF_DetailGrid2::Sair1Click() {
    emit B_Sair->Click();
}
