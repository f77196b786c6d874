/*
 * Shows errors to the user in a small frameless window. Translate takes a caught exception and
 * gets its message. A message with CTB_ONLINE goes to caminhoContabil first; the others, and those
 * it leaves unhandled, are put into user words by a database function and shown by mostra. The raw
 * text stays in sMensagemTecnica, from where the window's technical copy takes it.
 * sMensagemTecnica must therefore be set before mostra, which returns only after the modal window
 * is closed.
 */
#include "shell/U_Erro.h"

#include "db/TDataSource.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "db/EDatabaseError.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TImage.h"
#include "vcl/TMemo.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

// Set by the library's build step for this form and null again once that step is released.
TF_Erro* F_Erro = nullptr;

using namespace talvo::vcl;

namespace {

// Room for the message between the icon and the OK button.
constexpr int kAlturaMemo = 90;

const QColor kNavy(0, 0, 128);

// Background: a white card with a soft blue band on the left and a thin frame.
// The technical copy: a database failure's own text along with the words it was given for users.
QString textoTecnico(std::exception_ptr error, const QString& mensagem) {
    // Rethrowing is how the type behind an exception_ptr can be examined. The pointer must not be
    // null. Errors of other types end in the empty handler and give back mensagem.
    try {
        std::rethrow_exception(error);
    } catch (const talvo::db::EDatabaseError& e) {
        return e.technicalText();
    } catch (...) {
    }
    return mensagem;
}

QPixmap fundo(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, QColor(204, 221, 245));
    band.setColorAt(1, Qt::white);
    p.fillRect(0, 0, 150, height, band);
    p.setPen(QPen(QColor(128, 150, 190), 1));
    // A one-pixel pen draws on the right and bottom edge too, so the size is reduced by one: at
    // 479 by 208 the last lines fall on column 478 and row 207.
    p.drawRect(0, 0, width - 1, height - 1);
    return pixmap;
}

// Icon: a rounded warning triangle with an exclamation mark.
QPixmap icone(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(width / 2.0, 4);
    triangle.lineTo(width - 3, height - 6);
    triangle.lineTo(3, height - 6);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(170, 110, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 200, 40));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    // At 53 by 57 the bar runs from about y 17 to 37 and the dot below it from 39 to 45, inside
    // the triangle, whose base is at 51.
    p.drawRoundedRect(QRectF(width / 2.0 - 2.5, height * 0.3, 5, height * 0.35), 2, 2);
    p.drawEllipse(QPointF(width / 2.0, height - 15), 3, 3);
    return pixmap;
}

// The caller owns the query. In a call such as consulta(...)->ExecSQL() the temporary pointer
// lives to the end of the statement, so the query outlasts its execution.
std::unique_ptr<talvo::db::TQuery> consulta(const QString& linha) {
    auto query = std::make_unique<talvo::db::TQuery>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->SQL().add(linha);
    return query;
}

} // namespace

