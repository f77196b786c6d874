#pragma once

#include "vcl/DataBinding.h"
#include "vcl/FieldDataLink.h"
#include "vcl/TCustomEdit.h"

namespace talvo::vcl {

// A single-line edit of one field. It shows the field (its display text while it has no focus); typing
// puts the dataset into edit state, and the text is written into the field when the edit loses the
// focus (before its Exit event). A write that fails (a bad number, a handler's refusal) leaves the focus
// in the edit and goes to the application's handler. ReadOnly, or a read-only field, blocks typing.
class TDBEdit : public TCustomEdit, public IDataAware {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);

    talvo::db::TDataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(talvo::db::TDataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    talvo::db::TField* Field() const { return m_link->Field(); }

    // Writes the typed text into the field now (what losing the focus does).
    void UpdateRecord();
    bool Modified() const { return m_modified; }

    void bindDataSource(QObject* dataSource) override;
    void bindDataField(const QString& field) override { setDataField(field); }

protected:
    void doEnter() override;
    void doExit() override;
    void textChanged() override;
    // The text the edit shows for the field (focused: for editing; otherwise: for display).
    virtual QString fieldText(bool focused) const;
    // Writes `text` into the field.
    virtual void writeField(const QString& text);
    void showField();
    FieldDataLink* link() const { return m_link; }

private:
    FieldDataLink* m_link;
    bool m_modified = false;
    bool m_showing = false;
    bool m_refused = false; // the typed text was refused as the user left the edit
};

} // namespace talvo::vcl
