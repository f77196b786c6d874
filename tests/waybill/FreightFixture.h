#pragma once

#include "waybill/U_Impressao_Frete_CTRC.h"

#include "db/Connection.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "dotmatrix/TRDprint.h"

#include <QMap>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QWidget>

#include <memory>

// A small host database with the freight tables and a stand-in freight window holding the members
// that the print jobs use: Q_Fretes over the waybill list, Q_PropriedadeRural, RDprint1 and a
// selection of rows kept in dataset order, as the host's grid keeps it.
class FreightFixture {
public:
    FreightFixture();
    ~FreightFixture();

    // Adds a waybill: defaults for every column, `values` overriding them (column name -> value,
    // an invalid QVariant for null). Returns its NUMERO_CTRC.
    int addFrete(const QVariantMap& values = {});
    // Re-opens the list and picks rows by waybill number, in the order given.
    void pick(const QList<int>& numeros);

    TFretesWindowMembers members();

    std::unique_ptr<talvo::db::Connection> connection;
    talvo::db::TDatabase database;
    QWidget window;
    talvo::db::TQuery* Q_Fretes;
    talvo::db::TQuery* Q_PropriedadeRural;
    talvo::dotmatrix::TRDprint* RDprint1;
    QList<talvo::db::TBookmark> selected;
    int refreshes = 0;
    QTemporaryDir dir;

private:
    int m_next = 1;
};

// The items of one page keyed by (line, column).
struct PageItem {
    QString text;
    quint16 font;
};
QMap<QPair<int, int>, PageItem> itemsOf(const talvo::dotmatrix::TRDprint& rd, int page = 0);
