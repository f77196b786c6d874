#pragma once

#include "vcl/DataBinding.h"
#include "vcl/FieldDataLink.h"

#include <QComboBox>

namespace talvo::vcl {

// The grid pack's data-aware choice: each item has a caption (shown) and a value (stored in the field).
// The item whose value equals the field's text is shown; picking an item writes its value. The items
// can be replaced at any time; the shown item follows the field again.
class TcxDBImageComboBox : public QComboBox, public IDataAware {
    Q_OBJECT
    Q_PROPERTY(QStringList Captions READ Captions WRITE setCaptions)
    Q_PROPERTY(QStringList Values READ Values WRITE setValues)
public:
    struct Item {
        QString Description;
        QString Value;
    };

    explicit TcxDBImageComboBox(QWidget* parent = nullptr);

    talvo::db::TDataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(talvo::db::TDataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    talvo::db::TField* Field() const { return m_link->Field(); }

    // Replaces every item.
    void setItems(const QList<Item>& items);
    QList<Item> Items() const { return m_items; }
    QStringList Captions() const;
    void setCaptions(const QStringList& captions);
    QStringList Values() const;
    void setValues(const QStringList& values);
    int ItemIndex() const { return currentIndex(); }
    // Chooses an item from code: the field takes its value (the dataset enters edit state).
    void setItemIndex(int index);
    // The value of the shown item (empty when none).
    QString Value() const;

    void bindDataSource(QObject* dataSource) override {
        setDataSource(qobject_cast<talvo::db::TDataSource*>(dataSource));
    }
    void bindDataField(const QString& field) override { setDataField(field); }

Q_SIGNALS:
    void Change();
    void Enter();
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuild();
    void showField();
    bool write(int index);

    FieldDataLink* m_link;
    QList<Item> m_items;
};

} // namespace talvo::vcl
