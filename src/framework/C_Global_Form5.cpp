/*
 * Lays out the tool bar strip and keeps pointers to its parts, which descendants can use once this
 * constructor has run.
 */
#include "framework/C_Global_Form5.h"

#include "ui_C_Global_Form5.h"

using namespace talvo::vcl;

TF_Global_Form5::TF_Global_Form5(QWidget* owner) : TForm(owner) {
    Ui::TF_Global_Form5 ui;
    ui.setupUi(this);
    Panel_ToolBar = ui.Panel_ToolBar;
    Bevel_Panel = ui.Bevel_Panel;
    Panel_TopToolBar = ui.Panel_TopToolBar;
    ToolBar1 = ui.ToolBar1;
    Panel_Separator_1 = ui.Panel_Separator_1;
    setBorderStyle(TBorderStyle::bsSingle);
    setPosition(TPosition::poScreenCenter);
}
