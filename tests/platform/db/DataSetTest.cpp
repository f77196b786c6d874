/*
 * Drives queries against a live database and checks what their datasets show, what they hold back
 * and what reaches the tables. A query opens on the database object the fixture attaches to the
 * test's connection. Edits are posted and then go straight to the table, or into a cache settled
 * by ApplyUpdates and CommitUpdates or dropped by CancelUpdates. Tables are read back through the
 * connection itself, so the dataset's view and the stored rows are checked separately.
 * Parameterised tests need SQL that suits both engines; the others may use one engine's own
 * syntax.
 */
#include "DbFixture.h"

#include "db/StatementTrace.h"
#include "db/TBlobField.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TDateTimeField.h"
#include "db/TFloatField.h"
#include "db/TMemoField.h"
#include "db/TQuery.h"
#include "db/TStringField.h"
#include "db/TUpdateSQL.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <optional>

using namespace talvo;
using namespace talvo::db;

namespace {

// Binds a database object to the base fixture's connection and owns the objects that the helpers
// create for a test.
class DataSetFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // A skip requested in the base SetUp ends only that function, so this one has to check for
        // it; going on would use a connection that a skipped test may not have.
        if (IsSkipped()) return;
        database = new TDatabase(&owner);
        database->setObjectName(QStringLiteral("Database1"));
        database->setHandle(conn.get());
    }
    void TearDown() override {
        // Goes before the base teardown because the database object still refers to the
        // connection. After a skip the pointer is null, which delete accepts. Deleting a child
        // also takes it off its parent's list, so the owner does not delete it again.
        delete database;
        DbFixture::TearDown();
    }

    // The query is a child of the owner, so tests need not delete it. Its object name shows up in
    // error details, as in "Q_Teste: Update failed".
    TQuery* query(const QString& sql, const QString& name = QStringLiteral("Q_Teste")) {
        auto* q = new TQuery(&owner);
        q->setObjectName(name);
        q->SQL().setText(sql);
        return q;
    }

    // A query over the commission types editable through cached updates and an update object.
    TQuery* editableTypes() {
        TQuery* q = query(QStringLiteral("select id_tipo_comissao, descricao, sequencial_especie_comissao "
                                         "from talvo_fin.tipo_comissao order by id_tipo_comissao"));
        auto* upd = new TUpdateSQL(&owner);
        // The key is both written and searched for, so the statement needs two values of it: the
        // plain name binds the edited value, the OLD_ prefix the value read. Changing key 1 to 10
        // thus sets 10 where the key is 1; searching by the new value would find no row.
        upd->ModifySQL().setText(QStringLiteral("update talvo_fin.tipo_comissao set id_tipo_comissao = "
                                                ":id_tipo_comissao, descricao = :descricao\n"
                                                " where id_tipo_comissao = :OLD_ID_TIPO_COMISSAO"));
        upd->InsertSQL().setText(
            QStringLiteral("insert into talvo_fin.tipo_comissao (id_tipo_comissao, descricao) "
                           "values (:id_tipo_comissao, :descricao)"));
        upd->DeleteSQL().setText(
            QStringLiteral("delete talvo_fin.tipo_comissao where id_tipo_comissao = :old_id_tipo_comissao"));
        q->setUpdateObject(upd);
        q->setCachedUpdates(true);
        return q;
    }

    // Asks the connection directly instead of a dataset, so cached edits do not show up and only
    // written rows do. The list is in key order, which moves a row when its key changes.
    QStringList descriptions() {
        QStringList out;
        auto c = conn->query(
            QStringLiteral("select descricao from talvo_fin.tipo_comissao order by id_tipo_comissao"));
        while (c->next())
            out << c->value(0).asString();
        return out;
    }

    QObject owner;
    TDatabase* database = nullptr;
};

class DataSetOnBothEngines : public DataSetFixture, public ::testing::WithParamInterface<Connection::Engine> {
protected:
    Connection::Engine engine() const override { return GetParam(); }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, DataSetOnBothEngines, bothEngines(),
                         [](const auto& info) { return engineName(info.param); });

