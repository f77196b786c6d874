// The remaining data-aware and container controls: radio group and lookup list on a field, the page
// control's tabs, the date edit's empty date and the classic edit mask.
#include "QtPrinters.h"

#include "MemDataSet.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "vcl/DataBinding.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBLookupComboBox.h"
#include "vcl/TDBRadioGroup.h"
#include "vcl/TForm.h"
#include "vcl/TMaskEdit.h"
#include "vcl/TPageControl.h"
#include "vcl/TTabSheet.h"
#include "vcl/TcxDateEdit.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::vcl;
using talvo::db::TDataSource;

namespace {

// Commission types with their kind of operation: C, D or M.
std::unique_ptr<MemDataSet> tipos() {
    // "D" is one of the values the radio group test offers and "X" is not, so moving from the
    // first record to the second covers both cases.
    auto ds = std::make_unique<MemDataSet>(
        QStringList{"CODIGO", "OPERACAO"}, QList<db::TFieldType>{db::ftFloat, db::ftString},
        QList<QList<Variant>>{{Variant(1.0), Variant("D")}, {Variant(2.0), Variant("X")}});
    ds->Open();
    return ds;
}

// The keys 1 and 3 leave a gap on purpose: "Quelmar" has key 3 but list index 1, so mixing up key
// and index shows at once.
std::unique_ptr<MemDataSet> empresas() {
    auto ds = std::make_unique<MemDataSet>(QStringList{"CODIGO_EMPRESA", "NOME_FANTASIA"},
                                           QList<db::TFieldType>{db::ftFloat, db::ftString},
                                           QList<QList<Variant>>{{Variant(1.0), Variant("Dorvalha Carnes")},
                                                                 {Variant(3.0), Variant("Quelmar")}});
    ds->Open();
    return ds;
}

} // namespace

TEST(DataBinding, ANamedWindowSourceBindsToTheOwningWindowOnly) {
    // Both lists share this dataset, so the edit's text alone could not tell which source it was
    // bound to. The test therefore compares source pointers.
    auto ds = tipos();
    // Two list windows of one name, each owning a detail window that names "F_Lista.DS".
    auto makeList = [&](TForm& list) {
        list.setObjectName("F_Lista");
        auto* source = new TDataSource(&list);
        source->setObjectName("DS");
        source->setDataSet(ds.get());
        // The list window owns the detail window. That ownership is the one thing that tells the
        // two windows named "F_Lista" apart when the name is resolved.
        auto* detail = new TForm(&list);
        detail->setObjectName("F_Detalhe");
        auto* edit = new TDBEdit(detail);
        edit->setObjectName("DBEdit1");
        // The source is given as window name, point and component name. It is plain text until
        // resolve turns it into the TDataSource of the owning window.
        edit->setProperty("dataSource", "F_Lista.DS");
        edit->setProperty("dataField", "OPERACAO");
        DataBinding::resolve(detail, edit);
        return std::make_pair(source, edit);
    };
    TForm first, second;
    const auto [firstSource, firstEdit] = makeList(first);
    const auto [secondSource, secondEdit] = makeList(second);
    EXPECT_EQ(firstEdit->DataSource(), firstSource);
    EXPECT_EQ(secondEdit->DataSource(), secondSource);
    EXPECT_EQ(firstEdit->Text(), "D");

    // Two windows named "F_Lista" are still alive here, but neither owns this form. The lookup
    // must throw rather than settle for a window that merely has the right name.
    TForm orphan;
    TDBEdit stray(&orphan);
    stray.setProperty("dataSource", "F_Lista.DS");
    EXPECT_THROW(DataBinding::resolve(&orphan, &stray), Exception) << "no owning window of that name";
}

TEST(DBRadioGroup, ShowsTheFieldByValueAndWritesTheChosenValue) {
    auto ds = tipos();
    TDataSource source;
    source.setDataSet(ds.get());
    TDBRadioGroup group;
    group.setItems({"Crédito", "Débito", "Misto"});
    // Items and values run in parallel by index: the field value "D" is the second value, so it
    // checks index 1, "Débito".
    group.setValues({"C", "D", "M"});
    group.setDataSource(&source);
    group.setDataField("OPERACAO");
    EXPECT_EQ(group.ItemIndex(), 1);

    ds->Next(); // a value outside Values checks nothing
    EXPECT_EQ(group.ItemIndex(), -1);

    ds->First();
    // Setting the index from code writes through to the field: index 2 stores "M" and puts the
    // dataset into the edit state.
    group.setItemIndex(2);
    EXPECT_EQ(ds->State(), db::dsEdit);
    EXPECT_EQ(ds->FieldByName("OPERACAO")->AsString(), "M");
    ds->Cancel();
    EXPECT_EQ(group.ItemIndex(), 1) << "cancelling shows the field again";
}

