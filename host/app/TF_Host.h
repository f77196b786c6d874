#pragma once

#include "vcl/TForm.h"

class HostApp;
namespace talvo::vcl {
class TButton;
class TLabel;
} // namespace talvo::vcl

// The reference host's main window: the commands that call the plug-in's entry points.
class TF_Host : public talvo::vcl::TForm {
    Q_OBJECT
public:
    TF_Host(HostApp& host, const QString& databasePath);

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
    HostApp& m_host;
};
