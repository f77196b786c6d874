/*
 * Builds the in-memory host database and the window that the waybill tests print from. The
 * constructor loads fixed reference rows and prepares two queries and a printer that writes to a
 * file. addFrete() then inserts waybills, pick() reloads the list and turns numbers into
 * bookmarks, and members() hands all of it to a print job, which reaches the selection and the
 * refresh through callbacks into the fixture. itemsOf() turns a recorded page into a map for the
 * checks.
 */
#include "FreightFixture.h"

#include "core/FormatSettings.h"
#include "host/db/HostDatabase.h"

#include <QApplication>
#include <QStringList>

using namespace talvo;

namespace {

void ensureApp() {
    // Static because QApplication keeps references to argc and argv for its whole life. The object
    // is made once per process and not deleted; an application that already exists is used as it
    // is.
    static int argc = 1;
    static char name[] = "test_waybill";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
}

// Apostrophes are doubled, so D'Oeste becomes 'D''Oeste'. Numbers go in unquoted with a decimal
// point, 1500.5 for instance, whatever separator FormatSettings holds.
QString sqlLiteral(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    return v.toString();
}

// Expected texts in the tests depend on these rows. Entities 10, 20 and 30 are the default sender,
// recipient and consignee; entity 40 owns both rural properties, of which 100 has no tax number of
// its own and 101 has one. Invoice 500 belongs to the default waybill, while 501, 502 and 503 lead
// to receivables of kind BL, kind AV and no kind.
const char* const baseRows = R"(
INSERT INTO TALVO__CIDADE VALUES (1, 'São Paulo', 'SP'), (2, 'Chapecó', 'SC'), (3, 'Lages', 'SC');
INSERT INTO TALVO__CEP VALUES ('88500000', 'Estrada Geral', 3);
INSERT INTO TALVO__ENTIDADE (CODIGO_ENTIDADE, NOME, TIPO_PESSOA, ENDERECO, NUMERO, CODIGO_CIDADE, CPF_CNPJ, RG_INSCRICAO)
VALUES (10, 'Frigorífico Dorvalha Ltda', 'J', 'Rua das Flores', '100', 2, '12.345.678/0001-90', '254.123.456'),
       (20, 'Mercado Central', 'J', 'Av. Brasil', '2000', 1, '98.765.432/0001-10', '110.042.490.114'),
       (30, 'Transportes Sul', 'J', 'Rua do Porto', '5', 2, '11.111.111/0001-11', '999'),
       (40, 'João Produtor', 'F', 'Linha Alta', NULL, 3, '123.456.789-00', '5.123.456');
INSERT INTO TALVO__PROPRIEDADE_RURAL VALUES
       (100, 'FAZENDA BOA VISTA', 'Estrada Geral km 4', '88500000', 40, NULL, 'PR-123'),
       (101, 'SÍTIO SÃO JOSÉ', 'Linha 7', '88500000', 40, '22.222.222/0001-22', 'PR-456');
INSERT INTO TALVO__TRANSPORTADORA VALUES (1, 'Transportes Quelmar S.A.', 'Rod. BR-282', '1000', 2, '33.333.333/0001-33', '(49) 3322-1100');
INSERT INTO TALVO__MOTORISTA VALUES (1, 'Carlos Motorista', '01234567890', '4.567.890', '987.654.321-00', '(49) 99999-0000');
INSERT INTO TALVO_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Dorvalha Alimentos S.A.');
INSERT INTO TALVO_FIS__NATUREZA_OPERACAO VALUES ('5.353', 'Prestação de serviço de transporte');
INSERT INTO TALVO_FIS__NOTA_SAIDA VALUES (500, 1, 4321, '1', '2024-03-01', 20, 45000),
       (501, 1, 9001, '1', '2024-03-05', 20, 1299.75), (502, 1, 9002, '1', '2024-03-05', 20, 500),
       (503, 1, 9003, '1', '2024-03-05', 20, 500);
INSERT INTO TALVO_FIN__ESPECIE_COBRANCA VALUES (1, 'Boleto bancário', 'BL'), (2, 'À vista', 'AV');
INSERT INTO TALVO_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, NUMERO_TITULO, ID_ESPECIE_COBRANCA)
VALUES (1, 1, '9001-1', 1), (2, 1, '9002-1', 2), (3, 1, '9003-1', NULL);
INSERT INTO TALVO_FIN__RELACIONAMENTO_TITULO_RECEBER VALUES (1, 501), (2, 502), (3, 503);
)";

} // namespace

