#pragma once

#include "waybill/U_Impressao_Frete_CTRC.h"

class QWidget;

// Prints the waybills selected in the host's freight window on the Dorvalha form.
// `freightWindow` is the host's variable holding its TF_Fretes_CTRC instance; it is read, never changed.
void ImprimeFreteCTRC_Dorvalha(QWidget*& freightWindow);
void ImprimeFreteCTRC_Dorvalha(const TFretesWindowMembers& window);

// The Dorvalha items of the current waybill.
void ImprimeFreteDorvalha(TImpressaoFreteCTRC& frame);
// "AV" when the freight invoice has no receivable with a collection kind, else that kind's type; `query`
// holds SqlTipoCobrancaFrete().
QString TipoCobrancaFrete(talvo::db::TQuery& query, double sequencialNotaFrete);
QString SqlTipoCobrancaFrete();
