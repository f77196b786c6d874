#pragma once

#include "framework/C_Global_Form5.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"

// Base of the framework's simple windows: the tool bar strip with the exit button B_Sair, Esc (PopupMenu3's
// Sair1) closing through B_Sair's handler, and Enter moving to the next field: in a data grid to the next
// column (wrapping to the first), in a memo a new line. Descendants override the handlers below (all
// virtual slots, bound by name) and usually call the base's first.
//
// Creating one: TForm::Create<TF_Single_Form5>(owner). A descendant lays out its own .ui on top of this
// one (setupUi(this) in its constructor; buttons for the tool bar carry parentControl = "ToolBar1") and
// creates its non-visual components (queries, data sources, menus) in the constructor, as this class does
// with PopupMenu3.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* owner = nullptr);

    talvo::vcl::TSpeedButton* B_Sair;
    talvo::vcl::TPopupMenu* PopupMenu3;
    talvo::vcl::TMenuItem* Sair1;

public Q_SLOTS:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    virtual void FormKeyPress(QChar& Key);
    virtual void B_SairClick();
    virtual void Sair1Click();
};
