/*
 * Reads and writes fields by name in the dataset's current record, skipping a write that would
 * change nothing.
 */
#include "commission/RegistroNoDataSet.h"

#include "db/TDataSet.h"
#include "db/TField.h"

using namespace talvo;

Variant RegistroNoDataSet::valor(const QString& campo) const {
    return m_dados->FieldByName(campo)->Value();
}

void RegistroNoDataSet::define(const QString& campo, const Variant& valor) {
    db::TField* f = m_dados->FieldByName(campo);
    if (f->Value() != valor) f->setValue(valor);
}