TEST_P(DataSetOnBothEngines, FieldsFollowTheColumnTypesAndAreFoundIgnoringCase) {
    TQuery* q = query(QStringLiteral("select * from talvo_fin.tipo_comissao order by id_tipo_comissao"));
    q->setDatabaseName(QStringLiteral("data_base"));
    q->Open();
    ASSERT_EQ(q->FieldCount(), 6);
    const QList<QPair<const char*, const char*>> classes{{"id_tipo_comissao", "talvo::db::TFloatField"},
                                                         {"Descricao", "talvo::db::TStringField"},
                                                         {"DATA_CADASTRO", "talvo::db::TDateTimeField"},
                                                         {"obs", "talvo::db::TMemoField"},
                                                         {"LOGO", "talvo::db::TBlobField"}};
    for (const auto& [name, cls] : classes)
        EXPECT_STREQ(q->FieldByName(QLatin1String(name))->metaObject()->className(), cls) << name;
    EXPECT_EQ(q->Fields(1)->FieldName(), "DESCRICAO");
    EXPECT_EQ(q->Fields(1)->objectName(), "DESCRICAO");
    EXPECT_EQ(q->Fields(1)->Size(), 60);
    EXPECT_EQ(q->FindField(QStringLiteral("nada")), nullptr);
    EXPECT_THROW(q->FieldByName(QStringLiteral("nada")), EDatabaseError);

    EXPECT_EQ(q->FieldByName(QStringLiteral("DATA_CADASTRO"))->AsDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    TField* id = q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"));
    // A display format changes what is shown, not what is held: the value 1 displays as 000001 and
    // still reads back as the integer 1.
    id->setDisplayFormat(QStringLiteral("000000"));
    EXPECT_EQ(id->DisplayText(), "000001");
    EXPECT_EQ(id->AsInteger(), 1);
    EXPECT_TRUE(q->FieldByName(QStringLiteral("OBS"))->IsNull());

    // Both columns carry the same name, which a lookup by name could not tell apart, so the second
    // field gets a numeric suffix.
    TQuery* joined =
        query(QStringLiteral("select a.codigo_empresa, b.codigo_empresa from talvo_fis.empresa a "
                             "join talvo_fis.empresa b on b.codigo_empresa = a.codigo_empresa"),
              QStringLiteral("Q_Join"));
    joined->Open();
    EXPECT_EQ(joined->Fields(1)->FieldName(), "CODIGO_EMPRESA_1");

    q->SQL().add(QString()); // any change closes the query
    EXPECT_FALSE(q->Active());

    TQuery* lost = query(QStringLiteral("select 1 from dual"));
    lost->setDatabaseName(QStringLiteral("Outra_Base"));
    EXPECT_THROW(lost->Open(), EDatabaseError);
}

TEST_P(DataSetOnBothEngines, NavigationLocateAndBookmarks) {
    TQuery* q =
        query(QStringLiteral("select codigo_especie, nome from talvo_fin.especie_comissao order by 1"));
    q->Open();
    EXPECT_TRUE(q->Bof());
    EXPECT_EQ(q->RecNo(), 1);
    QStringList seen;
    // Eof becomes true when a Next finds no further row, not on reaching the last one. That is why
    // the loop sees the third name, and why the cursor still stands on record 3 afterwards.
    for (; !q->Eof(); q->Next())
        seen << q->FieldByName(QStringLiteral("nome"))->AsString();
    EXPECT_EQ(seen, (QStringList{"Comissão Fixa", "Estorno", "conta gráfica"}));
    EXPECT_EQ(q->RecNo(), 3);
    q->Prior();
    EXPECT_EQ(q->RecNo(), 2);
    // MoveBy returns the distance really covered. From record 2 a request for -5 can go back one
    // row, so the result is -1, and Bof is set because the move ran into the start.
    EXPECT_EQ(q->MoveBy(-5), -1);
    EXPECT_TRUE(q->Bof());
    q->Last();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecordCount(), 3);

    EXPECT_TRUE(q->Locate(QStringLiteral("NOME"), Variant("CONTA GRÁFICA"), loCaseInsensitive));
    EXPECT_EQ(q->RecNo(), 3);
    const TBookmark mark = q->GetBookmark();
    // The cursor is on record 3 and the match is record 2, so the search covers rows before the
    // current one as well. With loPartialKey the prefix Est is enough; without options the next
    // call wants the whole text in the same case and finds nothing.
    EXPECT_TRUE(q->Locate(QStringLiteral("nome"), Variant("Est"), loPartialKey));
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_FALSE(q->Locate(QStringLiteral("nome"), Variant("estorno")));
    EXPECT_TRUE(q->Locate(QStringLiteral("codigo_especie;nome"), {Variant(101.0), Variant("Comissão Fixa")}));
    EXPECT_EQ(q->CompareBookmarks(q->GetBookmark(), mark), -1);
    q->GotoBookmark(mark);
    EXPECT_EQ(q->FieldByName(QStringLiteral("codigo_especie"))->AsInteger(), 103);

    // Bookmarks belong to one opening of the query. Although the same statement returns the same
    // rows, the mark taken before Close is invalid afterwards, and going to it throws instead of
    // landing on some row.
    q->Close();
    q->Open();
    EXPECT_FALSE(q->BookmarkValid(mark));
    EXPECT_THROW(q->GotoBookmark(mark), EDatabaseError);

    TQuery* empty = query(QStringLiteral("select * from talvo_fin.especie_comissao where 1 = 0"), "Q_Vazia");
    empty->Open();
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_TRUE(empty->Eof() && empty->Bof());
    EXPECT_EQ(empty->RecNo(), 0);
}

TEST_P(DataSetOnBothEngines, RowsAreReadOnDemand) {
    conn->execute(QStringLiteral("CREATE TABLE TALVO.NUMEROS (N NUMBER)"));
    conn->execute(QStringLiteral("INSERT INTO TALVO.NUMEROS WITH RECURSIVE c(n) AS "
                                 "(SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) SELECT n FROM c"));
    TQuery* q = query(QStringLiteral("select n from talvo.numeros order by n"));
    q->Open();
    // Opening reads a first part, not the whole result. MoveBy(150) from record 1 reads on without
    // reaching the end, and RecordCount has to read the remaining rows to know the total, so
    // calling it on a large result costs a full read.
    EXPECT_LT(q->bufferedCount(), 100);
    EXPECT_FALSE(q->allFetched());
    const TBookmark first = q->GetBookmark();
    q->MoveBy(150);
    EXPECT_EQ(q->FieldByName(QStringLiteral("N"))->AsInteger(), 151);
    EXPECT_LT(q->bufferedCount(), 1000);
    EXPECT_EQ(q->RecordCount(), 1000);
    EXPECT_TRUE(q->allFetched());
    q->GotoBookmark(first); // still valid after more rows were read
    EXPECT_EQ(q->RecNo(), 1);
    int walked = 0;
    for (q->First(); !q->Eof(); q->Next())
        ++walked;
    EXPECT_EQ(walked, 1000);
}

