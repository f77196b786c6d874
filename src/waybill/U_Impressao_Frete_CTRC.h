#pragma once

#include "core/Variant.h"
#include "db/TDataSet.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace talvo::db {
class TField;
class TQuery;
} // namespace talvo::db
namespace talvo::dotmatrix {
class TRDprint;
}

// The members of the host's freight window (TF_Fretes_CTRC) that a waybill print job uses.
struct TFretesWindowMembers {
    talvo::db::TQuery* Q_Fretes = nullptr;
    talvo::db::TQuery* Q_PropriedadeRural = nullptr;
    talvo::dotmatrix::TRDprint* RDprint1 = nullptr;
    // DBGrid1's SelectedRows: the picked rows' bookmarks in dataset order.
    std::function<QList<talvo::db::TBookmark>()> SelectedRows;
    // The window's own list reload (status, company and period filters, then re-open Q_Fretes).
    std::function<void()> RefreshList;
};

// Finds the members by name on the host's window; throws talvo::Exception naming a missing one.
TFretesWindowMembers FretesWindowMembers(QWidget* window);

// The host window's list reload: closes Q_Fretes, sets its status, company and period parameters and
// re-opens it.
void RecarregaFretes(talvo::db::TQuery& Q_Fretes, bool pendentes, bool impressos, bool cancelados,
                     const talvo::Variant& empresa, const QDateTime& dataInicial, const QDateTime& dataFinal);

// One party block of a waybill (sender or recipient) after the rural property and delivery rules.
struct TParteFrete {
    bool rural = false;
    QString nome;
    QString endereco;
    QString cidade;
    QString uf;
    QString cpf;
    QString inscricao;
};

// The page setup a layout asks of the print component.
struct TColunasParte;

struct TLayoutFrete {
    int linhas = 36;
    int colunas = 140;
};

// The print job frame shared by the waybill layouts: print settings, the job, the loop over the
// selection with a new page before every waybill after the first, and the clean-up that closes the
// job and reloads the host's list however the loop ends.
class TImpressaoFreteCTRC {
public:
    using ImprimeFrete = std::function<void(TImpressaoFreteCTRC& frame)>;

    explicit TImpressaoFreteCTRC(const TFretesWindowMembers& window);
    ~TImpressaoFreteCTRC();

    // Runs the whole job; a failure reaches the caller after the clean-up.
    void Executa(const TLayoutFrete& layout, const ImprimeFrete& imprimeFrete);

    talvo::dotmatrix::TRDprint& RDprint1() const { return *m_window.RDprint1; }

    // Values of the current waybill, by field name.
    talvo::db::TField* Campo(const QString& name) const;
    QString Texto(const QString& name) const; // the field's text; dates as dd/mm/yyyy
    double Numero(const QString& name) const; // null reads as 0
    std::int64_t Inteiro(const QString& name) const;
    bool Nulo(const QString& name) const;

    // Party blocks; the sender is worked out first when both are needed (shared property lookup).
    TParteFrete Remetente() const;
    TParteFrete Destinatario() const;

    // A lookup statement of the layout on the host's database, prepared on the job's first call and
    // kept for the rest of the job (one statement per text, whatever the number of waybills).
    talvo::db::TQuery& Consulta(const QString& sql) const;

private:
    TParteFrete Parte(const TColunasParte& colunas) const;
    void abrePropriedade(double id) const;
    QString textoPropriedade(const char* name) const;

    TFretesWindowMembers m_window;
    mutable std::map<QString, std::unique_ptr<talvo::db::TQuery>> m_consultas;
};

// One-line form of a free observation: trimmed, every CR and every LF replaced by one blank.
QString ObservacaoEmUmaLinha(const QString& text);
