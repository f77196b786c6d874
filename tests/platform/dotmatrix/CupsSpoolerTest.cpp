/*
 * Tests raw printing through CUPS, both without a server and against a real cupsd run just for the
 * test. PrivateCups builds a server tree in a temporary directory, starts the daemon there and
 * adds a queue whose backend appends job data to a file. A TRDprint job is then sent to that
 * queue, and the captured bytes are compared with the job's own ESC/P stream. The CUPS server name
 * is global to the process, so each test that changes it must put the default back.
 */
#include "dotmatrix/CupsSpooler.h"
#include "dotmatrix/TRDprint.h"

#include "core/Exception.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace talvo::dotmatrix;

namespace {

// A private cupsd on a free local port with one raw queue whose backend appends each job to a file
// (cupsd's own file: device drops raw jobs when it runs as root, so the queue uses a tiny backend).
class PrivateCups {
public:
    // Returns true only once the queue exists. On failure it fills `why`, which the caller uses as
    // the reason for skipping the test, so a machine without a usable cupsd does not fail the run.
    bool start(QString* why) {
        const QString cupsd = "/usr/sbin/cupsd";
        if (!QFile::exists(cupsd)) {
            *why = "cupsd is not installed";
            return false;
        }
        port = freeLocalPort();
        if (port == 0) {
            *why = "no local TCP port";
            return false;
        }
        const QString root = dir.path();
        for (const char* sub :
             {"etc", "etc/ppd", "spool", "spool/tmp", "cache", "log", "run", "out", "bin/backend"})
            QDir(root).mkpath(sub);
        // ServerBin points at this tree so that the extra backend can live in it; the system's own
        // helper directories are linked in because cupsd looks for them under the same root.
        for (const char* sub : {"daemon", "filter", "cgi-bin", "notifier", "monitor"})
            QFile::link(QString("/usr/lib/cups/") + sub, root + "/bin/" + sub);
        // CUPS calls a backend without arguments to list its devices, and otherwise with the job's
        // details, where a sixth argument names the data file; without one the data comes on
        // standard input. Stripping "capture:" from DEVICE_URI leaves the output path.
        write(root + "/bin/backend/capture",
              "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
              "out=\"${DEVICE_URI#capture:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
        // Only the owner gets access: a cupsd started by root runs a backend closed to other users
        // as root, not as its unprivileged user.
        QFile::setPermissions(root + "/bin/backend/capture",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Qt's permission flags take one hex digit each for owner, user, group and others, so
        // 0x7777 opens the directory to everyone and 0x6666 below lets everyone read and write the
        // file.
        QFile::setPermissions(root + "/out", QFileDevice::Permissions(0x7777));
        output = root + "/out/queue.prn";
        // Creates the file empty in advance, so its permissions can be set before the first job
        // arrives.
        QFile out(output);
        out.open(QIODevice::WriteOnly);
        out.close();
        QFile::setPermissions(output, QFileDevice::Permissions(0x6666));
        write(root + "/etc/cupsd.conf", QString("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\n"
                                                "WebInterface No\nDefaultAuthType None\n"
                                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                "  </Limit>\n</Policy>\n")
                                            .arg(port));
        // Every directory and log is placed under the temporary root, which keeps the system's
        // CUPS configuration and spool out of the test.
        write(root + "/etc/cups-files.conf",
              QString("ServerRoot %1/etc\nServerBin %1/bin\nRequestRoot %1/spool\nTempDir "
                      "%1/spool/tmp\nCacheDir %1/cache\n"
                      "StateDir %1/run\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                      "PageLog %1/log/page_log\nSystemGroup root\n")
                  .arg(root));
        // Merging standard error into the output lets the message for a failed start show what
        // cupsd complained about.
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        // With -f cupsd stays in the foreground and remains this QProcess's child, so the
        // destructor can stop it.
        daemon.start(cupsd, {"-f", "-c", root + "/etc/cupsd.conf", "-s", root + "/etc/cups-files.conf"});
        if (!daemon.waitForStarted(5000)) {
            *why = "cupsd did not start";
            return false;
        }
        server = QString("127.0.0.1:%1").arg(port);
        // A started process may not be listening yet, so lpadmin is retried up to 100 times with
        // 100 ms between tries. Its success proves both that the server answers and that the queue
        // was made; a daemon that has exited ends the wait early.
        for (int i = 0; i < 100; ++i) {
            if (daemon.state() != QProcess::Running) break;
            // After -p, -E enables the queue and makes it accept jobs. No driver is named, which
            // makes the queue raw.
            if (run("lpadmin", {"-h", server, "-p", "raw_test", "-E", "-v", "capture:" + output}))
                return true;
            QThread::msleep(100);
        }
        *why = "cupsd does not run in this sandbox: " + QString::fromUtf8(daemon.readAll()).left(400) +
               QString::fromUtf8(readFile(root + "/log/error_log")).left(400);
        return false;
    }
    // Also runs after a failed start, hence the state check. The daemon gets five seconds to end
    // by itself before it is killed.
    ~PrivateCups() {
        if (daemon.state() == QProcess::Running) {
            daemon.terminate();
            if (!daemon.waitForFinished(5000)) daemon.kill();
        }
        cupsSetServer(nullptr);
    }
    // Binding to port 0 lets the system choose a free port, which getsockname then reads back.
    // Returns 0 if any step fails; the socket is closed so that cupsd can listen on the port.
    static quint16 freeLocalPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        quint16 found = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            found = ntohs(addr.sin_port);
        ::close(fd);
        return found;
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // False also when the program cannot start, crashes or takes longer than ten seconds.
    bool run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    static void write(const QString& path, const QString& text) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }

    // Declared before daemon and so destroyed after it: the directory outlasts the process that
    // uses it.
    QTemporaryDir dir;
    QProcess daemon;
    quint16 port = 0;
    QString server;
    QString output;
};

} // namespace

TEST(CupsSpooler, NoPrinterGivesAClearError) {
    cupsSetServer("/nonexistent/cups.sock"); // a server that is not there: no destinations at all
    try {
        // An empty printer name asks for the default printer, which gives a different message from
        // a name that is not found.
        CupsSpooler::submitRaw("x", QString(), "t", 1);
        FAIL() << "no exception";
    } catch (const talvo::Exception& e) {
        EXPECT_EQ(e.message(), "Nenhuma impressora selecionada: defina uma impressora padrão.");
    }
    try {
        CupsSpooler::submitRaw("x", "nao_existe", "t", 1);
        FAIL() << "no exception";
    } catch (const talvo::Exception& e) {
        EXPECT_EQ(e.message(), "Impressora \"nao_existe\" não encontrada.");
    }
    cupsSetServer(nullptr);
}

TEST(CupsSpooler, RawJobReachesAFileBackedQueue) {
    PrivateCups cups;
    QString why;
    if (!cups.start(&why)) GTEST_SKIP() << why.toStdString();
    cupsSetServer(cups.server.toUtf8().constData());

    TRDprint rd;
    rd.OpcoesPreview.Preview = false;
    rd.NomeImpressora = "raw_test";
    rd.TitulodoRelatorio = "Emissão dos Fretes";
    rd.NumerodeCopias = 1;
    rd.TamanhoQteLinhas = 36;
    rd.TamanhoQteColunas = 140;
    rd.Abrir();
    rd.Imprimir(3, 120, "001234");
    rd.Fechar();

    const QByteArray expected = rd.escP();
    QByteArray got;
    // Printing goes on after Fechar() returns, so the file is polled for up to about ten seconds
    // until it has the expected length. If the job never arrives, the comparison below fails and
    // shows the cupsd log.
    for (int i = 0; i < 100 && got.size() < expected.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        got = PrivateCups::readFile(cups.output);
    }
    EXPECT_EQ(got, expected) << PrivateCups::readFile(cups.dir.filePath("log/error_log")).toStdString();

    cups_job_t* jobs = nullptr;
    // The 0 asks for jobs of all users, and CUPS_WHICHJOBS_ALL includes finished ones, since this
    // job may already be done.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "raw_test", 0, CUPS_WHICHJOBS_ALL);
    // Must stop the test on a mismatch, because jobs[0] is read next.
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(jobs[0].title, "Emissão dos Fretes");
    EXPECT_STREQ(jobs[0].format, "application/vnd.cups-raw");
    cupsFreeJobs(count, jobs);
}