// Buffered rows give back the values as read (texts, the empty text as null, dates, blobs), also around
// changes to rows of later packets and after those changes are cancelled.
TEST_F(DataSetFixture, AQueryOpenedAgainAfterItsTableChangedShapeShowsTheNewColumns) {
    conn->execNative(QStringLiteral("CREATE TABLE TALVO__FORMA(A NUMBER, B VARCHAR2(10));"
                                    "INSERT INTO TALVO__FORMA VALUES (1, 'um');"));
    TQuery* q = query(QStringLiteral("select * from talvo.forma"));
    // Folds name, type number and size of each field into one text, so a single comparison notices
    // an added column as well as a changed type.
    const auto shape = [q] {
        QStringList out;
        for (TField* f : q->fieldList())
            out << QStringLiteral("%1:%2:%3").arg(f->FieldName()).arg(f->DataType()).arg(f->Size());
        return out.join(QLatin1Char(' '));
    };
    q->Open();
    const QString before = shape();
    q->Close();
    q->Open(); // the same statement again, nothing changed
    EXPECT_EQ(shape(), before);
    q->Close();

    // A computed column takes its type from the first row of each run.
    TQuery* computed = query(QStringLiteral("select coalesce(b, a) as v from talvo.forma"));
    computed->Open();
    EXPECT_EQ(computed->Fields(0)->DataType(), ftString);
    computed->Close();
    // With B null the coalesce falls through to A, so the first row now yields the number 1
    // instead of the text um, and the field has to change its type although the statement is the
    // same.
    conn->execNative(QStringLiteral("UPDATE TALVO__FORMA SET B = NULL;"));
    computed->Open();
    EXPECT_EQ(computed->Fields(0)->DataType(), ftFloat);
    computed->Close();

    // The table returns under the same name with B turned from text into a date and a new column
    // C. The text of q has not changed, so a field list kept from its last run would read B as
    // text and lack C.
    conn->execNative(QStringLiteral("DROP TABLE TALVO__FORMA;"
                                    "CREATE TABLE TALVO__FORMA(A NUMBER, B DATE, C VARCHAR2(5));"
                                    "INSERT INTO TALVO__FORMA VALUES (2, '2024-03-05 00:00:00', 'dois');"));
    q->Open();
    EXPECT_EQ(shape(), QStringLiteral("A:%1:0 B:%2:0 C:%3:5").arg(ftFloat).arg(ftDateTime).arg(ftString));
    EXPECT_EQ(q->FieldByName(QStringLiteral("B"))->AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(q->FieldByName(QStringLiteral("C"))->AsString(), "dois");
}

TEST_F(DataSetFixture, BufferedRowsKeepTheirValuesThroughChangesAndCancel) {
    // Three cycles overlap: every third name is an empty text, every second photo is set, and the
    // day is n % 28 + 1, which stays within 1 to 28 and so forms a valid date. Row 6 has an empty
    // name, day 7 and a photo; row 7 has a name, day 8 and no photo.
    conn->execNative(QStringLiteral(
        "CREATE TABLE TALVO__LINHAS(N NUMBER, NOME VARCHAR2(20), DATA DATE, FOTO BLOB);"
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 300) "
        "INSERT INTO TALVO__LINHAS SELECT n, CASE WHEN n % 3 = 0 THEN '' ELSE 'Ação ' || n END, "
        "printf('2024-03-%02d 10:30:00', n % 28 + 1), CASE WHEN n % 2 = 0 THEN x'00ff' END FROM c;"));
    TQuery* q = query(QStringLiteral("select n, nome, data, foto from talvo.linhas order by n"));
    q->setCachedUpdates(true);
    q->Open();
    // Repeats the rules of the insert for one row number, with the empty text expected as null.
    // The blob gets an explicit length because its first byte is zero and would otherwise end the
    // array at once.
    const auto expected = [](int n) {
        return QList<Variant>{Variant(double(n)),
                              n % 3 == 0 ? Variant() : Variant(QStringLiteral("Ação %1").arg(n)),
                              Variant(QDateTime(QDate(2024, 3, n % 28 + 1), QTime(10, 30))),
                              n % 2 == 0 ? Variant::fromBlob(QByteArray("\x00\xff", 2)) : Variant()};
    };
    // An ASSERT inside a lambda returns from the lambda alone, so the test carries on after a
    // mismatch. The row count at the end catches rows lost or doubled.
    const auto checkAll = [&](int count) {
        int n = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            ++n;
            for (int f = 0; f < 4; ++f)
                ASSERT_EQ(q->Fields(f)->Value(), expected(n)[f]) << "row " << n << " field " << f;
        }
        EXPECT_EQ(n, count);
    };
    checkAll(300);

    q->setRecNo(250);
    q->Edit();
    q->FieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Mudou"));
    q->Post();
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->OldValue(), Variant("Ação 250"));
    const TBookmark changed = q->GetBookmark();
    // Deleting record 10 moves the later ones up, so the bookmarked row 250 now has number 249.
    // The bookmark still finds it because it identifies the row, not its position.
    q->setRecNo(10);
    q->Delete();
    EXPECT_EQ(q->RecordCount(), 299);
    q->GotoBookmark(changed);
    EXPECT_EQ(q->RecNo(), 249);
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->AsString(), "Mudou");
    EXPECT_EQ(q->FieldByName(QStringLiteral("DATA"))->Value(), expected(250)[2]);

    // Undoes both changes at once: the deleted row 10 returns to its place and row 250 gets its
    // old name back.
    q->CancelUpdates();
    checkAll(300);

    // Opening again, and opening another shape of rows, reuses the dropped rows' memory.
    q->Close();
    q->Open();
    checkAll(300);
    q->Close();
    TQuery* narrow =
        query(QStringLiteral("select nome from talvo.linhas where n > 298 order by n"), "Q_Nome");
    narrow->Open();
    EXPECT_EQ(narrow->Fields(0)->AsString(), "Ação 299");
    narrow->Next();
    EXPECT_EQ(narrow->Fields(0)->Value(), Variant());
}

// The move signals reach whatever listens, also a listener that came after rows were walked unheard.
TEST_F(DataSetFixture, ListenersConnectedLateHearEveryMove) {
    TQuery* q = query(QStringLiteral("select codigo_especie from talvo_fin.especie_comissao order by 1"));
    q->Open();
    while (!q->Eof())
        q->Next();
    // The data source is connected after setDataSet, so signals from attaching are not counted,
    // and !f adds one just for a null field, which stands for a change of the whole record. First
    // and Next are two moves, hence 2 in each counter.
    int before = 0, after = 0, changes = 0;
    QObject::connect(q, &TDataSet::BeforeScroll, q, [&](TDataSet*) { ++before; });
    QObject::connect(q, &TDataSet::AfterScroll, q, [&](TDataSet*) { ++after; });
    TDataSource source;
    source.setDataSet(q);
    QObject::connect(&source, &TDataSource::DataChange, [&](TDataSource*, TField* f) { changes += !f; });
    q->First();
    q->Next();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(changes, 2);
}

TEST_F(DataSetFixture, AQueryWithoutCachedUpdatesOrUpdateObjectIsReadOnly) {
    TQuery* q = query(QStringLiteral("select * from talvo_fin.tipo_comissao"));
    q->Open();
    // Edit and the assignment succeed; the refusal comes at Post, when there is neither a cache to
    // keep the change nor a statement to write it. The dataset stays in edit state, so the caller
    // has to Cancel to get the read value back.
    q->Edit();
    q->FieldByName(QStringLiteral("descricao"))->setAsString(QStringLiteral("mudou"));
    try {
        q->Post();
        FAIL() << "posted on a read-only query";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("read-only")) << e.message().toStdString();
    }
    EXPECT_EQ(q->State(), dsEdit);
    q->Cancel();
    EXPECT_EQ(q->FieldByName(QStringLiteral("descricao"))->AsString(), "Vendedor interno");
    EXPECT_THROW(q->FieldByName(QStringLiteral("descricao"))->setAsString(QStringLiteral("x")),
                 EDatabaseError);
    EXPECT_EQ(descriptions(), (QStringList{"Vendedor interno", "Representante"}));
}

