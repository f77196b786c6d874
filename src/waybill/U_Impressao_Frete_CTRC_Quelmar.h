#pragma once

#include "waybill/U_Impressao_Frete_CTRC.h"

class QWidget;

// Prints the waybills selected in the host's freight window on the Quelmar form.
// `freightWindow` is the host's variable holding its TF_Fretes_CTRC instance; it is read, never changed.
void ImprimeFreteCTRC_Quelmar(QWidget*& freightWindow);
void ImprimeFreteCTRC_Quelmar(const TFretesWindowMembers& window);

// The Quelmar items of the current waybill.
void ImprimeFreteQuelmar(TImpressaoFreteCTRC& frame);
