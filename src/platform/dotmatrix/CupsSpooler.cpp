/*
 * Sends bytes to a CUPS queue as a raw job. The queue name is looked up first, then the job is
 * created, its one document opened, the data written and the document finished, in that order, as
 * CUPS works step by step on one request. Small owners free the CUPS memory on the way out, also
 * when a failed step throws.
 */
#include "dotmatrix/CupsSpooler.h"

#include "core/Exception.h"

#include <cups/cups.h>

namespace talvo::dotmatrix {

namespace {

class Options {
public:
    Options() = default;
    // The destructor frees the array, so a copy would free it a second time.
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    ~Options() { cupsFreeOptions(m_count, m_options); }
    void add(const char* name, const QByteArray& value) {
        // CUPS may move the array as it grows: it updates the pointer through its address and
        // returns the new count, and both must be kept for the next call.
        m_count = cupsAddOption(name, value.constData(), m_count, &m_options);
    }
    int count() const { return m_count; }
    cups_option_t* data() const { return m_options; }

private:
    int m_count = 0;
    cups_option_t* m_options = nullptr;
};

class Destination {
public:
    // A null name makes CUPS look up the default destination. The temporary UTF-8 bytes live until
    // the call has returned.
    explicit Destination(const QString& printer)
        : m_dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT,
                                  printer.isEmpty() ? nullptr : printer.toUtf8().constData(), nullptr)) {}
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        if (m_dest) cupsFreeDests(1, m_dest);
    }
    explicit operator bool() const { return m_dest != nullptr; }
    QString name() const { return m_dest ? QString::fromUtf8(m_dest->name) : QString(); }

private:
    cups_dest_t* m_dest;
};

[[noreturn]] void fail(const QString& what) {
    throw Exception(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(cupsLastErrorString())));
}

} // namespace

QString CupsSpooler::resolveDestination(const QString& printer) {
    return Destination(printer).name();
}

int CupsSpooler::submitRaw(const QByteArray& data, const QString& printer, const QString& title, int copies) {
    const Destination dest(printer);
    if (!dest) {
        if (printer.isEmpty())
            throw Exception(QStringLiteral("Nenhuma impressora selecionada: defina uma impressora padrão."));
        throw Exception(QStringLiteral("Impressora \"%1\" não encontrada.").arg(printer));
    }
    // The name found, not `printer`, which may be empty. The byte arrays are kept as locals
    // because the calls below take pointers into them.
    const QByteArray name = dest.name().toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    Options options;
    // At least one copy: 0 or a negative count becomes 1.
    options.add("copies", QByteArray::number(std::max(1, copies)));
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), options.count(),
                                  options.data());
    if (job == 0)
        fail(QStringLiteral("Não foi possível criar o trabalho de impressão em \"%1\"").arg(dest.name()));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        fail(QStringLiteral("Não foi possível enviar o trabalho de impressão"));
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), static_cast<size_t>(data.size())) !=
        HTTP_STATUS_CONTINUE) {
        // The open document is ended before its job is cancelled, so the connection is free for
        // the cancel request.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        fail(QStringLiteral("Falha ao enviar os dados à impressora"));
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        fail(QStringLiteral("A impressora recusou o trabalho de impressão"));
    return job;
}

} // namespace talvo::dotmatrix
