#include "vcl/DataBinding.h"

#include "core/Exception.h"
#include "vcl/TForm.h"

#include <QVariant>

namespace talvo::vcl {

void DataBinding::resolve(TForm* form, QObject* control) {
    auto* aware = dynamic_cast<IDataAware*>(control);
    if (!aware) return;
    const QString field = control->property("dataField").toString();
    if (!field.isEmpty()) aware->bindDataField(field);
    auto find = [&](const char* property) -> QObject* {
        const QString name = control->property(property).toString();
        if (name.isEmpty()) return nullptr;
        QObject* ds = form->FindComponent(name);
        if (!ds)
            throw Exception(QStringLiteral("%1.%2: data source %3 not found")
                                .arg(form->objectName(), control->objectName(), name));
        return ds;
    };
    if (QObject* list = find("listSource")) aware->bindListSource(list);
    if (QObject* ds = find("dataSource")) aware->bindDataSource(ds);
}

} // namespace talvo::vcl
