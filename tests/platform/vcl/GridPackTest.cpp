// The grid pack's editing columns (number limits, lookup over a list, colour swatch, own display format,
// painted background) and its data-aware choice over captions and stored values.
#include "MemDataSet.h"

#include "core/FormatSettings.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "vcl/TForm.h"
#include "vcl/TcxDBImageComboBox.h"
#include "vcl/TcxGridDBTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::vcl;
using talvo::db::TDataSource;

namespace {

// Bands as the premium window shows them, and the two premium kinds.
std::unique_ptr<MemDataSet> faixas() {
    // The first rate, 1234.5, lies above the column's limit of 100, which shows that limits act on
    // edits and not on display. The last row has a null kind and a null colour for the empty
    // cases.
    auto ds = std::make_unique<MemDataSet>(
        QStringList{"FAIXA_INICIAL", "ALIQUOTA", "TIPO_COMISSAO", "COR"},
        QList<db::TFieldType>{db::ftFloat, db::ftFloat, db::ftString, db::ftFloat},
        QList<QList<Variant>>{{Variant(0.0), Variant(1234.5), Variant("F"), Variant(255.0)},
                              {Variant(80.0), Variant(0.5), Variant("V"), Variant(33023.0)},
                              {Variant(100.0), Variant(1.0), Variant(), Variant()}});
    ds->Open();
    // This format belongs to the field. The rate column sets its own format, so the two can be
    // told apart in the shown text.
    ds->FieldByName("ALIQUOTA")->setDisplayFormat(QStringLiteral("0.00"));
    return ds;
}

// The lookup list: the first field is the key stored in the band, the second is the text shown for
// it.
std::unique_ptr<MemDataSet> tiposPremio() {
    auto ds = std::make_unique<MemDataSet>(
        QStringList{"CODIGO", "DESCRICAO"}, QList<db::TFieldType>{db::ftString, db::ftString},
        QList<QList<Variant>>{{Variant("F"), Variant("Fixo")}, {Variant("V"), Variant("Variável")}});
    ds->Open();
    return ds;
}

// The member order matters. The datasets exist before SetUp connects them, and since members are
// destroyed in reverse, the form with its view goes first, then the sources, then the datasets
// they point to.
struct GridPack : ::testing::Test {
    void SetUp() override {
        // The separators are process-wide, so the old settings are kept here and put back in
        // TearDown.
        saved = FormatSettings::defaults();
        FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
        FormatSettings::defaults().thousandSeparator = QLatin1Char('.');
        source.setDataSet(ds.get());
        listSource.setDataSet(tipos.get());
        form.resize(500, 200);
        view = new TcxGridDBTableView(&form);
        view->resize(500, 200);
        faixa = view->CreateColumn("cxFaixa");
        faixa->setFieldName("FAIXA_INICIAL");
        // This switches off editing for one column, although the whole view is made editable
        // below.
        faixa->setEditing(false);
        aliquota = view->CreateColumn("cxAliquota");
        aliquota->setFieldName("ALIQUOTA");
        aliquota->setDisplayFormat(",0.00 %");
        // Limits for edited values: an entry outside 0 to 100 is moved to the nearer limit rather
        // than refused.
        aliquota->setMinMaxValue(0, 100);
        tipo = view->CreateColumn("cxTipo");
        tipo->setFieldName("TIPO_COMISSAO");
        // The column stores CODIGO and shows DESCRICAO, so a stored "F" appears as "Fixo".
        tipo->setLookup(&listSource, "CODIGO", "DESCRICAO");
        cor = view->CreateColumn("cxCor");
        cor->setFieldName("COR");
        cor->setColorSwatch({clBlack, clRed, 33023, clYellow, 0x00FF00}, 5);
        cor->setEditing(false);
        view->setEditable(true);
        view->DataController()->setDataSource(&source);
    }
    void TearDown() override { FormatSettings::defaults() = saved; }

