/*
 * Walks a database dataset for a report, resolving it anew on each call through dataSet().
 * beginWalk and endWalk must enclose the walk: the first stills the controls and remembers the
 * record, the second undoes both.
 */
#include "TDBPipeline.h"

#include "db/TDataSet.h"
#include "db/TDataSource.h"

namespace talvo::report {

TDBPipeline::TDBPipeline(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
}

void TDBPipeline::setDataSet(db::TDataSet* dataSet) {
    m_dataSet = dataSet;
    // Each setter clears the other source, so the one given last is used.
    m_dataSource = nullptr;
}

void TDBPipeline::setDataSource(db::TDataSource* dataSource) {
    m_dataSource = dataSource;
    m_dataSet = nullptr;
}

db::TDataSet* TDBPipeline::dataSet() const {
    if (m_dataSource) return m_dataSource->DataSet();
    return m_dataSet;
}

void TDBPipeline::beginWalk() {
    // Clears the mark of an earlier walk, since a closed dataset gives no new one.
    m_bookmark = -1;
    db::TDataSet* data = dataSet();
    if (!data) return;
    data->DisableControls();
    if (data->Active()) m_bookmark = data->GetBookmark().id;
}

void TDBPipeline::endWalk() {
    db::TDataSet* data = dataSet();
    if (!data) return;
    const db::TBookmark mark{m_bookmark};
    // The return happens before the controls are enabled, so they do not follow the walk. The mark
    // is checked because its record may be gone by now.
    if (mark.isValid() && data->Active() && data->BookmarkValid(mark)) data->GotoBookmark(mark);
    data->EnableControls();
}

bool TDBPipeline::first() {
    db::TDataSet* data = dataSet();
    if (!data) return false;
    // A dataset opened here stays open after the walk.
    if (!data->Active()) data->Open();
    data->First();
    return !data->Eof();
}

bool TDBPipeline::next() {
    db::TDataSet* data = dataSet();
    if (!data || !data->Active()) return false;
    data->Next();
    return !data->Eof();
}

QString TDBPipeline::displayText(const QString& field) const {
    db::TDataSet* data = dataSet();
    const db::TField* f = data && data->Active() ? data->FindField(field) : nullptr;
    return f ? f->DisplayText() : QString();
}

bool TDBPipeline::isNumeric(const QString& field) const {
    db::TDataSet* data = dataSet();
    const db::TField* f = data ? data->FindField(field) : nullptr;
    return f && (f->DataType() == db::ftInteger || f->DataType() == db::ftFloat);
}

} // namespace talvo::report
