#include "waybill/U_Impressao_Frete_CTRC_Dorvalha.h"

#include "core/FormatFloat.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "dotmatrix/TRDprint.h"

using talvo::dotmatrix::SemCor;
using talvo::dotmatrix::TRDprint;

namespace {

const TLayoutFrete LayoutDorvalha{36, 140};

} // namespace

// Binds the parameter before opening, reads the first column of the first row, and closes the
// query once the text is held in a local. No row at all yields "AV".
QString TipoCobrancaFrete(talvo::db::TQuery& query, double sequencialNotaFrete) {
    query.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_FRETE")).setAsFloat(sequencialNotaFrete);
    query.Open();
    const QString tipo = query.IsEmpty() ? QStringLiteral("AV") : query.Fields(0)->AsString();
    query.Close();
    return tipo;
}

// Goes from the freight invoice through the relation table to its receivables, and from each to
// its collection kind. DISTINCT folds several receivables of the same type into one row.
QString SqlTipoCobrancaFrete() {
    return QStringLiteral("SELECT DISTINCT TMP.tipo\n"
                          " FROM ( \n"
                          "SELECT EC.TIPO \n"
                          "   FROM TALVO_FIN.RELACIONAMENTO_TITULO_RECEBER RC,\n"
                          "   TALVO_FIN.ESPECIE_COBRANCA EC,     \n"
                          "TALVO_FIN.TITULO_RECEBER TR    \n"
                          "  WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA \n"
                          "    AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER  \n"
                          "    AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE  ) TMP");
}

void ImprimeFreteDorvalha(TImpressaoFreteCTRC& f) {
    const QString tipoCobranca = TipoCobrancaFrete(f.Consulta(SqlTipoCobrancaFrete()),
                                                   f.Numero(CampoFrete::SEQUENCIAL_NOTA_SAIDA_FRETE));
    TRDprint& rd = f.RDprint1();
    // These two helpers fix the font argument at 0 and the colour at SemCor, so a call below
    // carries just position and text.
    const auto imp = [&rd](int linha, int coluna, const QString& texto) {
        rd.Imprimir(linha, coluna, texto, 0, SemCor);
    };
    const auto impD = [&rd](int linha, int coluna, const QString& texto) {
        rd.ImprimirDireita(linha, coluna, texto, 0, SemCor);
    };
    const auto valor = [&f](CampoFrete campo) {
        return talvo::FormatFloat(QStringLiteral("0.00"), f.Numero(campo));
    };

    imp(2, 120, f.Texto(CampoFrete::CODIGO_NATUREZA_OPERACAO));
    // Padded with zeros to six digits: 123 prints as 000123.
    imp(3, 120, talvo::FormatFloat(QStringLiteral("000000"), f.Numero(CampoFrete::NUMERO_CTRC)));
    imp(4, 120, f.Texto(CampoFrete::DATA_EMISSAO));

    const TParteFrete remetente = f.Remetente();
    imp(8, 12, remetente.nome);
    imp(9, 12, remetente.endereco);
    imp(10, 12, remetente.cidade);
    imp(10, 60, remetente.uf);
    imp(11, 12, remetente.inscricao);
    imp(11, 41, remetente.cpf);

    const TParteFrete destinatario = f.Destinatario();
    imp(8, 81, destinatario.nome);
    imp(9, 81, destinatario.endereco);
    imp(10, 81, destinatario.cidade);
    imp(10, 130, destinatario.uf);
    // The form's registration box starts one column further left for a rural producer.
    imp(11, destinatario.rural ? 80 : 81, destinatario.inscricao);
    imp(11, 110, destinatario.cpf);

    imp(13, 12, f.Texto(CampoFrete::NOME_CONSIGNATARIO));
    imp(14, 12, f.Texto(CampoFrete::ENDERECO_CONSIGNATARIO));
    imp(15, 12, f.Texto(CampoFrete::CIDADE_CONSIGNATARIO));
    imp(15, 60, f.Texto(CampoFrete::UF_CONSIGNATARIO));

    // Two choices pick one of four columns for the X. With "AV", QUEMPAGA 0 marks column 24 and
    // other values 30; with another type the columns are 50 and 57.
    const bool pago = f.Inteiro(CampoFrete::QUEMPAGA) == 0;
    if (tipoCobranca == QLatin1String("AV"))
        imp(17, pago ? 24 : 30, QStringLiteral("X"));
    else
        imp(17, pago ? 50 : 57, QStringLiteral("X"));

    impD(20, 11, valor(CampoFrete::PESO_FRETE));
    impD(20, 29, valor(CampoFrete::VALOR_SUBTOTAL));
    // Columns 43 and 56 get a constant zero text, whatever the waybill holds.
    impD(20, 43, QStringLiteral("0,00"));
    impD(20, 56, QStringLiteral("0,00"));
    impD(20, 66, valor(CampoFrete::VALOR_DESPESAS));
    impD(20, 76, valor(CampoFrete::VALOR_OUTROS));
    impD(20, 94, valor(CampoFrete::VALOR_TOTAL));
    impD(20, 110, valor(CampoFrete::BASE_CALCULO));
    // The rate has one decimal place, unlike the amounts around it.
    impD(20, 119, talvo::FormatFloat(QStringLiteral("0.0"), f.Numero(CampoFrete::ALIQUOTA)));
    impD(20, 132, valor(CampoFrete::VALOR_ICMS));

    imp(23, 3, f.Texto(CampoFrete::DESCRICAO_NATUREZA));
    imp(23, 25, talvo::FormatFloat(QStringLiteral("0"), f.Numero(CampoFrete::QTDE_VOLUMES)));
    imp(23, 37, f.Texto(CampoFrete::ESPECIE));
    impD(23, 63, valor(CampoFrete::PESO_FATURA));
    impD(23, 84, valor(CampoFrete::TOTAL_FATURA));

    imp(25, 3, talvo::FormatFloat(QStringLiteral("000000"), f.Numero(CampoFrete::NOTA_SAIDA_TRANSPORTADA)));
    imp(28, 6, ObservacaoEmUmaLinha(f.Texto(CampoFrete::OBSERVACAO)));
}

void ImprimeFreteCTRC_Dorvalha(const TFretesWindowMembers& window) {
    TImpressaoFreteCTRC(window).Executa(LayoutDorvalha, ImprimeFreteDorvalha);
}
