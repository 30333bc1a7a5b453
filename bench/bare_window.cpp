// The yardstick for start-up: a Qt Widgets program with one empty main
// window and nothing else. With QUORVANT_SCREENSHOT set it ends the way the
// scheduler's screenshot hook does, on the same timers, so the two
// processes differ only in what each does before its window is up.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    // The size the scheduler's main window opens at, so that both pictures
    // take as long to save.
    window.resize(1180, 720);
    window.show();
    const QString png = qEnvironmentVariable("QUORVANT_SCREENSHOT");
    if (!png.isEmpty()) {
        QTimer::singleShot(300, &window, [&window, png] {
            QTimer::singleShot(500, &window, [&window, png] {
                window.grab().save(png, "PNG");
                QApplication::quit();
            });
        });
    }
    return QApplication::exec();
}
