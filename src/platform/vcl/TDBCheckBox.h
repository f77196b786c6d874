#pragma once

#include "vcl/DataBinding.h"
#include "vcl/FieldDataLink.h"

#include <QCheckBox>

namespace talvo::vcl {

// Shared implementation of the data-aware check boxes (TDBCheckBox and the grid pack's TcxDBCheckBox,
// which are unrelated classes). A check box over a field: checked when the field holds ValueChecked (several
// accepted values may be given separated by ';', compared without letter case; the first one is written),
// unchecked when it holds ValueUnchecked; any other value shows the box greyed. A click writes the value at
// once.
class DBCheckBoxBase : public QCheckBox, public IDataAware {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString ValueChecked READ ValueChecked WRITE setValueChecked)
    Q_PROPERTY(QString ValueUnchecked READ ValueUnchecked WRITE setValueUnchecked)
public:
    talvo::db::TDataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(talvo::db::TDataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    talvo::db::TField* Field() const { return m_link->Field(); }
    QString ValueChecked() const { return m_checked; }
    void setValueChecked(const QString& value);
    QString ValueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString& value);
    bool Checked() const { return isChecked(); }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void bindDataSource(QObject* dataSource) override {
        setDataSource(qobject_cast<talvo::db::TDataSource*>(dataSource));
    }
    void bindDataField(const QString& field) override { setDataField(field); }

Q_SIGNALS:
    void Click();
    void Enter();
    void Exit();

protected:
    explicit DBCheckBoxBase(QWidget* parent);
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    static bool matches(const QString& values, const QString& value);

    FieldDataLink* m_link;
    QString m_checked = QStringLiteral("True");
    QString m_unchecked = QStringLiteral("False");
    bool m_readOnly = false;
};

// The classic data-aware check box.
class TDBCheckBox : public DBCheckBoxBase {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr) : DBCheckBoxBase(parent) {}
};

} // namespace talvo::vcl
