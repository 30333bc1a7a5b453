#pragma once

#include "shell/command_line.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace qv::test {

// The small business's data folder (employees 1 to 3); each command runs as
// `quorvant ...` would, what it said kept in out and err.
class SmallBusinessCommands : public ::testing::Test {
protected:
    SmallBusinessCommands() { WriteSmallBusiness(app); }

    int run(const QStringList& args) {
        out.clear();
        err.clear();
        QTextStream o(&out);
        QTextStream e(&err);
        return RunInvocation(ParseCommandLine(args), app.env, o, e);
    }

    TestApp app;
    QString out, err;
};

}  // namespace qv::test
