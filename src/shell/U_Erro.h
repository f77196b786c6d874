#pragma once

#include "vcl/TForm.h"

#include <QString>

#include <exception>

namespace talvo::vcl {
class TImage;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
} // namespace talvo::vcl

// The window through which the library shows every error that reaches its message handling, in the words
// of the host database's error function. Accounting posting errors ("CTB_ONLINE") go to the accounting
// inconsistency window instead, and come here as well when no inconsistency was recorded.
class TF_Erro : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* owner = nullptr);

    talvo::vcl::TImage* Image1;
    talvo::vcl::TImage* Image2;
    talvo::vcl::TMemo* Memo1;
    talvo::vcl::TSpeedButton* SpeedButton1;
    talvo::vcl::TPopupMenu* PopupMenu1;
    talvo::vcl::TMenuItem* Copiarinformaestcnicas1;
    talvo::vcl::TMenuItem* Fechar1;

    // Raw message of the last error shown.
    QString sMensagemTecnica;

    // The application's exception handler. Never fails: what goes wrong while translating is shown raw.
    void Translate(QObject* sender, std::exception_ptr error) noexcept;

    // The text "Copiar informações técnicas" puts on the clipboard.
    QString informacoesTecnicas() const;

public slots:
    virtual void SpeedButton1Click();
    virtual void Copiarinformaestcnicas1Click();

private:
    void mostra(const QString& mensagem);
    // The message area holds whole lines: no half line at its foot.
    void linhasInteiras();
    // True when the user has seen the error: its inconsistencies listed, or a failure on the way.
    bool caminhoContabil();
};

// The library-wide instance, created at load and released by LibExit.
extern TF_Erro* F_Erro;
