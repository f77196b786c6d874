#pragma once

#include "vcl/TBevel.h"
#include "vcl/TForm.h"
#include "vcl/TPanel.h"
#include "vcl/TToolBar.h"

// The framework's plain window: a white tool bar strip across the top of a dialog-like window. It has no
// behaviour of its own; descendants put their buttons on ToolBar1 and their controls below the strip.
class TF_Global_Form5 : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* owner = nullptr);

    talvo::vcl::TPanel* Panel_ToolBar;
    talvo::vcl::TBevel* Bevel_Panel;
    talvo::vcl::TPanel* Panel_TopToolBar;
    talvo::vcl::TToolBar* ToolBar1;
    talvo::vcl::TPanel* Panel_Separator_1;
};
