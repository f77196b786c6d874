/*
 * Sets up a simple window with an exit button and menu, and decides what Enter does from the
 * active control. Both ways out meet in B_SairClick.
 */
#include "framework/C_Form5.h"

#include "ui_C_Form5.h"

#include "vcl/Control.h"
#include "vcl/TApplication.h"
#include "vcl/TDBGrid.h"
#include "vcl/TMemo.h"

#include <QStyle>

using namespace talvo::vcl;

TF_Single_Form5::TF_Single_Form5(QWidget* owner) : TF_Global_Form5(owner) {
    Ui::TF_Single_Form5 ui;
    // The base constructor has already laid out the tool bar strip, on which this second layout
    // builds.
    ui.setupUi(this);
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    B_Sair = ui.B_Sair;

    PopupMenu3 = new TPopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 =
        PopupMenu3->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu3);

    setBorderStyle(TBorderStyle::bsSizeable);
    setBorderIcons(true, true, false);
    // The form must see keys before the focused control for FormKeyPress to act on Enter.
    setKeyPreview(true);
}

void TF_Single_Form5::FormCreate() {
    Application()->ProcessMessages();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

void TF_Single_Form5::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r')) return;
    QWidget* active = ActiveControl();
    if (auto* grid = qobject_cast<TDBGrid*>(active)) {
        // The grid also gets the key.
        const int count = grid->Columns()->Count();
        // With three columns, index 0 moves to 1 and index 2 wraps to 0.
        if (count > 0)
            grid->setSelectedIndex(grid->SelectedIndex() + 1 < count ? grid->SelectedIndex() + 1 : 0);
        return;
    }
    // Returning with the key intact lets the memo insert its line break.
    if (qobject_cast<TMemo*>(active)) return;
    Key = QChar();
    SelectNext(true);
}

void TF_Single_Form5::B_SairClick() {
    Close();
}

void TF_Single_Form5::Sair1Click() {
    emit B_Sair->Click();
}
