#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A message box that no test answers would wait for a click until the test
// runner's time-out, and say nothing of why. After a while the watchdog
// names the box, fails the test that left it and closes it, so the run goes
// on.
constexpr int kMessageBoxPatienceSeconds = 30;

void WatchForUnansweredMessageBoxes(QApplication& app) {
    auto* timer = new QTimer(&app);
    auto seen = std::make_shared<QPointer<QMessageBox>>();
    auto seconds = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, &app, [seen, seconds] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box != seen->data()) {
            *seen = box;
            *seconds = 0;
            return;
        }
        if (++*seconds < kMessageBoxPatienceSeconds)
            return;
        ADD_FAILURE() << "A message box was left unanswered: \"" << box->windowTitle().toStdString()
                      << "\": " << box->text().toStdString();
        *seen = nullptr;
        *seconds = 0;
        box->done(QMessageBox::Cancel);
    });
    timer->start(1000);
}

}  // namespace

// Widget tests run on Qt's offscreen platform unless told otherwise.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WatchForUnansweredMessageBoxes(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