TEST_P(DataSetOnBothEngines, CachedUpdatesApplyCommitAndCancel) {
    TQuery* q = editableTypes();
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setAsFloat(10);
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Interno"));
    // OldValue is the value as read, so it stays 1 after the field becomes 10; the update
    // statement depends on it to find the row.
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->OldValue(), Variant(1.0));
    q->Post();
    q->Append();
    q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setAsFloat(3);
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Novo"));
    q->Post();
    ASSERT_TRUE(q->Locate(QStringLiteral("ID_TIPO_COMISSAO"), Variant(2.0)));
    q->Delete();
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(descriptions(), (QStringList{"Vendedor interno", "Representante"})); // nothing written yet

    // Started after the checking query above, so the trace holds just the statements of
    // ApplyUpdates: one each for the modified, the appended and the deleted record, with the
    // modification first.
    StatementTrace trace;
    q->ApplyUpdates();
    ASSERT_EQ(trace.records().size(), 3);
    EXPECT_EQ(trace.records()[0].sql, q->UpdateObject()->ModifySQL().text());
    EXPECT_EQ(trace.records()[0].params.last(),
              (QPair<QString, Variant>("OLD_ID_TIPO_COMISSAO", Variant(1.0))));
    EXPECT_EQ(trace.records()[0].params.first(),
              (QPair<QString, Variant>("id_tipo_comissao", Variant(10.0))));
    EXPECT_EQ(descriptions(), (QStringList{"Novo", "Interno"}));
    // Applying writes but does not settle the cache: until CommitUpdates the changes count as
    // pending, so they outlive a rollback. Afterwards the written values are the new baseline, and
    // OldValue of the key turns from 1 into 10.
    EXPECT_TRUE(q->UpdatesPending());
    q->CommitUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    q->First();
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->OldValue(), Variant(10.0));

    // Cancel: every record returns to what was read.
    q->Edit();
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Descartado"));
    q->Post();
    q->Last();
    q->Delete();
    q->Insert();
    q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setAsFloat(99);
    q->Post();
    // The dataset goes back to the committed state, not to the first read, so Interno and Novo
    // remain. They keep the order of the buffer, Interno first, although its key 10 is higher than
    // 3.
    q->CancelUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(q->RecordCount(), 2);
    QStringList shown;
    for (q->First(); !q->Eof(); q->Next())
        shown << q->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
    EXPECT_EQ(shown, (QStringList{"Interno", "Novo"}));
}

TEST_F(DataSetFixture, RefreshRecordSettlesTheCurrentRecordOnly) {
    TQuery* q = editableTypes();
    q->Open();
    // Record 1 has a pending change of its own, record 2 another one.
    q->Edit();
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Alterado 1"));
    q->Post();
    q->Next();
    q->Edit();
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Alterado 2"));
    q->Post();

    StatementTrace trace;
    // The values come in column order. They replace both the shown and the old values of the
    // current record, so its pending change is gone and ApplyUpdates has just record 1 to write.
    // That is why the table still says Representante at the end.
    q->RefreshRecord({Variant(2.0), Variant("Relido"), Variant()});
    EXPECT_TRUE(trace.records().isEmpty()) << "nothing is written";
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), "Relido");
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO"))->OldValue(), Variant("Relido"));
    EXPECT_TRUE(q->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"))->IsNull());
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(descriptions(), (QStringList{"Alterado 1", "Representante"}));

    // Refused while editing and for a record not yet written.
    q->Edit();
    EXPECT_THROW(q->RefreshRecord({Variant(2.0), Variant("x"), Variant()}), EDatabaseError);
    q->Cancel();
    q->Append();
    q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setAsFloat(3);
    q->Post();
    // The record is appended in the cache but has no row in the database yet, so there is nothing
    // to refresh from; its insert must stay pending.
    EXPECT_THROW(q->RefreshRecord({Variant(3.0), Variant("x"), Variant()}), EDatabaseError);
    EXPECT_TRUE(q->UpdatesPending());
}

TEST_P(DataSetOnBothEngines, AFailedApplyKeepsTheCacheAndRollsBackCleanly) {
    TQuery* q = editableTypes();
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Primeiro"));
    q->Post();
    q->Next();
    q->Edit();
    q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setAsFloat(1); // duplicates the first key
    q->Post();

    // The caller opens the transaction, and that makes the rollback complete: the first record's
    // update succeeds before the second hits the duplicate key, and Rollback takes it back. The
    // cache is not touched by this, so Primeiro is still shown and still pending.
    database->StartTransaction();
    EXPECT_TRUE(database->InTransaction());
    try {
        q->ApplyUpdates();
        FAIL() << "duplicate key applied";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-00001")) << e.message().toStdString();
    }
    database->Rollback();
    EXPECT_EQ(descriptions(), (QStringList{"Vendedor interno", "Representante"}));
    EXPECT_TRUE(q->UpdatesPending());
    q->First();
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), "Primeiro");

    // An update that finds no row is a failure, not a silent success.
    conn->execute(QStringLiteral("delete talvo_fin.tipo_comissao where id_tipo_comissao = 1"));
    // The pending update of record 1 searches for key 1, which the line above removed, so it
    // affects zero rows and the layer turns that into an exception.
    EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
}

