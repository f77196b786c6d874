#pragma once

#include <QString>

namespace talvo::host {

// Saves what an open print preview shows: a report preview (listings, the accounting report) or a
// dot-matrix job's preview, whichever is the window in front when both are open. The file's extension
// picks the format: a report as PDF (plain text for .txt), a dot-matrix job as .prn, .pdf or .txt.
// Throws std::runtime_error when no preview is open or the file cannot be written.
class PreviewSaver {
public:
    static void save(const QString& file);
};

} // namespace talvo::host
