// A printout that goes to a queue of the system's print service: a private
// CUPS server of the test's own, with a stopped queue that keeps its jobs.
#include "reports/QtPrinter.h"

#include "reports/printouts.h"
#include "support/UiTestApp.h"
#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// Both output streams come back joined, errors after normal output, so a tool's complaint shows up
// in the text a failing check prints. The exit code is not looked at.
QString Command(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// cupsd in the foreground over a folder of its own, listening on a socket
// there; the test's print service for as long as it lives.
class PrivatePrintService {
public:
    // Every early return leaves started_ false, which the test turns into a skip instead of a
    // failure.
    PrivatePrintService() {
        const QString cupsd = QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
        if (cupsd.isEmpty() || QStandardPaths::findExecutable(u"lpadmin"_s, {u"/usr/sbin"_s}).isEmpty() ||
            !dir_.isValid())
            return;
        const QDir d(dir_.path());
        for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log"})
            d.mkpath(QString::fromLatin1(sub));
        // Qt's permission flags take one hex digit each for owner, user, group and other, so
        // 0x7777 opens the folder to every account.
        QFile::setPermissions(d.filePath(u"tmp"_s), QFile::Permissions(0x7777));
        socket_ = d.filePath(u"cups.sock"_s);
        // A single arg call fills in every %1, so all that the server writes stays in the
        // temporary folder. Only its programs and data come from the system's installation.
        Write(
            d.filePath(u"etc/cups-files.conf"_s),
            u"ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
            "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
            "Printcap %1/printcap\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSystemGroup root\n"_s
                .arg(dir_.path()));
        // Listening on a socket file instead of a port keeps this server apart from the machine's
        // own. PreserveJobFiles keeps the documents in the spool folder, where the test reads one
        // back.
        Write(d.filePath(u"etc/cupsd.conf"_s),
              u"Listen %1\nBrowsing No\nPreserveJobFiles Yes\n<Location />\nOrder allow,deny\nAllow all\n"
              "</Location>\n<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n<Policy default>\n"
              "<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n"_s.arg(socket_));
        // With -f the server does not detach, so the process held by cupsd_ is the server itself
        // and the destructor's terminate reaches it.
        cupsd_.start(cupsd, {u"-f"_s, u"-c"_s, d.filePath(u"etc/cupsd.conf"_s), u"-s"_s,
                             d.filePath(u"etc/cups-files.conf"_s)});
        if (!cupsd_.waitForStarted(5000))
            return;
        // A started process is not yet listening. The socket file is the sign that it is, awaited
        // for up to 100 x 50 ms, or 5 seconds.
        for (int i = 0; i < 100 && !QFile::exists(socket_); ++i)
            QThread::msleep(50);
        started_ = QFile::exists(socket_);
    }
    ~PrivatePrintService() {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            cupsd_.waitForFinished(5000);
        }
    }

    bool started() const { return started_; }
    QString socket() const { return socket_; }
    QString spool() const { return QDir(dir_.path()).filePath(u"spool"_s); }

private:
    static void Write(const QString& path, const QString& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    // Declared before cupsd_ and so destroyed after it: the folder must outlast the server that
    // writes there.
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString socket_;
    bool started_ = false;
};

TEST(PrintService, EveryCopyIsAJobInThePrintServicesQueue) {
    PrivatePrintService service;
    if (!service.started())
        GTEST_SKIP() << "no CUPS server could be started here";
    // CUPS clients find their server through this variable. The command line tools below inherit
    // it from this process.
    qputenv("CUPS_SERVER", service.socket().toLocal8Bit());
    // The server goes with the test; later tests ask the machine's own.
    const auto unset = qScopeGuard([] { qunsetenv("CUPS_SERVER"); });
    // A queue that takes jobs but, stopped, keeps them for the test to see.
    Command(u"lpadmin"_s, {u"-p"_s, u"QvTest"_s, u"-E"_s, u"-v"_s, u"file:///dev/null"_s, u"-m"_s, u"raw"_s});
    // The -E above enables the queue and lets it accept jobs. This takes back only the enabling,
    // so it has to come second.
    Command(u"cupsdisable"_s, {u"QvTest"_s});
    if (!QPrinterInfo::availablePrinterNames().contains(u"QvTest"_s))
        GTEST_SKIP()
            << "this process asked another print service first; the test runs on its own under ctest";

    test::TestApp app;
    test::BuildWeek(app, 12);
    QtPrinter printer(nullptr);
    printer.printer().setPrinterName(u"QvTest"_s);
    // Only native output goes to the queue; in PDF format the pages would end up in a file and
    // lpstat would list no job.
    ASSERT_EQ(printer.printer().outputFormat(), QPrinter::NativeFormat);
    bool shown = false;
    test::WhenModal<QPrintDialog>(shown, [](QPrintDialog& d) {
        if (auto* copies = d.findChild<QSpinBox*>(u"copies"_s))
            copies->setValue(2);
        d.accept();
    });
    PrintSchedule(app.ctx, printer);
    ASSERT_TRUE(shown);

    QStringList jobs;
    // Jobs may reach the queue after PrintSchedule returns, so the list is asked for up to 50
    // times, 100 ms apart, until both copies are there.
    for (int i = 0; i < 50 && jobs.size() < 2; ++i) {
        jobs = Command(u"lpstat"_s, {u"-o"_s, u"QvTest"_s}).split(u'\n', Qt::SkipEmptyParts);
        QThread::msleep(100);
    }
    EXPECT_EQ(jobs.size(), 2) << jobs.join(u'\n').toStdString();
    // The job the service holds is the printout.
    const QStringList data = QDir(service.spool()).entryList({u"d*"_s}, QDir::Files, QDir::Name);
    // CUPS names the document files in its spool folder with a leading d; sorted by name, the
    // first belongs to the earliest job.
    ASSERT_FALSE(data.isEmpty());
    const QString text = Command(u"pdftotext"_s, {QDir(service.spool()).filePath(data.front()), u"-"_s});
    EXPECT_TRUE(text.contains(u"Employee"_s)) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(u"9:00a-5:30p"_s));
    EXPECT_TRUE(app.prompts.asked.empty());
}

}  // namespace
}  // namespace qv
