/*
 * Lays out one waybill at fixed line and column positions of the Quelmar form. The entry point
 * hands Executa the layout and the printing function, which reads fields from the frame and sends
 * them to its RDprint1. Unlike the Dorvalha form, the font is chosen for each item and no
 * collection type is queried, so the payment mark depends on QUEMPAGA alone.
 */
#include "waybill/U_Impressao_Frete_CTRC_Quelmar.h"

#include "core/FormatFloat.h"
#include "dotmatrix/TRDprint.h"

using talvo::dotmatrix::SemCor;
using talvo::dotmatrix::TRDprint;

namespace {

const TLayoutFrete LayoutQuelmar{48, 140};
constexpr quint16 F10 = talvo::dotmatrix::Fonte::Cpi10; // 10 characters per inch
constexpr quint16 F17 = talvo::dotmatrix::Fonte::Cpi17; // 17 characters per inch

} // namespace

void ImprimeFreteQuelmar(TImpressaoFreteCTRC& f) {
    TRDprint& rd = f.RDprint1();
    // Same pair of helpers as on the Dorvalha form, but with the font left to the caller, since
    // neighbouring items on one line may differ in pitch.
    const auto imp = [&rd](int linha, int coluna, quint16 fonte, const QString& texto) {
        rd.Imprimir(linha, coluna, texto, fonte, SemCor);
    };
    const auto impD = [&rd](int linha, int coluna, quint16 fonte, const QString& texto) {
        rd.ImprimirDireita(linha, coluna, texto, fonte, SemCor);
    };
    const auto texto = [&f](CampoFrete campo) { return f.Texto(campo); };
    const auto valor = [&f](CampoFrete campo) {
        return talvo::FormatFloat(QStringLiteral("0.00"), f.Numero(campo));
    };

    imp(6, 86, F10, texto(CampoFrete::CODIGO_NATUREZA_OPERACAO));
    // The form has separate boxes for day, month and year, so the text is cut by position and must
    // have the shape dd/mm/yyyy: "05/12/2026" gives "05", "12" and "2026". On a shorter text, mid
    // returns what is there or an empty string.
    const QString emissao = texto(CampoFrete::DATA_EMISSAO);
    imp(8, 83, F10, emissao.mid(0, 2));
    imp(8, 90, F10, emissao.mid(3, 2));
    imp(8, 97, F10, emissao.mid(6, 4));

    const TParteFrete remetente = f.Remetente();
    imp(10, 11, F10, remetente.nome);
    imp(12, 11, F10, remetente.endereco);
    imp(13, 11, F10, remetente.cidade);
    imp(13, 76, F10, remetente.uf);
    imp(14, 11, F10, remetente.cpf);
    imp(15, 11, F10, remetente.inscricao);

    // The rural flag is not consulted here: the registration prints at column 11 for every
    // recipient, and below the CPF rather than beside it.
    const TParteFrete destinatario = f.Destinatario();
    imp(17, 11, F10, destinatario.nome);
    imp(19, 11, F10, destinatario.endereco);
    imp(20, 11, F10, destinatario.cidade);
    imp(20, 76, F10, destinatario.uf);
    imp(21, 11, F10, destinatario.cpf);
    imp(22, 11, F10, destinatario.inscricao);

    // QUEMPAGA 0 marks column 12, other values column 24.
    imp(24, f.Inteiro(CampoFrete::QUEMPAGA) == 0 ? 12 : 24, F10, QStringLiteral("X"));
    // Delivery city: the one typed on the waybill, else the recipient entity's own (never the farm's).
    imp(24, 63, F10,
        f.Nulo(CampoFrete::CIDADE_DESTINATARIO) ? texto(CampoFrete::CID_DESTIN)
                                                : texto(CampoFrete::CIDADE_DESTINATARIO));

    imp(28, 1, F17, texto(CampoFrete::DESCRICAO_NATUREZA));
    imp(28, 29, F10, talvo::FormatFloat(QStringLiteral("0"), f.Numero(CampoFrete::QTDE_VOLUMES)));
    imp(28, 42, F10, texto(CampoFrete::ESPECIE));
    impD(28, 71, F10, valor(CampoFrete::PESO_FATURA));
    // Printed as the stored text, without the two-decimal format of the values beside it.
    impD(28, 83, F10, texto(CampoFrete::M3_LITROS));
    imp(28, 86, F10,
        talvo::FormatFloat(QStringLiteral("000000"), f.Numero(CampoFrete::NOTA_SAIDA_TRANSPORTADA)));
    impD(28, 130, F10, valor(CampoFrete::TOTAL_FATURA));

    // The charges share one line, several of them in the 17-pitch font, whose narrower characters
    // take less room.
    impD(32, 16, F17, valor(CampoFrete::PESO_FRETE));
    impD(32, 35, F10, valor(CampoFrete::VALOR_SUBTOTAL));
    impD(32, 47, F17, valor(CampoFrete::VALOR_SEC_CAT));
    impD(32, 58, F17, valor(CampoFrete::VALOR_DESPESAS));
    impD(32, 67, F17, valor(CampoFrete::VALOR_PEDAGIO));
    impD(32, 76, F17, valor(CampoFrete::VALOR_OUTROS));
    impD(32, 94, F10, valor(CampoFrete::VALOR_TOTAL));
    impD(32, 110, F10, valor(CampoFrete::BASE_CALCULO));
    impD(32, 119, F10, talvo::FormatFloat(QStringLiteral("0.0"), f.Numero(CampoFrete::ALIQUOTA)));
    impD(32, 130, F10, valor(CampoFrete::VALOR_ICMS));

    // Two blocks run side by side down these lines: the carrier from column 10, the driver and the
    // vehicle from column 78. A new item must keep clear of both.
    imp(36, 10, F10, texto(CampoFrete::RAZAO_SOCIAL_TRANSPORTADORA));
    imp(36, 78, F10, texto(CampoFrete::NOME_MOTORISTA));
    imp(37, 10, F10, texto(CampoFrete::ENDERECO_TRANSPORTADORA));
    imp(37, 78, F10, texto(CampoFrete::CNH_MOTORISTA));
    imp(37, 105, F10, texto(CampoFrete::RG_MOTORISTA));
    imp(38, 10, F10, texto(CampoFrete::CIDADE_TRANSPORTADORA));
    imp(38, 78, F10, texto(CampoFrete::PLACA));
    imp(38, 112, F10, texto(CampoFrete::PLACA_CARRETA));
    imp(39, 10, F10, texto(CampoFrete::CGC_TRANSPORTADORA));
    imp(39, 47, F10, texto(CampoFrete::TELEFONE_TRANSPORTADORA));
    imp(39, 78, F10, texto(CampoFrete::CIDADE_PLACA));
    imp(40, 78, F10, texto(CampoFrete::FONE_MOTORISTA));
    imp(40, 105, F10, texto(CampoFrete::CPF_MOTORISTA));

    // Recorded last; the page order puts it between lines 32 and 36.
    imp(34, 82, F17, ObservacaoEmUmaLinha(texto(CampoFrete::OBSERVACAO)));
}

void ImprimeFreteCTRC_Quelmar(const TFretesWindowMembers& window) {
    TImpressaoFreteCTRC(window).Executa(LayoutQuelmar, ImprimeFreteQuelmar);
}
