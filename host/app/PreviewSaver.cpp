/*
 * Finds the open print preview, report or dot-matrix, and passes the file name to its saveAs().
 */
#include "PreviewSaver.h"

#include "dotmatrix/TRDprint.h"
#include "dotmatrix/TRDprintPreview.h"
#include "report/TQRPreview.h"

#include <QApplication>
#include <QWidget>

#include <stdexcept>

namespace talvo::host {

namespace {

dotmatrix::TRDprint* jobWithPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        for (auto* job : w->findChildren<dotmatrix::TRDprint*>())
            if (job->preview()) return job;
    return nullptr;
}

} // namespace

void PreviewSaver::save(const QString& file) {
    report::TQRPreview* report = report::TQRPreview::active();
    // A hidden report preview counts as closed, which leaves the choice to a dot-matrix job.
    if (report && !report->isVisible()) report = nullptr;
    dotmatrix::TRDprint* job = jobWithPreview();
    // With both open the report wins, unless the job's preview is the active modal window.
    if (report && job && QApplication::activeModalWidget() == job->preview()) report = nullptr;
    if (report)
        report->saveAs(file);
    else if (job)
        job->saveAs(file);
    else
        throw std::runtime_error("no preview is open");
}

} // namespace talvo::host
