/*
 * Gives the windows quick answers from the database (company, configuration, sequence, clock),
 * tells whether a record has unsaved changes, and locks or unlocks the controls in a container.
 * The database routines build their own query through newQuery, so they share no state here except
 * the session on the server, whose current company two of them read. Errors reach the caller,
 * except that a logo failure becomes nullptr and a sequence failure gets a message of its own.
 * LeParametrosSessao also deletes what it reads, so its result must be kept by the caller.
 */
#include "data/U_Rotinas.h"

#include "core/Exception.h"
#include "core/TextTrim.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "vcl/TPopupMenu.h"

#include <QImage>
#include <QMetaObject>
#include <QWidget>

#include <cstring>
#include <memory>

using talvo::Variant;
using talvo::db::TField;
using talvo::db::TQuery;

namespace {

// A query on the library's database, released when the routine returns.
std::unique_ptr<TQuery> newQuery() {
    auto query = std::make_unique<TQuery>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    return query;
}

// The rule of HabilitaControles for one kind of control, matched by class and every class derived from it.
enum class Efeito { SomenteLeitura, Habilitado };
struct Regra {
    const char* classe;
    Efeito efeito;
};
// The order matters, because HabilitaControles stops at the first rule that matches. A TEdit that
// also derives from TCustomEdit becomes read-only since its row comes first; with the rows swapped
// it would be disabled instead.
constexpr Regra kRegras[] = {
    {"TEdit", Efeito::SomenteLeitura},         {"TDBEdit", Efeito::SomenteLeitura},
    {"TCustomEdit", Efeito::Habilitado},       {"TButton", Efeito::Habilitado},
    {"TSpeedButton", Efeito::Habilitado},      {"TCustomRadioGroup", Efeito::Habilitado},
    {"TCheckBox", Efeito::Habilitado},         {"TDBCheckBox", Efeito::Habilitado},
    {"TcxRadioGroup", Efeito::Habilitado},     {"TcxDateEdit", Efeito::Habilitado},
    {"TDBLookupComboBox", Efeito::Habilitado}, {"TcxGrid", Efeito::Habilitado},
    {"TcxDBCheckBox", Efeito::Habilitado},
};

// Whether the control is of that class or derives from it (the class name without its namespace).
bool eDaClasse(const QObject* control, const char* classe) {
    // Climbs from the control's own class to QObject. A class declared without Q_OBJECT reports
    // the name of its nearest base that has it, so such a class can be matched only through that
    // base.
    for (const QMetaObject* meta = control->metaObject(); meta; meta = meta->superClass()) {
        const char* nome = meta->className();
        // Keeps what follows the last colon: "talvo::vcl::TEdit" becomes "TEdit".
        if (const char* separador = std::strrchr(nome, ':')) nome = separador + 1;
        if (std::strcmp(nome, classe) == 0) return true;
    }
    return false;
}

} // namespace

