// The windows say on the status line what start-up closed of the data folder
// to the other users of the machine.

#include "program/QtPrompts.h"
#include "shell/Application.h"
#include "shell/MDIMain.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

TEST(DataFolderUi, TheStatusLineSaysWhatStartUpClosed) {
    test::TestApp folder;
    test::WriteSmallBusiness(folder);
    const QString data = QFileInfo(folder.dataPath({})).canonicalFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);

    Application program(folder.env);
    ASSERT_EQ(program.start(), std::nullopt);
    ASSERT_NE(program.mainWindow(), nullptr);
    QCoreApplication::processEvents();
    auto* status = program.mainWindow()->findChild<StatusPanelWidget*>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), u"Other users could read the data folder %1; now only you can."_s.arg(data));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

}  // namespace
}  // namespace qv
