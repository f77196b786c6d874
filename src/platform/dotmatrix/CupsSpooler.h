#pragma once

#include <QByteArray>
#include <QString>

namespace talvo::dotmatrix {

// Sends raw printer data to a CUPS queue as one job.
class CupsSpooler {
public:
    // Submits `data` unfiltered to `printer` (empty: the user's default destination, which honours the
    // PRINTER and LPDEST variables and lpoptions). Returns the job id; throws talvo::Exception with
    // the reason when there is no such printer or the server refuses the job.
    static int submitRaw(const QByteArray& data, const QString& printer, const QString& title, int copies);
    // Name of the destination a job with `printer` would go to; empty when there is none.
    static QString resolveDestination(const QString& printer);
};

} // namespace talvo::dotmatrix
