// Another program on a data folder: holds the folder's lock, says "held",
// and keeps it until its standard input ends or it is killed.

#include "program/data_lock.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: qv_lock_holder FOLDER\n", stderr);
        return 2;
    }
    qv::DataLock lock(qv::DataLockTiming{.wait = std::chrono::milliseconds(0)});
    const qv::DataLockHold hold(lock, QString::fromLocal8Bit(argv[1]));
    if (!hold) {
        QTextStream(stderr) << hold.status().error().message() << Qt::endl;
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