QString GetNomeEmpresa(double codigoEmpresa) {
    // Answered without touching the database, so it works even before a connection exists.
    if (codigoEmpresa <= 0) return QStringLiteral("<Todas>");
    auto query = newQuery();
    query->SQL().add(
        QStringLiteral("select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query->ParamByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    query->Open();
    if (query->IsEmpty()) return {};
    return query->FieldByName(QStringLiteral("NOME"))->AsString().toUpper();
}

QImage* GetLogotipoEmpresa() {
    try {
        auto query = newQuery();
        query->SQL().add(QStringLiteral("SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA"));
        // The company comes from the session's package, not from a parameter, so the logo follows
        // the last company set on the server.
        query->SQL().add(QStringLiteral(" WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA"));
        query->Open();
        if (query->IsEmpty()) return nullptr;
        TField* logo = query->FieldByName(QStringLiteral("LOGOTIPO"));
        if (logo->IsNull()) return nullptr;
        // The smart pointer frees the image if decoding fails or throws; only a decoded image is
        // released to the caller.
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(logo->Value().asBlob())) return nullptr;
        return image.release();
    } catch (...) {
        // A logo is decoration: no company, no logo or unreadable data all print without one.
        return nullptr;
    }
}

Variant GetEmpresaAtual() {
    auto query = newQuery();
    query->SQL().add(QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual"));
    // A select from DUAL yields one row, so there is no test for an empty result.
    query->Open();
    return Variant(query->FieldByName(QStringLiteral("EMPRESA"))->AsInteger());
}

// Has the signature of BuscaDeCampo, so it can serve directly as the lookup of
// ValidacaoTipoComissao.
Variant BuscaCampo(const QString& tabela, const QString& campoRetorno, const QString& campoChave,
                   const QString& condicao, const Variant& valorChave) {
    auto query = newQuery();
    // Table and column names cannot be bound as parameters, so they are joined into the text; only
    // the key value is bound.
    query->SQL().add(QStringLiteral("SELECT ") + campoRetorno + QStringLiteral(" FROM ") + tabela +
                     QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1"));
    // The parentheses keep an OR inside the condition from escaping the key filter: "A = 1 OR B =
    // 2" becomes "AND (A = 1 OR B = 2)".
    if (!condicao.isEmpty()) query->SQL().add(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    query->ParamByName(QStringLiteral("1")).setAsString(valorChave.asString());
    query->Open();
    // A null result can mean no row or a row whose column is null; the caller cannot tell them
    // apart. When several rows match, the first one fetched is used, and no order is set.
    if (query->IsEmpty()) return {};
    return query->Fields(0)->Value();
}

Variant GetConfig(const QString& coluna) {
    auto query = newQuery();
    query->SQL().add(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM TALVO.CONFIG_TALVO"));
    query->setKeptForSession(true);
    query->Open();
    if (query->IsEmpty()) return {};
    // The same text is both the selected item and the field name looked up, so coluna must be a
    // plain column name.
    return query->FieldByName(coluna)->Value();
}

// Calling this uses up a number: Oracle does not give a NEXTVAL back on rollback, so gaps in the
// sequence are normal.
double ProximoSequencial(const QString& sequencia) {
    // Blanks and control characters at both ends go, as the names arrive from many callers.
    const QString nome = talvo::Trim(sequencia);
    try {
        auto query = newQuery();
        query->SQL().add(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        query->Open();
        return query->FieldByName(QStringLiteral("SEQUENCIAL"))->AsFloat();
    } catch (...) {
        throw talvo::Exception(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

QDateTime DataHoraServidor() {
    auto query = newQuery();
    query->SQL().add(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    query->Open();
    return query->FieldByName(QStringLiteral("Data"))->AsDateTime();
}

// Compares the current record only; updates already posted to the cache are found through
// UpdatesPending, which the detail windows test beside this.
bool RegistroAlterado(TQuery* query) {
    using namespace talvo::db;
    if (!query || !query->Active() || query->IsEmpty()) return false;
    const TDataSetState state = query->State();
    for (TField* field : query->fieldList()) {
        // Large fields are judged by their modified flag, not by comparing contents. This is also
        // the only test that can return true outside edit and insert.
        if (field->DataType() == ftBlob || field->DataType() == ftMemo) {
            if (field->Modified()) return true;
        } else if (state == dsEdit) {
            // Compared as text, so a field changed from 5 to 7 and back to 5 counts as unchanged.
            if (field->NewValue().asString() != field->OldValue().asString()) return true;
        } else if (state == dsInsert) {
            // There is no old record to compare with, so one filled field is enough, even if code
            // and not the user filled it.
            if (!field->IsNull()) return true;
        }
    }
    return false;
}

QString LeParametrosSessao() {
    static const QString marca = QStringLiteral("*BDE*");
    auto query = newQuery();
    query->SQL().add(
        QStringLiteral("select * from talvo.talvo_session where name like '*BDE*%' order by n_value"));
    query->Open();
    QString texto;
    for (; !query->Eof(); query->Next()) {
        QString nome = query->FieldByName(QStringLiteral("name"))->AsString();
        // For example, a row named "*BDE*DEFAULT COMPANY" with c_value 3 becomes the line "DEFAULT
        // COMPANY=3".
        nome.remove(marca, Qt::CaseSensitive);
        texto += nome + QLatin1Char('=') + query->FieldByName(QStringLiteral("c_value"))->AsString() +
                 QStringLiteral("\r\n");
    }
    query->Close();
    query->SQL().clear();
    // Runs after the text is complete, so an error while reading leaves the rows in place. The
    // filter must stay equal to the one in the select, or rows would be deleted unread.
    query->SQL().add(QStringLiteral("delete talvo.talvo_session where name like '*BDE*%'"));
    query->ExecSQL();
    return texto;
}

// Works depth first on the children; the container itself is left alone. A nested container that
// matches no rule keeps its own state, but the controls inside it are still reached.
void HabilitaControles(QWidget* container, bool habilita) {
    if (!container) return;
    const QObjectList filhos = container->children();
    for (QObject* objeto : filhos) {
        auto* controle = qobject_cast<QWidget*>(objeto);
        if (!controle) continue;
        if (!controle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            HabilitaControles(controle, habilita);
        for (const Regra& regra : kRegras) {
            if (!eDaClasse(controle, regra.classe)) continue;
            if (regra.efeito == Efeito::SomenteLeitura)
                controle->setProperty("ReadOnly", !habilita);
            else
                controle->setEnabled(habilita);
            break;
        }
    }
}
