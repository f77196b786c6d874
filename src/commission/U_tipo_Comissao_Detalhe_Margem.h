#pragma once

#include "framework/C_DetailGrid2.h"

namespace talvo::vcl {
class TDBNumEdit;
}

// One margin criterion of a type: a band of margin, a band of days to due date and the rate, typed as
// numbers into the current row of the detail window's margin criteria.
class TF_Tipo_Comissao_Detalhe_Margem : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Tipo_Comissao_Detalhe_Margem(QWidget* owner = nullptr);

    talvo::vcl::TDBNumEdit* dbnALIQUOTA_INICIAL;
    talvo::vcl::TDBNumEdit* dbnALIQUOTA_FINAL;
    talvo::vcl::TDBNumEdit* dbnVENCIMENTO_INICIAL;
    talvo::vcl::TDBNumEdit* dbnVENCIMENTO_FINAL;
    talvo::vcl::TDBNumEdit* dbnALIQUOTA;

public Q_SLOTS:
    void FormShow() override;
};
