#pragma once

#include <QString>

class QObject;

namespace talvo::vcl {

class TForm;

// Implemented by the data-aware controls so that a form can hand them the data source and field that its
// .ui stores as the dynamic properties `dataSource` (component name) and `dataField` (and `listSource`).
class IDataAware {
public:
    virtual ~IDataAware() = default;
    // The data source component (a talvo::db::TDataSource), or null to unbind.
    virtual void bindDataSource(QObject* dataSource) = 0;
    virtual void bindDataField(const QString& field) = 0;
    // Lookup controls: the data source of their list (`listSource` in a .ui).
    virtual void bindListSource(QObject* /*listSource*/) {}
};

struct DataBinding {
    // Binds `control` when it is data-aware and carries the dynamic properties; a named data source that
    // the form does not own is an error (thrown), so that a typo in a .ui does not go unnoticed.
    static void resolve(TForm* form, QObject* control);
};

} // namespace talvo::vcl
