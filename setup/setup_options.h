#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// What quorset's command line asks for.
struct SetupOptions {
    bool unattended = false;
    bool userData = false;
    bool help = false;
    QString destination;
    QString packageData;
    QString source;
    QString problem;  // why the arguments make no installation
};

// Reads quorset's arguments (without the program's name) with the reader the
// scheduler's commands use.
SetupOptions ParseSetupOptions(const QStringList& arguments);

}  // namespace qv
