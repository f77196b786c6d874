#pragma once

#include "commission/ValidacaoTipoComissao.h"

#include "core/Variant.h"
#include "vcl/VclTypes.h"

#include <QString>

#include <optional>

// A row of a criteria or tax dataset as the checks before its post see it: its fields by name, any letter
// case.
class RegistroCriterio {
public:
    virtual ~RegistroCriterio() = default;
    virtual talvo::Variant valor(const QString& campo) const = 0;
    virtual void define(const QString& campo, const talvo::Variant& valor) = 0;

    // The field's value, null counting as 0.
    double numero(const QString& campo) const;
    // Whether the field holds anything but blanks.
    bool informado(const QString& campo) const;
};

// Why a row was refused: the message, its icon and caption, and the edit of the row's window that gets
// the focus (objectName, empty: none).
struct RecusaCriterio {
    QString mensagem;
    talvo::vcl::TMsgDlgType tipo = talvo::vcl::TMsgDlgType::mtError;
    QString titulo;
    QString foco;
};

// A code typed on the row: the lookup that turns it into the stored key, and the refusal when it matches
// nothing.
struct CodigoDigitado {
    QString tabela;
    QString coluna;      // the stored key, read from the table
    QString chave;       // the code column of the table
    QString campoCodigo; // the row's field with the typed code
    QString campoChave;  // the row's field that stores the key
    QString mensagem;
    QString foco;
};

// Stores the key of a typed code: null when the code is empty, the key when the code is found. A code
// that matches nothing is refused rather than stored as null, which would widen the row to every code.
std::optional<RecusaCriterio> traduzCodigo(RegistroCriterio& registro, const BuscaDeCampo& busca,
                                           const CodigoDigitado& codigo);