// A delete the database refuses (a child row refers to the record) is rolled back and the cache
// cancelled, as the windows do: the record deleted is current again wherever it stood, so that trying
// again acts on it; a cancelled insert gives the place back to the record that was current.
TEST_P(DataSetOnBothEngines, ARefusedDeleteLeavesTheRecordCurrentForARetry) {
    // Every kind is used by a type.
    conn->execute(QStringLiteral("insert into talvo_fin.tipo_comissao (id_tipo_comissao, descricao, "
                                 "sequencial_especie_comissao) values (3, 'Usa a 2', 2)"));
    conn->execute(QStringLiteral("insert into talvo_fin.tipo_comissao (id_tipo_comissao, descricao, "
                                 "sequencial_especie_comissao) values (4, 'Usa a 3', 3)"));
    TQuery* q =
        query(QStringLiteral("select sequencial_especie_comissao, nome from talvo_fin.especie_comissao "
                             "order by sequencial_especie_comissao"));
    auto* upd = new TUpdateSQL(&owner);
    upd->DeleteSQL().setText(
        QStringLiteral("delete talvo_fin.especie_comissao where "
                       "sequencial_especie_comissao = :old_sequencial_especie_comissao"));
    q->setUpdateObject(upd);
    q->setCachedUpdates(true);
    q->Open();
    auto current = [q] { return q->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"))->AsInteger(); };
    // The order is what makes a retry possible. On failure Rollback undoes the database side,
    // CancelUpdates then brings the record back into the dataset, and the rethrow hands the error
    // to the caller. On success the transaction is committed before CommitUpdates, so the cache
    // forgets the deletion only once it is permanent.
    auto deleteCurrent = [&] {
        database->StartTransaction();
        try {
            q->Delete();
            q->ApplyUpdates();
        } catch (const EDatabaseError&) {
            database->Rollback();
            q->CancelUpdates();
            throw;
        }
        database->Commit();
        q->CommitUpdates();
    };

    // Covers the first, middle and last position. Deleting takes the cursor off the record, so the
    // cancel has to bring it back to the refused kind; left on a neighbour, a second try would
    // delete the wrong one.
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(q->Locate(QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"), Variant(double(kind))));
        try {
            deleteCurrent();
            FAIL() << "deleted a kind in use";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith("ORA-02292")) << e.message().toStdString();
        }
        EXPECT_EQ(current(), kind);
        EXPECT_EQ(q->RecordCount(), 3);
        EXPECT_FALSE(q->UpdatesPending());
    }

    // Once the last kind is free, the second try deletes that kind and no other.
    conn->execute(QStringLiteral("delete talvo_fin.tipo_comissao where id_tipo_comissao = 4"));
    ASSERT_EQ(current(), 3);
    // No Locate comes before this call: it acts on the record the failed attempt left current,
    // kind 3, whose last user, type 4, has just been removed.
    deleteCurrent();
    auto left = conn->query(QStringLiteral("select count(*) from talvo_fin.especie_comissao where "
                                           "sequencial_especie_comissao in (1, 2)"));
    ASSERT_TRUE(left->next());
    EXPECT_EQ(left->value(0).asInteger(), 2);
    EXPECT_EQ(q->RecordCount(), 2);

    q->First();
    q->Insert();
    q->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"))->setAsFloat(9);
    q->Post();
    EXPECT_EQ(current(), 9);
    q->CancelUpdates();
    EXPECT_EQ(current(), 1);
}

// Two desktops on one server: a change to a row another session deleted is reported, never lost, and a
// row another session holds makes the statement give up with a reason instead of hanging.
class DataSetOnTheServer : public DataSetFixture {
protected:
    // Pinned to PostgreSQL, since the test needs a second session holding a row lock and sets
    // lock_timeout, which belongs to that server.
    Connection::Engine engine() const override { return Connection::Engine::PostgreSQL; }
};

TEST_F(DataSetOnTheServer, ChangesMeetAnotherSessionsDeletesAndLocks) {
    auto other = Connection::open(serverAddress);
    TQuery* q = editableTypes();
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Mudado aqui"));
    q->Post();
    other->execute(QStringLiteral("delete talvo_fin.tipo_comissao where id_tipo_comissao = 1"));
    try {
        q->ApplyUpdates();
        FAIL() << "a change to a deleted row was applied";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O registro foi alterado ou excluído por outro usuário. Leia o "
                                              "registro novamente e repita a operação."));
        EXPECT_EQ(e.detail(), QStringLiteral("Q_Teste: Update failed (no row matched the modify statement)"));
    }
    EXPECT_TRUE(q->UpdatesPending());

    // Keeps a transaction open so that the update of row 2 holds its lock until the commit below.
    other->begin();
    other->execute(
        QStringLiteral("update talvo_fin.tipo_comissao set descricao = 'lá' where id_tipo_comissao = 2"));
    // Both sessions are driven by this one thread, so a statement waiting for the lock would keep
    // the commit that frees it from being reached. The timeout of 200 ms ends the wait with an
    // error, which arrives as ORA-00054.
    conn->execNative(QStringLiteral("SET lock_timeout = '200ms'"));
    try {
        conn->execute(
            QStringLiteral("update talvo_fin.tipo_comissao set descricao = 'cá' where id_tipo_comissao = 2"));
        FAIL() << "a locked row was written";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-00054"))) << e.message().toStdString();
    }
    other->commit();
    EXPECT_EQ(descriptions(), QStringList{"lá"});
}

TEST_P(DataSetOnBothEngines, WithAnUpdateObjectEachPostWritesAtOnce) {
    TQuery* q = editableTypes();
    // The update object stays, so dropping the cache does not make the query read-only: Post and
    // Delete run their statement straight away and leave nothing pending.
    q->setCachedUpdates(false);
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Direto"));
    q->Post();
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(descriptions(), (QStringList{"Direto", "Representante"}));
    q->Delete();
    EXPECT_EQ(descriptions(), QStringList{"Representante"});
}

TEST_F(DataSetFixture, ExceptionsFromBeforeEventsCancelTheOperation) {
    TQuery* q = editableTypes();
    bool abortPost = true;
    QObject::connect(q, &TDataSet::BeforePost, q, [&](TDataSet*) {
        if (abortPost) Abort();
    });
    QObject::connect(q, &TDataSet::BeforeDelete, q,
                     [](TDataSet*) { throw EDatabaseError(QStringLiteral("não pode excluir")); });
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Tentativa"));
    // The exception leaves the handler and comes out of Post before the record is cached. Since
    // the flag is captured by reference, switching it off below lets the same handler pass the
    // second Post.
    EXPECT_THROW(q->Post(), EAbort);
    EXPECT_EQ(q->State(), dsEdit);
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), "Tentativa"); // the input stays
    abortPost = false;
    q->Post();
    EXPECT_TRUE(q->UpdatesPending());

    EXPECT_THROW(q->Delete(), EDatabaseError);
    EXPECT_EQ(q->RecordCount(), 2);

    TQuery* other = query(QStringLiteral("select * from dual"), "Q_Outra");
    QObject::connect(other, &TDataSet::BeforeOpen, other, [](TDataSet*) { Abort(); });
    EXPECT_THROW(other->Open(), EAbort);
    EXPECT_FALSE(other->Active());
}

TEST_P(DataSetOnBothEngines, ADetailFollowsItsMaster) {
    TQuery* master =
        query(QStringLiteral("select sequencial_especie_comissao, nome from talvo_fin.especie_comissao "
                             "order by 1"),
              "Q_Master");
    auto* source = new TDataSource(&owner);
    source->setDataSet(master);
    // The parameter has the name of a master field. With a data source set, it takes its value
    // from the master's current record, so the test does not bind it.
    TQuery* detail = query(QStringLiteral("select descricao from talvo_fin.tipo_comissao "
                                          "where sequencial_especie_comissao = :SEQUENCIAL_ESPECIE_COMISSAO"),
                           "Q_Detail");
    detail->setDataSource(source);
    // Counts the runs of the detail: its own Open is the first, moving to kind 2 the second,
    // returning to kind 1 the third. A move of zero rows adds none.
    int opens = 0;
    QObject::connect(detail, &TDataSet::AfterOpen, detail, [&](TDataSet*) { ++opens; });
    master->Open();
    detail->Open();
    EXPECT_EQ(detail->RecordCount(), 1);
    EXPECT_EQ(detail->FieldByName(QStringLiteral("descricao"))->AsString(), "Vendedor interno");
    master->Next();
    EXPECT_EQ(opens, 2);
    EXPECT_TRUE(detail->IsEmpty());
    master->MoveBy(0); // same row: no reopening
    EXPECT_EQ(opens, 2);
    master->First();
    EXPECT_EQ(opens, 3);
    EXPECT_EQ(detail->RecordCount(), 1);
}

