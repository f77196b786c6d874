/*
 * Runs poppler's command-line tools on a PDF and turns what they print into values; a failed run
 * gives an empty string, which reaches the caller as empty text or as a default PdfInfo.
 */
#include "PdfProbe.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // The wait fails when the program cannot start or still runs after 30 seconds, so a missing
    // tool looks like an empty result.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& file) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

PdfInfo pdfInfo(const QString& file) {
    const QString out = run(QStringLiteral("pdfinfo"), {file});
    PdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch()) info.pageSizePts = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}
