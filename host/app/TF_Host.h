#pragma once

#include "vcl/TForm.h"

#include <functional>

namespace talvo::vcl {
class TButton;
class TLabel;
} // namespace talvo::vcl

// The reference host's main window: the commands that call the plug-in's entry points. The host hands it
// what each command runs, so the window knows nothing of the host behind it.
class TF_Host : public talvo::vcl::TForm {
    Q_OBJECT
public:
    struct Commands {
        std::function<void(bool modal)> abreTiposComissao;
        std::function<void()> abreFretes;
        std::function<void()> sincroniza;
        // The main window was closed.
        std::function<void()> fecha;
    };

    // `shownDatabaseName` is the database as the window names it; `databasePath` becomes its hint.
    TF_Host(Commands commands, const QString& databasePath, const QString& shownDatabaseName);

    talvo::vcl::TButton* B_TipoComissao;
    talvo::vcl::TButton* B_TipoComissaoNaoModal;
    talvo::vcl::TButton* B_Fretes;
    talvo::vcl::TButton* B_Sincronizar;
    talvo::vcl::TLabel* L_Estado;

    void setPluginState(const QString& text);

public slots:
    virtual void B_TipoComissaoClick();
    virtual void B_TipoComissaoNaoModalClick();
    virtual void B_FretesClick();
    virtual void B_SincronizarClick();

private:
    Commands m_commands;
};