TEST_F(DataSetFixture, DataSourcesPassOnStateAndFieldChanges) {
    TQuery* q = editableTypes();
    TDataSource source;
    source.setDataSet(q);
    int states = 0;
    QList<TField*> changed;
    QObject::connect(&source, &TDataSource::StateChange, [&](TDataSource*) { ++states; });
    // A field pointer names the one field that changed; a null pointer stands for the record as a
    // whole, which is what Cancel reports, once.
    QObject::connect(&source, &TDataSource::DataChange, [&](TDataSource*, TField* f) { changed << f; });
    q->Open();
    q->Edit();
    TField* desc = q->FieldByName(QStringLiteral("DESCRICAO"));
    desc->setAsString(QStringLiteral("novo"));
    EXPECT_EQ(states, 2);
    EXPECT_TRUE(changed.contains(desc));
    EXPECT_EQ(source.State(), dsEdit);
    changed.clear();
    q->Cancel();
    EXPECT_EQ(changed, QList<TField*>{nullptr});
}

TEST_P(DataSetOnBothEngines, MemoAndBlobFieldsCarryAModifiedMark) {
    TQuery* q = query(QStringLiteral("select id_tipo_comissao, obs, logo from talvo_fin.tipo_comissao"));
    q->setCachedUpdates(true);
    q->Open();
    q->Edit();
    auto* memo = qobject_cast<TMemoField*>(q->FieldByName(QStringLiteral("OBS")));
    auto* blob = qobject_cast<TBlobField*>(q->FieldByName(QStringLiteral("LOGO")));
    ASSERT_TRUE(memo && blob);
    EXPECT_FALSE(memo->Modified());
    memo->setAsString(QStringLiteral("texto"));
    // The mark is kept per field: writing the memo leaves the blob unmarked. Post clears it,
    // although the change is still waiting in the cache.
    EXPECT_TRUE(memo->Modified());
    EXPECT_FALSE(blob->Modified());
    blob->setValue(Variant::fromBlob(QByteArray("\x89PNG", 4)));
    EXPECT_TRUE(blob->Modified());
    q->Post();
    EXPECT_FALSE(memo->Modified());
}

TEST_P(DataSetOnBothEngines, ARefreshAfterPostRereadsTheRow) {
    TQuery* q = query(QStringLiteral("select t.id_tipo_comissao, t.sequencial_especie_comissao, e.nome "
                                     "from talvo_fin.tipo_comissao t left join talvo_fin.especie_comissao e "
                                     "on e.sequencial_especie_comissao = t.sequencial_especie_comissao "
                                     "order by t.id_tipo_comissao"));
    auto* upd = new TUpdateSQL(&owner);
    upd->ModifySQL().setText(
        QStringLiteral("update talvo_fin.tipo_comissao set sequencial_especie_comissao = "
                       ":sequencial_especie_comissao where id_tipo_comissao = :old_id_tipo_comissao"));
    q->setUpdateObject(upd);
    q->setCachedUpdates(true);
    // The name comes from the joined table, which the update does not touch, so setting the key to
    // 3 does not change it in the buffer. Rereading the row brings in conta gráfica, without
    // moving the cursor off record 2.
    q->setRefreshAfterPost(true);
    q->Open();
    q->Next();
    q->Edit();
    q->FieldByName(QStringLiteral("sequencial_especie_comissao"))->setAsFloat(3);
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME"))->AsString(), "conta gráfica");
}

TEST_P(DataSetOnBothEngines, ParametersByNameAndPositionWithTypes) {
    TQuery* q =
        query(QStringLiteral("select razao_social from talvo_fis.empresa where codigo_empresa = :empresa\n"
                             "and razao_social <> ':texto' -- :comentario\n"
                             "and :1 = :1"));
    // The scan for parameters skips quoted text and comments, so :texto and :comentario do not
    // count, and both uses of :1 share one parameter. That leaves :empresa and :1.
    ASSERT_EQ(q->ParamCount(), 2);
    EXPECT_EQ(q->Params().Items(0).Name(), "empresa");
    q->ParamByName(QStringLiteral("EMPRESA")).setDataType(ftFloat);
    q->ParamByName(QStringLiteral("EMPRESA")).setAsString(QStringLiteral("7"));
    q->Params()[1].setAsString(QStringLiteral("a"));
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("razao_social"))->AsString(), "Laticínios Vale");
    EXPECT_THROW(q->ParamByName(QStringLiteral("texto")), EDatabaseError);

    TQuery* upd = query(
        QStringLiteral("update talvo_fis.empresa set razao_social = :r where codigo_empresa = :c"), "U");
    upd->ParamByName(QStringLiteral("r")).setAsString(QStringLiteral("Nova Razão"));
    upd->ParamByName(QStringLiteral("c")).setAsFloat(1);
    upd->ExecSQL();
    EXPECT_EQ(upd->RowsAffected(), 1);
}

TEST_F(DataSetFixture, StatementsRunInTurnAndAfterARollbackWriteWhatEachSays) {
    conn->execNative(QStringLiteral("CREATE TABLE TALVO__VEZ(ID NUMBER, V NUMBER);"
                                    "INSERT INTO TALVO__VEZ VALUES (1, 0), (2, 0), (3, 0);"));
    TQuery* plain = query(QStringLiteral("update talvo.vez set v = :v where id = :id"), "Q_Plain");
    TQuery* tenfold = query(QStringLiteral("update talvo.vez set v = :v * 10 where id = :id"), "Q_Tenfold");
    // Both statements take the same parameters but write different values, so a run that used the
    // other's text or leftover parameters would show in the table.
    const auto run = [](TQuery* q, double id, double v) {
        q->ParamByName(QStringLiteral("id")).setAsFloat(id);
        q->ParamByName(QStringLiteral("v")).setAsFloat(v);
        q->ExecSQL();
        return q->RowsAffected();
    };
    const auto values = [this] {
        QStringList out;
        auto c = conn->query(QStringLiteral("select v from talvo.vez order by id"));
        while (c->next())
            out << c->value(0).asString();
        return out.join(QLatin1Char(' '));
    };
    // plain writes i to row i, tenfold writes 10 * i to row 4 - i. Step 1 sets row 1 to 1 and row
    // 3 to 10; step 2 sets row 2 to 2, then 20; step 3 sets row 3 to 3 and row 1 to 30.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(run(plain, i, i), 1);
        EXPECT_EQ(run(tenfold, 4 - i, i), 1);
    }
    EXPECT_EQ(values(), "30 20 3");
    // The 7 in row 1 is undone, so row 1 keeps 30; the two runs after the rollback write 8 to row
    // 2 and 9 * 10 to row 3.
    database->StartTransaction();
    EXPECT_EQ(run(plain, 1, 7), 1);
    database->Rollback();
    EXPECT_EQ(run(plain, 2, 8), 1);
    EXPECT_EQ(run(tenfold, 3, 9), 1);
    EXPECT_EQ(values(), "30 8 90");
}

