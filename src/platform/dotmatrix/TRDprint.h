#pragma once

#include "dotmatrix/PageGrid.h"
#include "dotmatrix/RDprintTypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace talvo::dotmatrix {

class TRDprintPreview;

// The dot-matrix print component: a job of form pages built in memory by the print operations, then
// shown in a modal preview or sent as ESC/P raw data to the printer when the job is closed.
class TRDprint : public QObject {
    Q_OBJECT
public:
    struct TOpcoesPreview {
        bool Preview = true;       // closing the job opens the preview
        bool BotaoImprimir = true; // the preview's print button is active
    };

    explicit TRDprint(QObject* parent = nullptr);
    ~TRDprint() override;

    // Settings, read when the job opens.
    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TLinhasPorPolegada TamanhoQteLPP = TLinhasPorPolegada::Seis;
    TFonteTamanho FonteTamanhoPadrao = TFonteTamanho::Cpi10;
    quint16 FonteEstiloPadrao = 0; // Fonte::Negrito | Fonte::Italico | Fonte::Sublinhado
    TImpressora Impressora = TImpressora::Epson;
    TOpcoesPreview OpcoesPreview;
    bool UsaGerenciadorImpr = true; // through the spooler (CUPS); else straight to `Porta`
    int NumerodeCopias = 1;
    TOrientacao Orientacao = TOrientacao::poPortrait; // continuous forms always feed upright
    QString TitulodoRelatorio;
    TAcentuacao Acentuacao = TAcentuacao::Transliterate;
    QString NomeImpressora;                         // spooler destination; empty for the default one
    QString Porta = QStringLiteral("/dev/usb/lp0"); // printer device without the spooler

    // Print operations. Lines and columns count from 1.
    void Abrir();
    void Imprimir(int linha, int coluna, const QString& texto, quint16 fonte = 0, quint32 cor = SemCor);
    void ImprimirDireita(int linha, int coluna, const QString& texto, quint16 fonte = 0,
                         quint32 cor = SemCor);
    void NovaPagina();
    // Ends the job: shows the preview (returns when it closes) or sends the pages to the printer.
    void Fechar();

    bool isOpen() const { return m_open; }
    // Pages of the current or last job.
    const PageGrid& pages() const { return m_grid; }
    int pageCount() const { return m_grid.pageCount(); }

    // Output of the current or last job.
    QByteArray escP() const;
    QString text() const;
    // Saves by extension: .prn (ESC/P stream), .pdf (form-sized pages) or .txt (character grid).
    void saveAs(const QString& path) const;
    // Sends the job to the printer as the settings say, `NumerodeCopias` times.
    void sendToPrinter() const;

    // The preview while it is open, else nullptr.
    TRDprintPreview* preview() const { return m_preview; }

signals:
    void previewOpened(talvo::dotmatrix::TRDprintPreview* preview);

private:
    void requireOpen(const char* operation) const;

    PageGrid m_grid;
    bool m_open = false;
    TRDprintPreview* m_preview = nullptr;
};

} // namespace talvo::dotmatrix
