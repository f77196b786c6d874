#pragma once

#include "commission/RegistroCriterio.h"

namespace talvo::db {
class TDataSet;
}

// A criteria or tax row as its checks see it: the current record of its dataset.
class RegistroNoDataSet : public RegistroCriterio {
public:
    explicit RegistroNoDataSet(talvo::db::TDataSet* dados) : m_dados(dados) {}
    talvo::Variant valor(const QString& campo) const override;
    void define(const QString& campo, const talvo::Variant& valor) override;

private:
    talvo::db::TDataSet* m_dados;
};