TF_Erro::TF_Erro(QWidget* owner) : TForm(owner) {
    setObjectName(QStringLiteral("F_Erro"));
    setCaption(QStringLiteral("Mensagem"));
    setBorderStyle(TBorderStyle::bsNone);
    // Image1 and its drawn background repeat this size and have to change with it.
    setFixedSize(479, 208);
    setColor(Qt::white);
    setPosition(TPosition::poScreenCenter);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPicture(fundo(479, 208));
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    Image2 = new TImage(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPicture(icone(53, 57));
    Image2->setAttribute(Qt::WA_TranslucentBackground);

    Memo1 = new TMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The memo starts at 71, where the icon ends (14 + 57), and reaches down to 161 at most, 8
    // pixels above the button at 169. A larger kAlturaMemo has to stay within that gap.
    Memo1->setGeometry(159, 71, 305, kAlturaMemo);
    Memo1->setReadOnly(true);
    Memo1->setColor(Qt::white);
    Memo1->setWordWrap(true);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; color: #000080; }"));

    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setCaption(QStringLiteral("&OK"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    // The button takes no focus, so mostra can leave it on the memo; Enter is the shortcut of
    // "Fechar" in the memo's menu.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    QFont negrito = font();
    negrito.setBold(true);
    SpeedButton1->setFont(negrito);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: #000080; }"));

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->AddItem(QStringLiteral("Copiarinformaestcnicas1"),
                                                  QStringLiteral("Copiar informações técnicas"));
    Fechar1 = PopupMenu1->AddItem(QStringLiteral("Fechar1"), QStringLiteral("Fechar"),
                                  QKeySequence(Qt::Key_Return));
    setControlPopupMenu(Memo1, PopupMenu1);
    // "Fechar" shares the OK button's handler.
    connect(Fechar1, &TMenuItem::Click, this, &TF_Erro::SpeedButton1Click);
}

void TF_Erro::SpeedButton1Click() {
    setModalResult(mrOk);
    // The modal result ends a modal showing; a window shown without ShowModal has to be closed
    // here.
    if (!Modal()) Close();
}

QString TF_Erro::informacoesTecnicas() const {
    // Clipboard text gets CR LF line ends, the form that Windows programs expect.
    static const QString crlf = QStringLiteral("\r\n");
    QString texto = QStringLiteral("****** Mensagem Exibida ******") + crlf;
    for (const QString& linha : Memo1->Lines())
        texto += linha + crlf;
    texto += crlf + QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica;
    return texto;
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    Clipboard()->setAsText(informacoesTecnicas());
}

// Because of noexcept, an exception leaving this method would end the program, hence the outer
// catch of everything.
void TF_Erro::Translate(QObject* /*sender*/, std::exception_ptr error) noexcept {
    try {
        const QString mensagem = TApplication::messageOf(error);
        // An accounting error with nothing recorded to list is shown here like any other error, so that
        // the failed operation never passes for a success.
        if (mensagem.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive) && caminhoContabil()) return;
        // Set before the database is asked, so the technical copy holds the original error even if
        // the translation fails.
        sMensagemTecnica = textoTecnico(error, mensagem);
        QString traduzida;
        try {
            // The raw message is bound as parameter 1, so quotes in it can't break the statement.
            // The unique_ptr deletes the query at the end of this block, before the window opens,
            // although the form is its parent meanwhile.
            auto query =
                consulta(QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual"));
            query->setParent(this);
            query->ParamByName(QStringLiteral("1")).setAsString(mensagem);
            query->Open();
            traduzida = query->FieldByName(QStringLiteral("mensagem"))->AsString();
        } catch (...) {
            // The translation is out of reach (database gone): the user still learns what happened.
            traduzida = mensagem;
        }
        mostra(traduzida);
    } catch (...) {
        // Nothing more can be shown from here; the handler must not fail itself.
    }
}

// Fits the memo's height to a whole number of text lines, so that no line is cut in half at the
// bottom. It starts from kAlturaMemo and not from the present height, so repeated messages don't
// shrink the memo step by step.
void TF_Erro::linhasInteiras() {
    QPlainTextEdit* texto = Memo1->plainEdit();
    // Applies the style sheet first; font and frame width may depend on it.
    texto->ensurePolished();
    const QTextBlock bloco = texto->document()->firstBlock();
    texto->document()->documentLayout()->blockBoundingRect(bloco); // lays the block out
    const QTextLayout* layout = bloco.layout();
    // The real height of the first laid-out line is preferred; the font's height stands in when
    // there is no line yet.
    const double linha = layout && layout->lineCount() > 0 ? layout->lineAt(0).height()
                                                           : QFontMetricsF(texto->font()).height();
    if (linha <= 0) return;
    const int margens = int(std::ceil(2 * texto->document()->documentMargin())) + 2 * texto->frameWidth();
    const int linhas = std::max(1, int((kAlturaMemo - margens) / linha));
    Memo1->setGeometry(Memo1->x(), Memo1->y(), Memo1->width(), int(std::ceil(linhas * linha)) + margens);
}

void TF_Erro::mostra(const QString& mensagem) {
    Memo1->setText(mensagem);
    // Measures the first line of the text just set, so it has to follow setText.
    linhasInteiras();
    Memo1->SetFocus();
    ShowModal();
}

// Returns true when the user has been shown something, the list or a failure, and false when
// Translate should go on with the ordinary message. Recording and listing share one try block and
// clearing has its own, so the clearing runs even after a failure.
bool TF_Erro::caminhoContabil() {
    // Records the inconsistencies, lets the user see them when there are any, and always clears them.
    bool listadas = false;
    QString falha;
    // A QPointer turns null if the window is destroyed while it is shown, and stays null if
    // creating it fails; the check before deleteLater covers both cases.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> janela;
    try {
        consulta(QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"))
            ->ExecSQL();
        janela = TForm::Create<TF_ProcessarContabilizacaoInconsistencia>(Application()->Handle());
        // Closing first makes Open read the rows just recorded, even if the query was already
        // open.
        janela->Q_Inconsistencia->Close();
        janela->Q_Inconsistencia->Open();
        if (!janela->Q_Inconsistencia->IsEmpty()) {
            listadas = true;
            janela->ShowModal();
        }
    } catch (...) {
        falha = TApplication::messageOf(std::current_exception());
    }
    if (janela) janela->deleteLater();
    try {
        consulta(QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                                "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"))
            ->ExecSQL();
    } catch (...) {
        // The first failure is kept, since a later one while clearing may only follow from it.
        if (falha.isEmpty()) falha = TApplication::messageOf(std::current_exception());
    }
    // A failure on the way is not swallowed: the user sees its raw text here.
    if (!falha.isEmpty()) {
        sMensagemTecnica = falha;
        mostra(falha);
        return true;
    }
    return listadas;
}
