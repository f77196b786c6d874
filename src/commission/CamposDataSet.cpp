/*
 * Guards field writes and binds numeric parameters for datasets. escreve asks editando first, so
 * on a null or merely browsed dataset it does nothing.
 */
#include "commission/CamposDataSet.h"

#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"

using namespace talvo;

namespace campos {

bool editando(db::TDataSet* dados) {
    return dados && (dados->State() == db::dsEdit || dados->State() == db::dsInsert);
}

void escreve(db::TDataSet* dados, const QString& nome, const Variant& valor) {
    if (!editando(dados)) return;
    db::TField* f = dados->FieldByName(nome);
    if (f->Value() != valor) f->setValue(valor);
}

void numeroParam(db::TQuery* q, const QString& nome, const Variant& valor) {
    bool achou = false;
    for (int i = 0; i < q->ParamCount(); ++i) {
        db::TParam& p = q->Params().Items(i);
        // The scan goes on after a match, so each entry with this name, in any letter case, gets
        // the value.
        if (p.Name().compare(nome, Qt::CaseInsensitive) != 0) continue;
        p.setDataType(db::ftFloat);
        p.setValue(valor);
        achou = true;
    }
    if (!achou) q->ParamByName(nome); // reports the unknown name
}

} // namespace campos
