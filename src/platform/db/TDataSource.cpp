/*
 * Relays one dataset's signals as its own, through four connections that setDataSet() drops and
 * rebuilds for a new dataset. The enabled flag is tested when a signal arrives, so disabling keeps
 * the links. Signals held back are not replayed; instead both setters emit StateChange, then
 * DataChange, so listeners can read afresh.
 */
#include "db/TDataSource.h"

#include "db/TDataSet.h"

namespace talvo::db {

void TDataSource::setDataSet(TDataSet* dataSet) {
    if (dataSet == m_dataSet) return;
    disconnect(m_stateConnection);
    disconnect(m_dataConnection);
    disconnect(m_updateConnection);
    disconnect(m_destroyedConnection);
    m_dataSet = dataSet;
    connectDataSet();
    emit StateChange(this);
    emit DataChange(this, nullptr);
}

void TDataSource::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    emit StateChange(this);
    emit DataChange(this, nullptr);
}

int TDataSource::State() const {
    return m_dataSet ? m_dataSet->State() : dsInactive;
}

void TDataSource::connectDataSet() {
    if (!m_dataSet) return;
    m_stateConnection = connect(m_dataSet, &TDataSet::stateChanged, this, [this] {
        if (m_enabled) emit StateChange(this);
    });
    m_dataConnection = connect(m_dataSet, &TDataSet::dataChanged, this, [this](TField* field) {
        if (m_enabled) emit DataChange(this, field);
    });
    m_updateConnection = connect(m_dataSet, &TDataSet::updateRecord, this, [this] {
        if (m_enabled) emit UpdateData(this);
    });
    m_destroyedConnection = connect(m_dataSet, &QObject::destroyed, this, [this] {
        // Cleared before the signal, so a listener calling State() gets dsInactive instead of
        // reaching into the destroyed dataset.
        m_dataSet = nullptr;
        emit StateChange(this);
    });
}

} // namespace talvo::db
