/*
 * Runs a print job from opening to output. Opening copies the form geometry into the grid, the
 * print operations fill it, and closing either shows the preview or sends the encoded pages to the
 * printer. The grid outlives the closing, so the preview, saving and printing work on the same
 * recorded pages until the next opening resets them.
 */
#include "dotmatrix/TRDprint.h"

#include "core/AtomicFile.h"
#include "core/Exception.h"
#include "dotmatrix/CupsSpooler.h"
#include "dotmatrix/EscPEncoder.h"
#include "dotmatrix/PdfExporter.h"
#include "dotmatrix/TRDprintPreview.h"
#include "dotmatrix/TextExporter.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>

namespace talvo::dotmatrix {

TRDprint::TRDprint(QObject* parent) : QObject(parent) {}

TRDprint::~TRDprint() = default;

void TRDprint::requireOpen(const char* operation) const {
    if (!m_open)
        throw Exception(QStringLiteral("%1: o relatório não foi aberto.").arg(QLatin1String(operation)));
}

// Copies the geometry settings, so changing them later does not affect this job. Accents, copies,
// title and printer settings are read when the output is made.
void TRDprint::Abrir() {
    PageSetup setup;
    setup.lines = TamanhoQteLinhas;
    setup.columns = TamanhoQteColunas;
    setup.linesPerInch = static_cast<int>(TamanhoQteLPP);
    setup.defaultPitch = static_cast<int>(FonteTamanhoPadrao);
    // Keeps the style bits alone; a pitch flag in the setting is dropped, as the pitch comes from
    // the line above.
    setup.defaultStyles = FonteEstiloPadrao & Fonte::Estilos;
    m_grid.reset(setup);
    m_open = true;
}

void TRDprint::Imprimir(int linha, int coluna, const QString& texto, quint16 fonte, quint32 cor) {
    requireOpen("Imprimir");
    m_grid.print(linha, coluna, texto, fonte, cor);
}

void TRDprint::ImprimirDireita(int linha, int coluna, const QString& texto, quint16 fonte, quint32 cor) {
    requireOpen("ImprimirDireita");
    m_grid.printRight(linha, coluna, texto, fonte, cor);
}

void TRDprint::NovaPagina() {
    requireOpen("NovaPagina");
    m_grid.newPage();
}

void TRDprint::Fechar() {
    if (!m_open) return;
    // Cleared before any output, so the job counts as closed even if sending throws, and print
    // operations are refused while the preview is up.
    m_open = false;
    if (!OpcoesPreview.Preview) {
        // Nothing recorded: no blank form is fed through the printer.
        if (!m_grid.isEmpty()) sendToPrinter();
        return;
    }
    TRDprintPreview dialog(*this, qobject_cast<QWidget*>(parent()));
    m_preview = &dialog;
    // The dialog lives on this stack frame; the guard resets the pointer on an exception too.
    const auto clear = qScopeGuard([this] { m_preview = nullptr; });
    // Must come before exec(), which blocks until the dialog closes.
    emit previewOpened(&dialog);
    dialog.exec();
}

QByteArray TRDprint::escP() const {
    return EscPEncoder(Acentuacao).encode(m_grid);
}

QString TRDprint::text() const {
    return TextExporter::text(m_grid);
}

void TRDprint::saveAs(const QString& path) const {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("prn"))
        AtomicFile::write(path, escP());
    else if (suffix == QLatin1String("txt"))
        AtomicFile::write(path, text().toUtf8());
    else if (suffix == QLatin1String("pdf"))
        PdfExporter::write(m_grid, path, TitulodoRelatorio);
    else
        throw Exception(
            QStringLiteral("Formato de arquivo não suportado: \"%1\". Use .prn, .pdf ou .txt.").arg(path));
}

void TRDprint::sendToPrinter() const {
    const QByteArray data = escP();
    if (UsaGerenciadorImpr) {
        CupsSpooler::submitRaw(data, NomeImpressora, TitulodoRelatorio, NumerodeCopias);
        return;
    }
    QFile port(Porta);
    if (!port.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("Não foi possível abrir a impressora em \"%1\": %2")
                            .arg(Porta, port.errorString()));
    // A copy count of 0 or less still sends the job once.
    for (int i = 0; i < std::max(1, NumerodeCopias); ++i)
        if (port.write(data) != data.size())
            throw Exception(
                QStringLiteral("Falha ao enviar os dados para \"%1\": %2").arg(Porta, port.errorString()));
}

} // namespace talvo::dotmatrix
