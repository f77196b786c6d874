/*
 * Shows the main window and turns each button into a call of one function from the Commands it was
 * given. The constructor stacks the title, the command buttons and the state label, then ties the
 * closing of the window to fecha. What a command does happens wholly in its function; the window
 * itself only changes the state label.
 */
#include "TF_Host.h"

#include "db/Connection.h"
#include "vcl/TButton.h"
#include "vcl/TLabel.h"
#include "vcl/TPopupMenu.h"

#include <QFont>
#include <QVBoxLayout>

#include <utility>

using namespace talvo;

// Every function in the commands must be set: they are called without a test, and an empty
// std::function throws.
TF_Host::TF_Host(Commands commands, const QString& databasePath, const QString& shownDatabaseName)
    : TForm(nullptr), m_commands(std::move(commands)) {
    setObjectName(QStringLiteral("F_Host"));
    setCaption(QStringLiteral("Talvo — host de referência"));
    resize(420, 300);

    auto* layout = new QVBoxLayout(this);
    auto* titulo = new vcl::TLabel(this);
    titulo->setObjectName(QStringLiteral("L_Titulo"));
    titulo->setCaption(QStringLiteral("Comissões e conhecimentos de transporte"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);

    // Each call adds its button to the layout at once, so the order of the calls below is the
    // order on screen.
    auto botao = [&](const char* name, const QString& caption) {
        auto* b = new vcl::TButton(this);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setMinimumHeight(34);
        layout->addWidget(b);
        return b;
    };
    B_TipoComissao = botao("B_TipoComissao", QStringLiteral("&Tipos de Comissão"));
    B_TipoComissaoNaoModal =
        botao("B_TipoComissaoNaoModal", QStringLiteral("Tipos de Comissão (&não modal)"));
    B_Fretes = botao("B_Fretes", QStringLiteral("&Conhecimentos de Transporte"));
    B_Sincronizar = botao("B_Sincronizar", QStringLiteral("&Sincronizar"));
    layout->addStretch(1);

    L_Estado = new vcl::TLabel(this);
    L_Estado->setObjectName(QStringLiteral("L_Estado"));
    L_Estado->setWordWrap(true);
    layout->addWidget(L_Estado);
    L_Estado->setToolTip(db::Connection::displayAddress(databasePath));
    // This is only the starting text. A later setPluginState replaces it, while the tooltip with
    // the database address stays.
    setPluginState(QStringLiteral("Base: %1").arg(shownDatabaseName));
    // Closing the main window ends the host.
    connect(this, &TForm::OnClose, this, [this](vcl::TCloseAction&) { m_commands.fecha(); });
}

void TF_Host::setPluginState(const QString& text) {
    L_Estado->setCaption(text);
}

// This command and the next share one function; only the modal flag differs.
void TF_Host::B_TipoComissaoClick() {
    m_commands.abreTiposComissao(true);
}

void TF_Host::B_TipoComissaoNaoModalClick() {
    m_commands.abreTiposComissao(false);
}

void TF_Host::B_FretesClick() {
    m_commands.abreFretes();
}

void TF_Host::B_SincronizarClick() {
    m_commands.sincroniza();
}
