/*
 * Puts rewritten statement lines into a dialog's query and runs it again. openLines, search and
 * orderAscending go through setLines, which leaves the query closed, and then open it. The query's
 * own SQL is the shared state: search and orderAscending read the current lines back from it, so
 * each rewrite builds on the one before.
 */
#include "SearchQuery.h"

#include "search/TitleOrdering.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/Dialogs.h"
#include "vcl/TForm.h"
#include "vcl/TRadioButton.h"

#include <QList>

using namespace talvo;

namespace {

// Holds copies, not references, because the query's parameter list changes with its statement.
struct BoundParam {
    QString name;
    db::TFieldType type;
    Variant value;
    bool bound;
};

} // namespace

void SearchQuery::setLines(db::TQuery* query, const QStringList& lines) {
    QList<BoundParam> saved;
    for (int i = 0; i < query->ParamCount(); ++i) {
        const db::TParam& p = query->Params().Items(i);
        saved.append({p.Name(), p.DataType(), p.Value(), p.Bound()});
    }
    query->Close();
    query->SQL().clear();
    for (const QString& line : lines)
        query->SQL().add(line);
    for (const BoundParam& s : saved) {
        db::TParam* p = query->Params().FindParam(s.name);
        // Skips parameters that the new statement no longer has, and those without a value, which
        // stay unbound.
        if (!p || !s.bound) continue;
        p->setDataType(s.type);
        p->setValue(s.value);
    }
}

void SearchQuery::openLines(db::TQuery* query, const QStringList& lines) {
    query->Close();
    setLines(query, lines);
    query->Open();
}

QStringList SearchQuery::fieldNames(const db::TQuery* query) {
    QStringList names;
    for (int i = 0; i < query->FieldCount(); ++i)
        names << query->Fields(i)->FieldName();
    return names;
}

Variant SearchQuery::showModalValue(vcl::TForm* dialog, db::TQuery* query, int resultField) {
    Variant result;
    try {
        // The value is read before the Close below, while the query still has a current row;
        // resultField 1 is Fields(0).
        if (dialog->ShowModal() == vcl::mrOk) result = query->Fields(resultField - 1)->Value();
    } catch (...) {
        query->Close();
        throw;
    }
    query->Close();
    return result;
}

SearchCondition::CaseMode SearchQuery::caseMode(const vcl::TRadioButton* minusculas,
                                                const vcl::TRadioButton* identico) {
    if (minusculas->isChecked()) return SearchCondition::CaseMode::Minusculas;
    if (identico->isChecked()) return SearchCondition::CaseMode::Identico;
    return SearchCondition::CaseMode::Maiusculas;
}

void SearchQuery::search(db::TQuery* query, const QString& column, const QString& operador,
                         const QString& typed, SearchCondition::CaseMode mode, const QString* trailingLine) {
    vcl::TCursorGuard hourglass;
    const SearchCondition::Condition condition = SearchCondition::build(column, operador, typed, mode);
    QStringList lines = SearchCondition::replaceCondition(query->SQL().lines(), condition.line);
    if (trailingLine) lines << *trailingLine;
    setLines(query, lines);
    // Binding comes after setLines: the parameter exists only once the new lines name it, and
    // setLines may have restored the value of the previous search.
    query->ParamByName(SearchCondition::ParameterName).setAsString(condition.value);
    query->Open();
}

void SearchQuery::orderAscending(db::TQuery* query, const QString& fieldName) {
    setLines(query, TitleOrdering::markedAscending(query->SQL().lines(), fieldName));
    query->Open();
}