TEST(DBLookupComboBox, ListsTheLookupAndKeepsTheKey) {
    auto lista = empresas();
    TDataSource listSource;
    listSource.setDataSet(lista.get());
    TDBLookupComboBox combo;
    // The list needs all three settings: the source of the rows, the field that gives the key and
    // the field that gives the shown text.
    combo.setListSource(&listSource);
    combo.setKeyField("CODIGO_EMPRESA");
    combo.setListField("NOME_FANTASIA");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "Quelmar");
    EXPECT_TRUE(combo.KeyValue().isNull());

    // No data field is bound yet, so the combo itself holds the key. Key 3 selects the item at
    // index 1.
    combo.setKeyValue(Variant(3.0));
    EXPECT_EQ(combo.Text(), "Quelmar");
    EXPECT_EQ(combo.KeyValue().asFloat(), 3.0);

    // On a data field, a choice by the user writes the key into the field.
    auto ds = std::make_unique<MemDataSet>(QStringList{"CODIGO_EMPRESA"}, QList<db::TFieldType>{db::ftFloat},
                                           QList<QList<Variant>>{{Variant(1.0)}});
    ds->Open();
    TDataSource source;
    source.setDataSet(ds.get());
    combo.setDataSource(&source);
    combo.setDataField("CODIGO_EMPRESA");
    EXPECT_EQ(combo.Text(), "Dorvalha Carnes");
    // Qt emits activated for a choice made by the user, so emitting it by hand stands in for the
    // click. Index 1 is translated to key 3 before it is written.
    emit combo.activated(1);
    EXPECT_EQ(ds->FieldByName("CODIGO_EMPRESA")->AsFloat(), 3.0);
    EXPECT_EQ(combo.KeyValue().asFloat(), 3.0);
}

TEST(PageControl, HiddenTabsStayPagesAndActivePageFollows) {
    TPageControl pages;
    auto* geral = new TTabSheet;
    auto* criterios = new TTabSheet;
    auto* impostos = new TTabSheet;
    pages.AddPage(geral, "Geral");
    pages.AddPage(criterios, "Critérios");
    pages.AddPage(impostos, "Impostos");
    // The spy is attached after the pages are added, so a change caused by adding them is not
    // counted.
    QSignalSpy changes(&pages, &TPageControl::Change);

    // Hiding takes away the tab but not the page: the count stays 3 and the hidden page keeps
    // index 1.
    criterios->setTabVisible(false);
    EXPECT_EQ(pages.PageCount(), 3);
    EXPECT_FALSE(pages.isTabVisible(1));
    EXPECT_EQ(criterios->PageIndex(), 1);
    EXPECT_EQ(criterios->Caption(), "Critérios");

    pages.setActivePage(impostos);
    EXPECT_EQ(pages.ActivePage(), impostos);
    // The index counts the hidden page too, so the last page is 2 and not 1.
    EXPECT_EQ(pages.ActivePageIndex(), 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(impostos->PageControl(), &pages);
}

TEST(CxDateEdit, ClearedDateIsNull) {
    TcxDateEdit edit;
    edit.setDate(QDate(2024, 3, 5));
    EXPECT_EQ(edit.Date(), QDate(2024, 3, 5));
    // The text is day, month, year with leading zeros, so 5 March reads "05/03/2024".
    EXPECT_EQ(edit.text(), "05/03/2024");
    edit.Clear();
    EXPECT_TRUE(edit.Date().isNull());
}

TEST(MaskEdit, ClassicMasksBecomeQtMasks) {
    // Each pair is a classic mask and the Qt mask expected from it. The classic form has three
    // parts split by semicolons: the mask, a flag and the blank character. The flag has no place
    // in the Qt result, so ";1;_" and ";0;_" both end as ";_".
    const std::pair<const char*, const char*> cases[] = {
        {"!99/99/0000;1;_", "00/00/9999;_"},        // 0 required, 9 optional: the other way round in Qt
        {"(00) 0000-0000;0;_", "(99) 9999-9999;_"}, // literals kept
        {">LLL-0000;1;_", ">AAA-9999;_"},           // letters, upper case
        {"<>ccAa;1; ", "!xxNn; "},                  // case conversion off, any character, alphanumerics
        {"H\\0 00;1;*", "\\H\\0 99;*"},             // a Qt mask character shown as it stands; an escape
        {"", ""},
    };
    for (const auto& [classic, qt] : cases) {
        SCOPED_TRACE(classic);
        EXPECT_EQ(TMaskEdit::toQtMask(QString::fromUtf8(classic)), QString::fromUtf8(qt));
    }

    TMaskEdit edit;
    edit.setEditMask("00/00;1;_");
    // The mask is applied to a line edit inside the control, so the test looks it up to ask Qt
    // whether the input is complete.
    auto* line = edit.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // The mask becomes "99/99", in which Qt requires each digit. "12/3" leaves the last position
    // blank and is not acceptable; "12/34" fills all four.
    line->setText("12/3");
    EXPECT_FALSE(line->hasAcceptableInput()) << "every digit of the classic 0 is required";
    line->setText("12/34");
    EXPECT_TRUE(line->hasAcceptableInput());
}
