#include "vcl/TFormBinder.h"

#include "vcl/TForm.h"

#include <QMetaMethod>
#include <QSet>

namespace talvo::vcl {

namespace {

void collect(QObject* parent, QList<QObject*>& out) {
    for (QObject* child : parent->children()) {
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            out.append(child);
        if (!qobject_cast<TForm*>(child)) collect(child, out);
    }
}

// Index of a signal named `event` (or "On" + event) whose arguments accept the slot's.
int findSignal(const QMetaObject* mo, const QString& event, const QMetaMethod& slot) {
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Signal) continue;
        const QString name = QString::fromLatin1(m.name());
        if (name != event && name != QLatin1String("On") + event) continue;
        if (QMetaObject::checkConnectArgs(m, slot)) return i;
    }
    return -1;
}

} // namespace

QList<QObject*> TFormBinder::components(TForm* form) {
    QList<QObject*> out;
    collect(form, out);
    return out;
}

int TFormBinder::bind(TForm* form) {
    QHash<QString, QObject*> byName;
    for (QObject* c : components(form))
        if (!byName.contains(c->objectName())) byName.insert(c->objectName(), c);

    const QMetaObject* mo = form->metaObject();
    QSet<QByteArray> done;
    int bound = 0;
    // Most derived first, so that a slot redeclared by a descendant is the one connected (the virtual
    // call reaches the override either way).
    for (int i = mo->methodCount() - 1; i >= TForm::staticMetaObject.methodCount(); --i) {
        const QMetaMethod slot = mo->method(i);
        if (slot.methodType() != QMetaMethod::Slot || done.contains(slot.methodSignature())) continue;
        done.insert(slot.methodSignature());
        const QString name = QString::fromLatin1(slot.name());
        // Longest component name first: "B_Novo1Click" belongs to "B_Novo1" before "B_Novo".
        for (int split = name.size() - 1; split > 0; --split) {
            const QString prefix = name.left(split);
            QObject* sender = prefix == QLatin1String("Form") ? form : byName.value(prefix);
            if (!sender) continue;
            const int signal = findSignal(sender->metaObject(), name.mid(split), slot);
            if (signal < 0) continue;
            if (QMetaObject::connect(sender, signal, form, i, Qt::DirectConnection)) ++bound;
            break;
        }
    }
    return bound;
}

} // namespace talvo::vcl