TEST_F(DataSetFixture, ADatabaseWithoutHandleOpensItsOwnConnectionAndRunsAfterConnect) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("host.db"));
    {
        auto setup = Connection::open(file);
        setup->execNative(QStringLiteral("CREATE TABLE TALVO__CONFIG_TALVO(VALOR NUMBER); "
                                         "INSERT INTO TALVO__CONFIG_TALVO VALUES (42);"));
    }
    // Without a handle the database object opens the file this variable names. The variable is
    // process-wide, so it is removed at the end to keep later tests from picking it up.
    qputenv("TALVO_DB", file.toUtf8());
    database->setHandle(nullptr);
    EXPECT_FALSE(database->Connected());
    bool fail = true;
    int connects = 0;
    // Runs during the connect, when the connection must already serve queries, as the local one
    // shows. Throwing here makes the Open that triggered the connect fail and drops the
    // connection, so the next Open connects afresh and calls the handler a second time.
    QObject::connect(database, &TDatabase::AfterConnect, database, [&](TDatabase*) {
        ++connects;
        TQuery step;
        step.SQL().setText(QStringLiteral("select valor from talvo.config_talvo"));
        step.Open();
        EXPECT_EQ(step.Fields(0)->AsInteger(), 42);
        if (fail)
            throw EDatabaseError(
                QStringLiteral("ORA-01924: role 'TALVO_USER' not granted or does not exist"));
    });
    TQuery* q = query(QStringLiteral("select valor from talvo.config_talvo"));
    EXPECT_THROW(q->Open(), EDatabaseError);
    EXPECT_FALSE(database->Connected());
    fail = false;
    q->Open();
    EXPECT_TRUE(database->Connected());
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(q->Fields(0)->AsInteger(), 42);

    // Attaching a handle drops the own connection and its datasets, without after-connect.
    database->setHandle(conn.get());
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(connects, 2);
    qunsetenv("TALVO_DB");
}

// A new row whose key could not be drawn is not left behind in insert state, by Insert or Append: the
// current row stays the one read, and the next edit changes it.
TEST_F(DataSetFixture, AFailingAfterInsertCancelsTheNewRow) {
    TQuery* q = editableTypes();
    bool sequenceFails = true;
    // While the flag is set the handler asks a sequence that does not exist, so the exception
    // arises after the new row has been started. Insert and Append have to take that row back
    // before passing the exception on.
    QObject::connect(q, &TDataSet::AfterInsert, q, [&](TDataSet* ds) {
        const Variant id =
            sequenceFails ? conn->selectValue(QStringLiteral("select talvo_fin.sq_nada.nextval from dual"))
                          : Variant(40.0);
        ds->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setValue(id);
    });
    q->Open();
    q->Next();
    for (const auto& insert :
         {std::function<void()>([&] { q->Insert(); }), std::function<void()>([&] { q->Append(); })}) {
        EXPECT_THROW(insert(), EDatabaseError);
        EXPECT_EQ(q->State(), dsBrowse);
        EXPECT_EQ(q->RecordCount(), 2);
        EXPECT_EQ(q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->AsInteger(), 2);
    }
    q->Edit();
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), "Representante");
    q->Cancel();
    sequenceFails = false;
    q->Append();
    EXPECT_EQ(q->State(), dsInsert);
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->AsInteger(), 40);
    q->Cancel();
    EXPECT_FALSE(q->UpdatesPending());
}

TEST_F(DataSetFixture, TheLayersOwnFailuresSpeakPortugueseWithTheEnginesTextAsDetail) {
    // Returns a copy of the database error the action throws, or nothing if it throws none; other
    // exceptions pass through. The ASSERT after each call therefore has to come before the error
    // is read.
    const auto failureOf = [](const std::function<void()>& action) -> std::optional<EDatabaseError> {
        try {
            action();
        } catch (const EDatabaseError& e) {
            return e;
        }
        return std::nullopt;
    };
    // A bookmark of a list read before.
    TQuery* q = query(QStringLiteral("select nome from talvo_fin.especie_comissao"), "Q_Fretes");
    q->Open();
    const TBookmark mark = q->GetBookmark();
    q->Close();
    q->Open();
    auto gone = failureOf([&] { q->GotoBookmark(mark); });
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->message().contains(QStringLiteral("não existe mais em Q_Fretes")))
        << gone->message().toStdString();
    EXPECT_EQ(gone->detail(), "Q_Fretes: Record not found");
    EXPECT_EQ(gone->technicalText(), gone->message() + "\nQ_Fretes: Record not found");

    // A change to a row deleted meanwhile, an insert the database did not take, a required field left
    // empty.
    TQuery* types = editableTypes();
    types->setObjectName(QStringLiteral("Q_Tipo_Comissao"));
    types->Open();
    types->Edit();
    types->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(QStringLiteral("Mudado"));
    types->Post();
    conn->execute(QStringLiteral("delete talvo_fin.tipo_comissao where id_tipo_comissao = 1"));
    auto deleted = failureOf([&] { types->ApplyUpdates(); });
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->message(),
              QStringLiteral("O registro foi alterado ou excluído por outro usuário. Leia o "
                             "registro novamente e repita a operação."));
    EXPECT_EQ(deleted->technicalText(),
              deleted->message() + "\nQ_Tipo_Comissao: Update failed (no row matched the modify statement)");
    // The failed change is still in the cache and would fail again; dropping it lets the next
    // apply reach the insert.
    types->CancelUpdates();
    // The condition 1 = 0 makes this a valid statement that inserts no row. The database raises no
    // error, so the failure has to come from the layer checking the number of rows written.
    types->UpdateObject()->InsertSQL().setText(
        QStringLiteral("insert into talvo_fin.tipo_comissao (id_tipo_comissao, descricao) select "
                       ":id_tipo_comissao, :descricao from dual where 1 = 0"));
    types->Append();
    types->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setAsFloat(30);
    types->Post();
    auto refused = failureOf([&] { types->ApplyUpdates(); });
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().startsWith(QStringLiteral("O registro não foi gravado")))
        << refused->message().toStdString();
    EXPECT_EQ(refused->detail(), "Q_Tipo_Comissao: Update failed (no row matched the insert statement)");
    types->CancelUpdates();
    // The required check happens at Post, before anything is applied, and names the field by its
    // display label rather than by its column name.
    types->FieldByName(QStringLiteral("DESCRICAO"))->setRequired(true);
    types->FieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    types->Append();
    auto required = failureOf([&] { types->Post(); });
    ASSERT_TRUE(required);
    EXPECT_EQ(required->message(), QStringLiteral("O campo Descrição deve ser informado."));
    EXPECT_EQ(required->detail(), "Field 'Descrição' must have a value");
    types->Cancel();

    // A database that may not be written.
    conn->execNative(QStringLiteral("PRAGMA query_only = 1;"));
    auto readOnly =
        failureOf([&] { conn->execute(QStringLiteral("insert into talvo_fis.empresa values (9, 'Nova')")); });
    // Writing is allowed again because the duplicate insert at the end must fail on its key, not
    // on the read-only mode.
    conn->execNative(QStringLiteral("PRAGMA query_only = 0;"));
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(
        readOnly->message(),
        QStringLiteral("A base de dados está aberta somente para leitura: não é possível gravar nela."));
    EXPECT_EQ(readOnly->detail(), "attempt to write a readonly database");

    // No session handed over and none configured.
    qunsetenv("TALVO_DB");
    // With the variable cleared and the handle taken away there is nothing to connect to, and Open
    // has to say so instead of failing in some other way.
    database->setHandle(nullptr);
    auto noHandle = failureOf([&] { query(QStringLiteral("select 1 from dual"))->Open(); });
    ASSERT_TRUE(noHandle);
    EXPECT_TRUE(noHandle->message().startsWith(QStringLiteral("Não há conexão com a base de dados")))
        << noHandle->message().toStdString();
    EXPECT_TRUE(noHandle->detail().contains(QStringLiteral("no database handle is attached")));
    database->setHandle(conn.get());

    // Oracle-style messages stay as they are, for the host's error function.
    auto duplicate = failureOf(
        [&] { conn->execute(QStringLiteral("insert into talvo_fis.empresa values (1, 'Outra')")); });
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->oracleCode(), 1);
    EXPECT_TRUE(duplicate->detail().isEmpty());
}

