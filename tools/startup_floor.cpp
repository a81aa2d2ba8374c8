// The floor of the start-up figure: a bare Qt Widgets program that does what any program with our
// splash must do and nothing more. It shows a full-screen window with the title, waits the same
// 100 ms, then shows a second full-screen window and hides the first. scripts/measure_startup.sh
// times it beside the real program, so the figure shows its distance to what Qt itself costs.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget* ShowScreen(const QString& text)
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("ケタワザ筆算"));
    auto* label = new QLabel(text, window);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(label);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Without a window manager showFullScreen keeps the natural size, as the program knows too.
    window->setGeometry(geometry);
    window->showFullScreen();
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget* splash = ShowScreen(QStringLiteral("ケタワザ筆算"));
    QCoreApplication::processEvents();
    QTimer::singleShot(100, &app, [splash] {
        ShowScreen(QStringLiteral("あなたの名前を選んでネ"));
        splash->hide();
    });
    return app.exec();
}
