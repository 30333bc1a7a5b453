// make_distribution <distribution-folder> <package-data-folder> <program> <help-file> <solver-module>
//
// Writes the setup program's compressed files into the distribution folder:
// the program, its solver module, its help file and the starting data (a configuration with one
// department and no employees, an empty employee file, the settings file).
// The starting data also goes, expanded, into the package-data folder, from
// which the Debian package gives each user a data folder of their own.

#include "model/save_file.h"
#include "program/platform.h"
#include "setup/compressed_file.h"
#include "setup/starting_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

int Fail(const QString& what) {
    QTextStream(stderr) << "make_distribution: " << what << "\n";
    return 1;
}

// Compresses source into folder under the name with "_" for its last character.
bool Pack(const QString& source, const QString& installedName, const QString& folder, QString& problem) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    const QByteArray data = in.readAll();
    const QString name = qv::Szdd::CompressedName(installedName);
    const QByteArray packed = qv::Szdd::Compress(data, installedName.back().toLatin1());
    if (const qv::Status saved = qv::SaveWholeFile(QDir(folder).filePath(name), packed); !saved) {
        problem = saved.error().message();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 6)
        return Fail(
            QStringLiteral("usage: make_distribution <distribution-folder> <package-data-folder> "
                           "<program> <help-file> <solver-module>"));
    const QString dist = QFileInfo(args[1]).absoluteFilePath();
    const QString data = QFileInfo(args[2]).absoluteFilePath();
    for (const QString& folder : {dist, data}) {
        if (!QDir().mkpath(folder))
            return Fail(QStringLiteral("cannot create %1").arg(folder));
    }
    const qv::Platform platform;
    const QDir d(data);
    if (const qv::Status made = qv::WriteStartingData(platform, d.filePath(QStringLiteral("quorvant.cfg")),
                                                      d.filePath(QStringLiteral("quorvant.dat")),
                                                      d.filePath(QStringLiteral("quorvant.ini")));
        !made)
        return Fail(made.error().message());

    const std::pair<QString, QString> files[] = {
        {args[3], QStringLiteral("quorvant.exe")},
        {args[4], QStringLiteral("quorvant.hlp")},
        {args[5], QStringLiteral("quorvant-solver.so")},
        {d.filePath(QStringLiteral("quorvant.cfg")), QStringLiteral("quorvant.cfg")},
        {d.filePath(QStringLiteral("quorvant.dat")), QStringLiteral("quorvant.dat")},
        {d.filePath(QStringLiteral("quorvant.ini")), QStringLiteral("quorvant.ini")},
    };
    for (const auto& [source, name] : files) {
        QString problem;
        if (!Pack(source, name, dist, problem))
            return Fail(problem);
    }
    return 0;
}