    // Writes through the model with the edit role, so limits and lookup apply as they do for typed
    // input. The result tells whether the model accepted the text.
    bool setCell(int row, TcxGridDBColumn* column, const QString& text) {
        return view->model()->setData(view->model()->index(row, column->Index()), text, Qt::EditRole);
    }
    // Paints the viewport into an image and reads one pixel at half the height of the cell, dx
    // pixels in from its left edge.
    QColor pixel(int row, TcxGridDBColumn* column, int dx = 3) {
        const QImage image = view->viewport()->grab().toImage();
        const QRect r = view->visualRect(view->model()->index(row, column->Index()));
        return image.pixelColor(r.left() + dx, r.center().y());
    }

    FormatSettings saved;
    std::unique_ptr<MemDataSet> ds = faixas();
    std::unique_ptr<MemDataSet> tipos = tiposPremio();
    TDataSource source;
    TDataSource listSource;
    TForm form;
    TcxGridDBTableView* view = nullptr;
    TcxGridDBColumn* faixa = nullptr;
    TcxGridDBColumn* aliquota = nullptr;
    TcxGridDBColumn* tipo = nullptr;
    TcxGridDBColumn* cor = nullptr;
};

} // namespace

TEST_F(GridPack, ColumnFormatLookupAndSwatchDecideTheShownText) {
    // The value 1234.5 under ",0.00 %" gives grouping, two decimals and the literal percent sign.
    // The field's "0.00" would have given "1234,50".
    EXPECT_EQ(view->DisplayText(0, aliquota), "1.234,50 %") << "the column's format wins over the field's";
    EXPECT_EQ(view->DisplayText(0, faixa), "0") << "no column format: the field's own text";
    EXPECT_EQ(view->DisplayText(0, tipo), "Fixo");
    EXPECT_EQ(view->DisplayText(1, tipo), "Variável");
    EXPECT_EQ(view->DisplayText(2, tipo), "") << "no key, no text";
    EXPECT_EQ(view->DisplayText(0, cor), "") << "a swatch shows no text";
    EXPECT_EQ(cor->Palette().size(), 5);
}

TEST_F(GridPack, EditedCellsAreHeldInTheirLimitsAndLookupsStoreTheKey) {
    struct Caso {
        // A pointer to member lets the table name a column of the fixture; this->*c.coluna below
        // turns it into the actual column.
        TcxGridDBColumn* GridPack::*coluna;
        const char* digitado;
        const char* campo;
        bool aceito;
        Variant guardado;
    };
    // The cases run in order on the same row and nothing is undone between them. 150 is stored as
    // 100 and -3 as 0. A lookup accepts the shown text or the key itself, and the refused
    // "Percentual" leaves the "F" of the case before it.
    const Caso casos[] = {
        {&GridPack::aliquota, "42,5", "ALIQUOTA", true, Variant(42.5)},
        {&GridPack::aliquota, "150", "ALIQUOTA", true, Variant(100.0)},
        {&GridPack::aliquota, "-3", "ALIQUOTA", true, Variant(0.0)},
        {&GridPack::aliquota, "100", "ALIQUOTA", true, Variant(100.0)},
        {&GridPack::tipo, "Variável", "TIPO_COMISSAO", true, Variant("V")},
        {&GridPack::tipo, "F", "TIPO_COMISSAO", true, Variant("F")},
        {&GridPack::tipo, "Percentual", "TIPO_COMISSAO", false, Variant("F")},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(setCell(0, this->*c.coluna, c.digitado), c.aceito) << c.digitado;
        // The field is checked after a refusal as well, to show that a rejected text leaves the
        // stored value alone.
        EXPECT_EQ(ds->FieldByName(c.campo)->Value(), c.guardado) << c.digitado;
    }
    EXPECT_EQ(ds->State(), db::dsEdit);
    // The edits stay in one open record until Post. The dataset uses cached updates, so after
    // posting they count as pending.
    ds->Post();
    EXPECT_TRUE(ds->UpdatesPending());
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, faixa->Index())) & Qt::ItemIsEditable);
    EXPECT_TRUE(view->model()->flags(view->model()->index(0, aliquota->Index())) & Qt::ItemIsEditable);
}

