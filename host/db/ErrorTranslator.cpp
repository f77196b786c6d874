/*
 * Maps Oracle-style error texts to Portuguese messages by the first "ORA-" code found in them.
 * translate splits the text into that code and the detail after it, then picks a message by code;
 * the helpers above it only cut a name or a text out of the detail. A helper that finds nothing
 * returns an empty string, and the message is then given without the name. Nothing here throws or
 * touches the database.
 */
#include "host/db/ErrorTranslator.h"

#include <QRegularExpression>
#include <QStringList>

namespace talvo::hostdb {

namespace {

// The text inside the first parentheses after the error code (nested ones kept): the constraint.
QString constraintName(const QString& detail) {
    const qsizetype open = detail.indexOf(QLatin1Char('('));
    if (open < 0) return {};
    int depth = 0;
    // Depth counts the open parentheses, so the text ends at the one matching the first: "(A(B)C)
    // violated" gives "A(B)C".
    for (qsizetype i = open; i < detail.size(); ++i) {
        if (detail[i] == QLatin1Char('('))
            ++depth;
        else if (detail[i] == QLatin1Char(')') && --depth == 0)
            return detail.mid(open + 1, i - open - 1).trimmed();
    }
    // The parentheses never closed, as in a truncated text: no name is better than a partial one.
    return {};
}

// ("SCHEMA"."TABLE"."COLUMN") or (SCHEMA.TABLE.COLUMN): the last part names the column.
QString nullColumn(const QString& detail) {
    const QString inside = constraintName(detail);
    if (inside.isEmpty()) return {};
    // For ("TALVO"."EMPRESA"."NOME") the last part is "NOME" with its quotes, which the next step
    // strips.
    QString column = inside.split(QLatin1Char('.')).last();
    column.remove(QLatin1Char('"'));
    return column.trimmed();
}

// "COL": invalid identifier -> COL
QString quotedName(const QString& detail) {
    static const QRegularExpression re(QStringLiteral("\"([^\"]+)\""));
    const QRegularExpressionMatch m = re.match(detail);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString withName(const QString& message, const QString& label, const QString& name) {
    // Both values go into one arg call, so a "%1" inside a name is not taken for a placeholder.
    // The result reads like "... (restrição: TALVO.PK_X)".
    return name.isEmpty() ? message : message + QStringLiteral(" (%1: %2)").arg(label, name);
}

// The routine's own text: everything after "ORA-2xxxx: " up to the first line of the call stack.
QString applicationText(const QString& detail) {
    QStringList lines = detail.split(QRegularExpression(QStringLiteral("\r?\n")));
    QStringList kept;
    for (const QString& line : lines) {
        // ORA-06512 lines are the call stack and ORA-04088 names the failing trigger; neither is
        // meant for the user. Lines before them are kept, so a routine's message may span several.
        if (line.startsWith(QLatin1String("ORA-06512")) || line.startsWith(QLatin1String("ORA-04088"))) break;
        kept.append(line);
    }
    return kept.join(QStringLiteral("\r\n")).trimmed();
}

} // namespace

QString ErrorTranslator::translate(const QString& rawMessage) {
    // The pattern is not anchored, so text before the code is skipped. The colon and the white
    // space after the code are consumed too, and the detail starts at the message proper.
    static const QRegularExpression codeRe(QStringLiteral("ORA-(\\d{5}):?\\s*"));
    const QRegularExpressionMatch m = codeRe.match(rawMessage);
    if (!m.hasMatch()) return rawMessage;
    // Read as decimal, the leading zeros vanish: "00942" becomes 942, which is why the cases below
    // are written without them.
    const int code = m.captured(1).toInt();
    const QString detail = rawMessage.mid(m.capturedEnd());

    // The range Oracle reserves for RAISE_APPLICATION_ERROR: "ORA-20950: CTB_ONLINE - ..." gives
    // "CTB_ONLINE - ...". It is tested before the switch because the text, not the code, carries
    // the meaning.
    if (code >= 20000 && code <= 20999) return applicationText(detail);

    switch (code) {
    case 1:
        return withName(
            QStringLiteral("Registro já cadastrado: já existe um registro com estes mesmos dados."),
            QStringLiteral("restrição"), constraintName(detail));
    // 1400 comes from inserting a null and 1407 from updating a column to null; the user has the
    // same thing to correct.
    case 1400:
    case 1407: {
        const QString column = nullColumn(detail);
        return column.isEmpty()
                   ? QStringLiteral("Um campo obrigatório não foi informado.")
                   : QStringLiteral("O campo %1 é obrigatório e deve ser informado.").arg(column);
    }
    case 2290:
        return withName(QStringLiteral("Valor não permitido para este campo."), QStringLiteral("restrição"),
                        constraintName(detail));
    case 2291:
        return withName(QStringLiteral("Registro relacionado não encontrado: o código informado não está "
                                       "cadastrado."),
                        QStringLiteral("restrição"), constraintName(detail));
    case 2292:
        return withName(QStringLiteral("Este registro não pode ser excluído porque existem outros registros "
                                       "que dependem dele."),
                        QStringLiteral("restrição"), constraintName(detail));
    case 942:
        return QStringLiteral("Tabela ou visão não encontrada no banco de dados. Verifique a instalação do "
                              "sistema.");
    case 904:
        return withName(
            QStringLiteral("Coluna inexistente no banco de dados. Verifique a instalação do sistema."),
            QStringLiteral("coluna"), quotedName(detail));
    case 2289:
        return QStringLiteral(
            "Sequência não encontrada no banco de dados. Verifique a instalação do sistema.");
    // Section 1 between apostrophes is the role's name; without apostrophes it is empty and
    // withName leaves the name out.
    case 1919:
        // ORA-01919: role 'NAME' does not exist
        return withName(QStringLiteral("Papel de acesso ao banco de dados inexistente."),
                        QStringLiteral("papel"), detail.section(QLatin1Char('\''), 1, 1));
    case 1979:
        return QStringLiteral("Senha do papel de acesso ao banco de dados inválida.");
    default:
        return rawMessage;
    }
}

} // namespace talvo::hostdb