// A computed column is of the type its expression gives, whether or not a row came back to show it;
// a value typed into it is read in the national format before it becomes a parameter.
TEST_P(DataSetOnBothEngines, ComputedColumnsKeepTheirTypeWhenTheQueryOpensEmpty) {
    const struct {
        const char* expression;
        const char* fieldClass;
    } cases[] = {
        {"cast(to_char(t.id_tipo_comissao) as decimal(7,2))", "talvo::db::TFloatField"},
        {"cast(t.descricao as char(20))", "talvo::db::TStringField"},
        {"to_date('05/03/2024', 'dd/mm/yyyy')", "talvo::db::TDateTimeField"},
        {"nvl(t.sequencial_especie_comissao, 0)", "talvo::db::TFloatField"},
        {"t.id_tipo_comissao * 2", "talvo::db::TFloatField"},
        {"(select count(*) from talvo_fis.empresa)", "talvo::db::TFloatField"},
        {"to_char(t.id_tipo_comissao)", "talvo::db::TStringField"},
        {"t.descricao || 'x'", "talvo::db::TStringField"},
        {"case when t.id_tipo_comissao > 1 then 1.5 else 0 end", "talvo::db::TFloatField"},
    };
    for (const bool empty : {true, false}) {
        for (const auto& c : cases) {
            // The condition < 0 matches no row and = 1 matches one, so each expression is opened
            // both without and with a value to look at. In the empty case the type has to come
            // from the expression itself, and it must be the same.
            TQuery* q = query(
                QStringLiteral("select %1 valor from talvo_fin.tipo_comissao t where t.id_tipo_comissao %2")
                    .arg(QLatin1String(c.expression), empty ? QLatin1String("< 0") : QLatin1String("= 1")));
            q->Open();
            EXPECT_STREQ(q->Fields(0)->metaObject()->className(), c.fieldClass)
                << c.expression << (empty ? " (no rows)" : " (one row)");
            q->Close();
            delete q;
        }
    }
}

TEST_P(DataSetOnBothEngines, TypedNumbersAreReadInTheNationalFormatOrRefusedWithFieldAndValue) {
    TQuery* q =
        query(QStringLiteral("select t.id_tipo_comissao, t.descricao, "
                             "cast(to_char(t.sequencial_especie_comissao) as decimal(7,2)) taxa, "
                             "t.data_cadastro from talvo_fin.tipo_comissao t where t.id_tipo_comissao < 0"));
    q->Open();
    // The query matches no row and has no update object; inserting still gives editable fields,
    // and the row is cancelled at the end, so nothing is written.
    q->Insert();
    TField* taxa = q->FieldByName(QStringLiteral("TAXA"));
    // Dots group thousands and the comma starts the decimals, so 1.234,5 becomes 1234.5. The text
    // is converted on assignment: the field then holds a float.
    taxa->setAsString(QStringLiteral("1.234,5"));
    EXPECT_EQ(taxa->Value().type(), Variant::Type::Float);
    EXPECT_DOUBLE_EQ(taxa->AsFloat(), 1234.5);
    // The refused texts hold a letter O in place of a zero, a word, exponent notation, and dots
    // not followed by groups of three digits. Taking the dot in 1.5 for a decimal point would hide
    // a typing mistake, so it is an error too.
    for (const char* typed : {"O,65", "abc", "1e308", "1.5", "300.000.50"}) {
        try {
            taxa->setAsString(QString::fromUtf8(typed));
            // ADD_FAILURE records the failure and lets the loop go on to the next text, where FAIL
            // would leave the test.
            ADD_FAILURE() << typed << " was taken";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("\"%1\" não é um valor válido para o campo \"TAXA\".")
                                       .arg(QString::fromUtf8(typed)));
        }
        EXPECT_DOUBLE_EQ(taxa->AsFloat(), 1234.5) << typed; // the field keeps what it held
    }
    TField* data = q->FieldByName(QStringLiteral("DATA_CADASTRO"));
    data->setAsString(QStringLiteral("05/03/2025"));
    EXPECT_EQ(data->AsDateTime(), QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    EXPECT_THROW(data->setAsString(QStringLiteral("31/02/2025")), EConvertError);
    EXPECT_EQ(data->AsDateTime(), QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    q->Cancel();
}

// Post asks the controls for what they still hold typed: a refused value stops the post.
TEST_F(DataSetFixture, PostTakesThePendingValuesOfItsControlsFirst) {
    TQuery* q = editableTypes();
    auto* source = new TDataSource(&owner);
    source->setDataSet(q);
    q->Open();
    // Plays the part of a control holding typed text that has not reached the field. Post raises
    // UpdateData first and the handler passes the text on, so Digitado gets into the field during
    // the Post.
    QString pending = QStringLiteral("Digitado");
    QObject::connect(source, &TDataSource::UpdateData, &owner, [&] {
        // refuseValue throws, so the assignment below it is skipped and the exception comes out of
        // Post, which leaves the dataset in edit state.
        if (pending == QLatin1String("recusado"))
            q->FieldByName(QStringLiteral("DESCRICAO"))->refuseValue(pending);
        q->FieldByName(QStringLiteral("DESCRICAO"))->setAsString(pending);
    });
    q->Edit();
    q->Post();
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), "Digitado");
    pending = QStringLiteral("recusado");
    q->Edit();
    EXPECT_THROW(q->Post(), EConvertError);
    EXPECT_EQ(q->State(), dsEdit);
    q->Cancel();
}
