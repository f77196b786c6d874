#pragma once

#include "core/Variant.h"

#include <QDateTime>
#include <QString>

class QImage;
class QWidget;

namespace talvo::db {
class TQuery;
}

// Small database tasks shared by the library's windows. Each routine that reads the database runs one
// statement on its own short-lived query on "Data_Base" and keeps nothing between calls.

// Name of a company in capitals; "<Todas>" for a code of 0 or less, the empty text for an unknown code.
QString GetNomeEmpresa(double codigoEmpresa);
// Logo of the session's company, owned by the caller; nullptr when there is none or it cannot be read.
QImage* GetLogotipoEmpresa();
// Company code of the session, as an integer variant.
talvo::Variant GetEmpresaAtual();
// One column of the row whose key column equals the key (bound as text); null when no row matches. Table,
// columns and condition come from the calling code, never from user input.
talvo::Variant BuscaCampo(const QString& tabela, const QString& campoRetorno, const QString& campoChave,
                          const QString& condicao, const talvo::Variant& valorChave);
// A column of the configuration table; null when it holds no row.
talvo::Variant GetConfig(const QString& coluna);
// Next value of a sequence ("Schema.Sequence"); any failure becomes "Sequence <name> não existe!".
double ProximoSequencial(const QString& sequencia);
// The database server's current date and time.
QDateTime DataHoraServidor();
// Whether the current record of the query holds changes that were not posted.
bool RegistroAlterado(talvo::db::TQuery* query);
// Makes the editing controls inside the container editable (true) or read-only (false).
void HabilitaControles(QWidget* container, bool habilita);
// Reads and deletes the host's session parameter rows; returns them as "name=value" lines, each ended by
// CR LF.
QString LeParametrosSessao();
