#pragma once

#include "jsonmap/TListaDeDadosParaJSON.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace talvo::db {
class TDataSet;
}

// Kind of value a mapping writes into the payment-slip service's JSON.
enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping: which dataset column feeds which JSON property, and as what kind of value.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// The field maps of the payment-slip registration service: the slip with payer and account
// (keyed by dataset column), the print kind, and the beneficiary, account and agreement data (keyed
// by JSON property). Built by CriaMapasDeDadosParaJSON when the library loads, released by
// LiberaMapasDeDadosParaJSON when it unloads; empty (nullptr) outside that time.
extern std::unique_ptr<TListaDeDadosParaJSON> MapaBoleto;
extern std::unique_ptr<TListaDeDadosParaJSON> MapaImpressao;
extern std::unique_ptr<TListaDeDadosParaJSON> MapaCedente;
extern std::unique_ptr<TListaDeDadosParaJSON> MapaConta;
extern std::unique_ptr<TListaDeDadosParaJSON> MapaConvenio;

// Builds the five maps (in the order above); maps already built are released and built anew.
void CriaMapasDeDadosParaJSON();
// Releases the five maps in the order above, each mapping in list order, and clears the variables.
void LiberaMapasDeDadosParaJSON();

// The JSON properties of the dataset's current record through a map. Each pair writes the property
// NomeColunaAPI (or, when that is empty, the key) from the column NomeColunaDataSet (or, when that is
// empty, the column named like the key), found without regard to case; pairs without a property name
// or whose column the dataset lacks are left out. Values by kind:
//   tpString    the column's text; numbers with '.' and no grouping, dates as dd/mm/yyyy
//   tpNumeric   a JSON number               tpMoney   a JSON number rounded to two decimals
//   tpInteger   a JSON whole number          tpBoolean true/false (a number is true unless 0)
//   tpDate      "dd/mm/yyyy"                 tpDateTime "dd/mm/yyyy hh:nn:ss"
// A null column gives JSON null. A value that cannot take its kind throws talvo::EConvertError
// naming the column.
QJsonObject RegistroParaJSON(const talvo::db::TDataSet& dataSet, const TListaDeDadosParaJSON& mapa);
