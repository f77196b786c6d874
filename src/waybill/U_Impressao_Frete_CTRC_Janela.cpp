/*
 * Turns a host window into the TFretesWindowMembers record that the print jobs work from.
 * Components are looked up by object name and type, and a missing one raises an exception. The
 * record also carries two closures that read the grid selection and the filter controls when they
 * are called, so they see the state of that moment. Each entry point builds a fresh record and
 * passes it to the overload that takes the members.
 */
#include "waybill/U_Impressao_Frete_CTRC.h"
#include "waybill/U_Impressao_Frete_CTRC_Dorvalha.h"
#include "waybill/U_Impressao_Frete_CTRC_Quelmar.h"

#include "core/Exception.h"
#include "db/TQuery.h"
#include "dotmatrix/TRDprint.h"
#include "vcl/TBookmarkList.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBLookupComboBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPointer>
#include <QWidget>

// The host window side of the print jobs: its members found by name, and the entry points that take
// the host's window variable.

using talvo::Variant;
using talvo::db::TQuery;
using talvo::dotmatrix::TRDprint;

namespace {

// Searches all descendants, not just direct children. A component with the right name but another
// type counts as missing, and the result is never null.
template <typename T> T* member(QWidget* window, const char* name) {
    auto* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        throw talvo::Exception(
            QStringLiteral("A janela de fretes não tem o componente %1.").arg(QLatin1String(name)));
    return found;
}

QObject* anyMember(QWidget* window, const char* name) {
    return member<QObject>(window, name);
}

// A control that is not a Qt button is asked for its Checked property; if it has none, the invalid
// QVariant reads as false.
bool ticked(QWidget* window, const char* name) {
    QObject* box = anyMember(window, name);
    if (auto* button = qobject_cast<QAbstractButton*>(box)) return button->isChecked();
    return box->property("Checked").toBool();
}

QDateTime dateOf(QWidget* window, const char* name) {
    QObject* edit = anyMember(window, name);
    if (auto* dateEdit = qobject_cast<QDateTimeEdit*>(edit)) return dateEdit->dateTime();
    // The first property holding a valid date wins. canConvert looks at the type alone, so isValid
    // is needed to reject text that does not parse.
    for (const char* property : {"DateTime", "Date", "dateTime"}) {
        const QVariant v = edit->property(property);
        if (v.canConvert<QDateTime>() && v.toDateTime().isValid()) return v.toDateTime();
    }
    throw talvo::Exception(QStringLiteral("%1 não informa uma data.").arg(QLatin1String(name)));
}

Variant keyValueOf(QWidget* window, const char* name) {
    QObject* lookup = anyMember(window, name);
    if (auto* combo = qobject_cast<talvo::vcl::TDBLookupComboBox*>(lookup)) return combo->KeyValue();
    const QVariant v = lookup->property("KeyValue");
    if (v.isNull() || !v.isValid()) return Variant();
    // Text that reads as a number becomes one: "12" gives 12, while "A1" stays text. No key gives
    // an empty Variant.
    bool ok = false;
    const double number = v.toDouble(&ok);
    return ok ? Variant(number) : Variant(v.toString());
}

QList<talvo::db::TBookmark> selectedRowsOf(talvo::vcl::TDBGrid& grid) {
    const talvo::vcl::TBookmarkList& selected = *grid.SelectedRows();
    QList<talvo::db::TBookmark> rows;
    rows.reserve(selected.Count());
    for (int i = 0; i < selected.Count(); ++i)
        rows << selected[i];
    return rows;
}

} // namespace

TFretesWindowMembers FretesWindowMembers(QWidget* window) {
    if (!window) throw talvo::Exception(QStringLiteral("A janela de fretes não foi informada."));
    TFretesWindowMembers m;
    m.Q_Fretes = member<TQuery>(window, "Q_Fretes");
    m.Q_PropriedadeRural = member<TQuery>(window, "Q_PropriedadeRural");
    m.RDprint1 = member<TRDprint>(window, "RDprint1");
    // The QPointer turns null when the grid is destroyed, which lets the closure report a closed
    // window.
    QPointer<talvo::vcl::TDBGrid> grid = member<talvo::vcl::TDBGrid>(window, "DBGrid1");
    m.SelectedRows = [grid] {
        if (!grid) throw talvo::Exception(QStringLiteral("A janela de fretes foi fechada."));
        return selectedRowsOf(*grid);
    };
    TQuery* fretes = m.Q_Fretes;
    // Holds plain pointers, so call it only while the window exists.
    m.RefreshList = [window, fretes] {
        RecarregaFretes(*fretes, ticked(window, "cbPendentes"), ticked(window, "cbImpressos"),
                        ticked(window, "cbCancelados"), keyValueOf(window, "DBLookupComboBox1"),
                        dateOf(window, "AdrockDateTimeEdit1"), dateOf(window, "AdrockDateTimeEdit2"));
    };
    return m;
}

void ImprimeFreteCTRC_Dorvalha(QWidget*& freightWindow) {
    ImprimeFreteCTRC_Dorvalha(FretesWindowMembers(freightWindow));
}

void ImprimeFreteCTRC_Quelmar(QWidget*& freightWindow) {
    ImprimeFreteCTRC_Quelmar(FretesWindowMembers(freightWindow));
}
