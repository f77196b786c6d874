#include "vcl/DataBinding.h"

#include "core/Exception.h"
#include "vcl/TForm.h"

#include <QVariant>

namespace talvo::vcl {

namespace {

// "Component" names a component of the form; "Window.Component" one of the window of that name that owns
// the form (directly or further up), as a stored description names another window's data source. Only
// the owning chain is searched, so two windows of one class never bind to each other's sources.
QObject* findSource(TForm* form, const QString& name) {
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return form->FindComponent(name);
    const QString window = name.left(dot);
    for (QObject* o = form->parent(); o; o = o->parent()) {
        auto* owner = qobject_cast<TForm*>(o);
        if (owner && owner->objectName() == window) return owner->FindComponent(name.mid(dot + 1));
    }
    return nullptr;
}

} // namespace

void DataBinding::resolve(TForm* form, QObject* control) {
    auto* aware = dynamic_cast<IDataAware*>(control);
    if (!aware) return;
    const QString field = control->property("dataField").toString();
    if (!field.isEmpty()) aware->bindDataField(field);
    auto find = [&](const char* property) -> QObject* {
        const QString name = control->property(property).toString();
        if (name.isEmpty()) return nullptr;
        QObject* ds = findSource(form, name);
        if (!ds)
            throw Exception(QStringLiteral("%1.%2: data source %3 not found")
                                .arg(form->objectName(), control->objectName(), name));
        return ds;
    };
    if (QObject* list = find("listSource")) aware->bindListSource(list);
    if (QObject* ds = find("dataSource")) aware->bindDataSource(ds);
}

} // namespace talvo::vcl
