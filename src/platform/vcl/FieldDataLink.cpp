/*
 * Forwards a data source's signals to a control's callbacks, and looks the field up by name on
 * each call instead of keeping a pointer to it. Data changes are filtered by field in
 * sourceDataChange; state changes run onDataChange and then onStateChange. The m_entering flag,
 * set only while Edit runs, holds back the refreshes that the control's own edit would cause.
 */
#include "vcl/FieldDataLink.h"

#include "vcl/EventGuard.h"

#include <QScopedValueRollback>

namespace talvo::vcl {

using namespace talvo::db;

FieldDataLink::FieldDataLink(QObject* control) : QObject(control) {}

void FieldDataLink::setDataSource(TDataSource* source) {
    // The old connections go first, or this link would keep reacting to a source it no longer
    // shows.
    disconnect(m_data);
    disconnect(m_state);
    disconnect(m_update);
    m_source = source;
    if (source) {
        m_data = connect(source, &TDataSource::DataChange, this,
                         [this](TDataSource*, TField* field) { sourceDataChange(field); });
        m_state = connect(source, &TDataSource::StateChange, this, [this] {
            if (onDataChange && !m_entering) onDataChange();
            if (onStateChange) onStateChange();
        });
        m_update = connect(source, &TDataSource::UpdateData, this, [this] {
            if (onUpdateData) onUpdateData();
        });
    }
    // Runs for a null source too, so the control can drop the old value.
    if (onDataChange) onDataChange();
}

void FieldDataLink::setFieldName(const QString& name) {
    m_fieldName = name;
    if (onDataChange) onDataChange();
}

TDataSet* FieldDataLink::DataSet() const {
    return m_source ? m_source->DataSet() : nullptr;
}

bool FieldDataLink::Active() const {
    TDataSet* ds = DataSet();
    return ds && ds->Active() && m_source->Enabled();
}

TField* FieldDataLink::Field() const {
    TDataSet* ds = DataSet();
    return ds && ds->Active() && !m_fieldName.isEmpty() ? ds->FindField(m_fieldName) : nullptr;
}

bool FieldDataLink::Editing() const {
    TDataSet* ds = DataSet();
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

bool FieldDataLink::CanModify() const {
    TField* f = Field();
    return f && !f->ReadOnly() && DataSet()->CanModify();
}

bool FieldDataLink::Edit() {
    if (Editing()) return true;
    if (!CanModify()) return false;
    // The rollback clears the flag even when the dataset's Edit throws.
    const QScopedValueRollback entering(m_entering, true);
    DataSet()->Edit();
    return Editing();
}

void FieldDataLink::sourceDataChange(TField* field) {
    // A given field passes only if it is this link's own, even during Edit. Null stands for no
    // single field and is dropped while Edit runs.
    if (field ? field != Field() : m_entering) return;
    if (onDataChange) onDataChange();
}

} // namespace talvo::vcl