// The comma expression makes the QApplication before anything else: connection is the first
// member, and window, a QWidget, could not be constructed without an application.
FreightFixture::FreightFixture() : connection((ensureApp(), hostdb::openMemoryDatabase(false))) {
    FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
    connection->execNative(QString::fromUtf8(baseRows));
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setHandle(connection.get());

    window.setObjectName(QStringLiteral("F_Fretes_CTRC"));
    Q_Fretes = new db::TQuery(&window);
    Q_Fretes->setObjectName(QStringLiteral("Q_Fretes"));
    Q_Fretes->SQL().setText(QStringLiteral("SELECT * FROM TALVO.V_FRETES_CTRC\n"
                                           " WHERE CODIGO_EMPRESA = :EMPRESA\n"
                                           "   AND STATUS IN (:PENDENTES, :IMPRESSOS, :CANCELADOS)\n"
                                           "   AND DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
                                           " ORDER BY NUMERO_CTRC, DATA_EMISSAO"));
    Q_PropriedadeRural = new db::TQuery(&window);
    Q_PropriedadeRural->setObjectName(QStringLiteral("Q_PropriedadeRural"));
    Q_PropriedadeRural->SQL().setText(
        QStringLiteral("SELECT * FROM TALVO.V_PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :PROPRIEDADE"));
    RDprint1 = new dotmatrix::TRDprint(&window);
    RDprint1->setObjectName(QStringLiteral("RDprint1"));
    RDprint1->TitulodoRelatorio = QStringLiteral("Emissão dos Fretes");
    RDprint1->OpcoesPreview.Preview = false;
    // With this off, the job's raw bytes go to Porta, here a file in the temporary folder that a
    // test can read back.
    RDprint1->UsaGerenciadorImpr = false;
    RDprint1->Porta = dir.filePath(QStringLiteral("lp0"));
}

FreightFixture::~FreightFixture() {
    // The destructor body runs before any member is destroyed, so the queries close while the
    // connection still exists.
    Q_Fretes->Close();
    Q_PropriedadeRural->Close();
}

