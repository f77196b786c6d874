/*
 * Sends prepared pages to the default printer or to a PDF file. pdfOutputFile decides which,
 * preferring the name set from code over the environment variable, and both configure and print
 * ask it.
 */
#include "ReportPrinter.h"

#include "ReportPainter.h"
#include "core/Exception.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace talvo::report {
namespace {

QString& overrideFile() {
    static QString file;
    return file;
}

} // namespace

QString ReportPrinter::pdfOutputFile() {
    if (!overrideFile().isEmpty()) return overrideFile();
    return qEnvironmentVariable("TALVO_REPORT_PRINTER_PDF");
}

void ReportPrinter::setPdfOutputFile(const QString& fileName) {
    overrideFile() = fileName;
}

void ReportPrinter::configure(QPrinter& printer, const PageSetup& setup, const QString& title) {
    const QString pdf = pdfOutputFile();
    if (!pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    printer.setDocName(title);
    // Full page mode with zero margins puts the origin at the paper's corner, as the item
    // positions expect; otherwise the margins would count twice.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(setup.paper), setup.qtOrientation(), QMarginsF()));
}

void ReportPrinter::print(const QList<ReportPage>& pages, const PageSetup& setup, const QString& title) {
    if (pages.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    configure(printer, setup, title);
    // PDF output needs no installed printer, so the check applies only when no file name is set.
    if (pdfOutputFile().isEmpty() && QPrinterInfo::defaultPrinter().isNull())
        throw Exception(QStringLiteral("Nenhuma impressora está instalada."));
    ReportPainter::paintAll(printer, pages);
}

} // namespace talvo::report
