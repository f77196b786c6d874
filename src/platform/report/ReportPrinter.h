#pragma once

#include "PageSetup.h"
#include "ReportPage.h"

class QPrinter;

namespace talvo::report {

// The printer reports print on: the system's default printer, or a PDF file when the printer is set to
// one (the environment variable TALVO_REPORT_PRINTER_PDF, or setPdfOutputFile from code), which is how
// automated runs and tests read printed output back.
class ReportPrinter {
public:
    static QString pdfOutputFile();
    // Overrides the environment; an empty name goes back to it.
    static void setPdfOutputFile(const QString& fileName);

    // Sets paper, orientation, document name and, for the PDF printer, the output file.
    static void configure(QPrinter& printer, const PageSetup& setup, const QString& title);
    // Prints prepared pages without a dialog. Nothing is sent for an empty list. Throws talvo::Exception
    // when no printer is available or the printer cannot be opened.
    static void print(const QList<ReportPage>& pages, const PageSetup& setup, const QString& title);
};

} // namespace talvo::report