int FreightFixture::addFrete(const QVariantMap& overrides) {
    // Numbers run 10, 20, 30 and so on. An override of NUMERO_CTRC leaves ID_FRETE_CTRC at the
    // counter's value, so ids stay distinct.
    const int numero = m_next++ * 10;
    QVariantMap v{
        {"ID_FRETE_CTRC", numero},
        {"CODIGO_EMPRESA", 1},
        {"NUMERO_CTRC", numero},
        {"SERIE", "1"},
        {"DATA_EMISSAO", "2024-03-05"},
        {"STATUS", "P"},
        {"CODIGO_NATUREZA_OPERACAO", "5.353"},
        {"CODIGO_REMETENTE", 10},
        {"PROPRIEDADE_RURAL_REMETENTE", 0},
        {"CODIGO_DESTINATARIO", 20},
        {"PROPRIEDADE_RURAL_DESTINATARIO", 0},
        {"CODIGO_CONSIGNATARIO", 30},
        {"ENDERECO_CONSIGNATARIO", "Rua do Porto 5"},
        {"CIDADE_CONSIGNATARIO", "Itajaí"},
        {"UF_CONSIGNATARIO", "SC"},
        {"QUEMPAGA", 0},
        {"PESO_FRETE", 1500.5},
        {"VALOR_SUBTOTAL", 1234.5},
        {"VALOR_SEC_CAT", 10},
        {"VALOR_DESPESAS", 20},
        {"VALOR_PEDAGIO", 30.25},
        {"VALOR_OUTROS", 5},
        {"VALOR_TOTAL", 1299.75},
        {"BASE_CALCULO", 1299.75},
        {"ALIQUOTA", 12},
        {"VALOR_ICMS", 155.97},
        {"DESCRICAO_NATUREZA", "Carne bovina"},
        {"QTDE_VOLUMES", 40},
        {"ESPECIE", "Caixas"},
        {"PESO_FATURA", 1450},
        {"M3_LITROS", "12 m3"},
        {"TOTAL_FATURA", 45000},
        {"SEQUENCIAL_NOTA_SAIDA", 500},
        {"OBSERVACAO", "ABC\r\nDEF"},
        {"CODIGO_TRANSPORTADORA", 1},
        {"CODIGO_MOTORISTA", 1},
        {"PLACA", "ABC1D23"},
        {"PLACA_CARRETA", "XYZ9K87"},
        {"CIDADE_PLACA", "Chapecó"},
    };
    // A column without a default, such as ID_PROPRIEDADE_REMETENTE, is added here.
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        v[it.key()] = it.value();
    // QMap iterates in key order and keys() uses the same order, so each value lines up with its
    // column name.
    QStringList values;
    for (const QVariant& value : v)
        values << sqlLiteral(value);
    connection->execNative(QStringLiteral("INSERT INTO TALVO__FRETES_CTRC (%1) VALUES (%2);")
                               .arg(v.keys().join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    return v.value("NUMERO_CTRC").toInt();
}

TFretesWindowMembers FreightFixture::members() {
    TFretesWindowMembers m;
    m.Q_Fretes = Q_Fretes;
    m.Q_PropriedadeRural = Q_PropriedadeRural;
    m.RDprint1 = RDprint1;
    // Both callbacks capture the fixture, which therefore has to outlive any use of the returned
    // struct.
    m.SelectedRows = [this] { return selected; };
    m.RefreshList = [this] {
        ++refreshes;
        RecarregaFretes(*Q_Fretes, true, true, false, Variant(1), QDateTime(QDate(2024, 1, 1), QTime()),
                        QDateTime(QDate(2024, 12, 31), QTime()));
    };
    return m;
}

void FreightFixture::pick(const QList<int>& numeros) {
    RecarregaFretes(*Q_Fretes, true, true, false, Variant(1), QDateTime(QDate(2024, 1, 1), QTime()),
                    QDateTime(QDate(2024, 12, 31), QTime()));
    selected.clear();
    for (int numero : numeros) {
        // A waybill that exists can still be missing here: the reload above leaves out cancelled
        // ones, other companies and dates outside 2024.
        if (!Q_Fretes->Locate(QStringLiteral("NUMERO_CTRC"), Variant(numero)))
            throw std::runtime_error("waybill not in the list");
        selected << Q_Fretes->GetBookmark();
    }
    // The grid keeps its selection in dataset order, whatever the order of the clicks.
    std::sort(selected.begin(), selected.end(), [this](const db::TBookmark& a, const db::TBookmark& b) {
        return Q_Fretes->CompareBookmarks(a, b) < 0;
    });
    // Locate() left the cursor on the last number searched; the job starts from the first row
    // instead.
    Q_Fretes->First();
}

QMap<QPair<int, int>, PageItem> itemsOf(const dotmatrix::TRDprint& rd, int page) {
    QMap<QPair<int, int>, PageItem> items;
    for (const dotmatrix::PrintItem& item : rd.pages().page(page)) {
        const auto key = qMakePair(item.line, item.column);
        // Inserting a second item would silently replace the first and hide an overprint, so a
        // shared place is an error.
        if (items.contains(key)) throw std::runtime_error("two items at one place");
        items.insert(key, {item.text, item.font});
    }
    return items;
}