TEST_F(GridPack, LookupEditorListsTheListTexts) {
    form.Show();
    // Row 1 holds "V", so the editor must open with "Variável" already chosen.
    view->setCurrentIndex(view->model()->index(1, tipo->Index()));
    view->edit(view->currentIndex());
    // Item views create their editors as children of the viewport, so that is where the combo box
    // is found.
    auto* editor = view->viewport()->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    QStringList itens;
    for (int i = 0; i < editor->count(); ++i)
        itens << editor->itemText(i);
    EXPECT_EQ(itens, (QStringList{"Fixo", "Variável"}));
    EXPECT_EQ(editor->currentText(), "Variável");
    editor->setCurrentIndex(0);
    // Choosing an item from code does not write it yet. commitData is the delegate's signal that
    // makes the view store the editor's value, here the key "F" for the text "Fixo".
    emit view->itemDelegate()->commitData(editor);
    EXPECT_EQ(ds->FieldByName("TIPO_COMISSAO")->AsString(), "F");
}

TEST_F(GridPack, SwatchesAndColumnColoursArePainted) {
    // The width is fixed so that the pixel 20 to the right of the cell's edge falls inside the
    // swatch.
    view->setColumnWidth(cor->Index(), 60);
    aliquota->setColor(8454143);
    form.Show();
    // A selected or current cell could be painted with a highlight over its own colours, so both
    // are cleared before pixels are read.
    view->clearSelection();
    view->setCurrentIndex(QModelIndex());
    EXPECT_EQ(pixel(0, cor, 20), QColor(255, 0, 0)) << "stored 255 is the classic red";
    // The low byte of a stored colour is red, then come green and blue. 33023 is 0x0080FF: red
    // 255, green 128, blue 0. In the same way 8454143 is 0x80FFFF, which gives 255, 255, 128.
    EXPECT_EQ(pixel(1, cor, 20), QColor(255, 128, 0)) << "33023 is orange";
    EXPECT_EQ(pixel(1, aliquota, 1), QColor(255, 255, 128)) << "8454143 is light yellow";
    // The neighbouring column must keep its normal background, so the colour belongs to one column
    // and not to the row.
    EXPECT_NE(pixel(1, faixa, 1), QColor(255, 255, 128));
}

TEST(ImageComboBox, ShowsTheCaptionOfTheStoredValueAndWritesTheChosenOne) {
    auto ds = std::make_unique<MemDataSet>(QStringList{"BASE_CALCULO"}, QList<db::TFieldType>{db::ftString},
                                           QList<QList<Variant>>{{Variant("V")}, {Variant("X")}});
    ds->Open();
    TDataSource source;
    source.setDataSet(ds.get());
    TcxDBImageComboBox combo;
    combo.setDataSource(&source);
    combo.setDataField("BASE_CALCULO");
    // The items arrive after the field is bound, and the combo must still find the caption for the
    // stored "V".
    combo.setItems({{"Sobre Peso Vendido", "P"}, {"Sobre Valor Vendido", "V"}});
    EXPECT_EQ(combo.currentText(), "Sobre Valor Vendido");
    EXPECT_EQ(combo.Value(), "V");

    // The user picks the weight: the field takes "P".
    QSignalSpy changes(&combo, &TcxDBImageComboBox::Change);
    // Emitting activated stands in for a choice by the user: index 0 is written as "P", the
    // dataset enters the edit state and Change fires once.
    emit combo.activated(0);
    EXPECT_EQ(ds->FieldByName("BASE_CALCULO")->AsString(), "P");
    EXPECT_EQ(ds->State(), db::dsEdit);
    EXPECT_EQ(changes.count(), 1);
    ds->Post();

    // Replacing the items shows the field again; choosing from code writes it.
    combo.setItems({{"Sobre Quantidade Vendida", "Q"}});
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.ItemIndex(), -1) << "P is no longer offered";
    // A choice from code writes the field as well, but it must not fire Change, so the count stays
    // at 1.
    combo.setItemIndex(0);
    EXPECT_EQ(ds->FieldByName("BASE_CALCULO")->AsString(), "Q");
    EXPECT_EQ(combo.currentText(), "Sobre Quantidade Vendida");
    EXPECT_EQ(changes.count(), 1) << "code does not fire Change";

    // A record with a value no item has shows nothing.
    ds->Post();
    ds->Next();
    // The second record holds "X", which matches no item, so the index is -1 and not the item left
    // from the record before.
    EXPECT_EQ(combo.ItemIndex(), -1);
}
