// Walks the program on a staged installation and saves screenshots of the name screen, the pupil's
// page, the drill with a worked solution and the results screen. Run under Xvfb at 1024 x 768:
//   scripts/screenshots.sh
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/gui/qt_shell.h"
#include "platform/random.h"
#include "app/form_host_gui.h"
#include "app/program_start_gui.h"
#include "startup/gui/screen_gui.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The pictures need no sound.
class SilentAudio final : public AudioPlayer {
public:
    PlayResult PlaySync(const QString&) override { return {}; }
};

void Wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool WaitFor(const std::function<bool()>& done, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        Wait(20);
    }
    return true;
}

void Key(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& ascii)
{
    for (QChar c : ascii) {
        int key = c.unicode();
        if (c == u' ')
            key = Qt::Key_Space;
        Key(w, key, QString(c));
    }
}

bool Shoot(const QString& folder, const QString& name)
{
    Wait(400);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap pix = screen->grabWindow(0);
    const QString path = folder + u'/' + name;
    const bool ok = pix.save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "saved" : "could not save", qPrintable(path));
    return ok;
}

QString RightAnswer(QWidget* drill)
{
    // The product digits and the number of decimal places from the hint "c+d=nこ".
    const QString digits = drill->findChild<QLabel*>(QStringLiteral("Label2"))->text();
    const QString hint = drill->findChild<QLabel*>(QStringLiteral("Label5(2)"))->text();
    const int eq = hint.indexOf(u'=');
    const int places = hint.mid(eq + 1, hint.size() - eq - 2).toInt();
    QString answer = digits;
    answer.insert(answer.size() - places, u'.');
    return answer;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    InstallFontSubstitutions();
    if (argc < 3) {
        std::fprintf(stderr, "usage: take_screenshots <program folder> <output folder>\n");
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    SystemClock clock;
    MersenneRandom random;
    SilentAudio audio;
    QtShell shell;
    ProgramStart program(clock, random, audio, shell, programFolder);
    FormHost& host = *program.host;

    bool ok = WaitFor([&] { return host.LoadedForm(FormId::NameSelection) != nullptr; });
    std::fprintf(stderr, "name screen %s\n", ok ? "shown" : "not shown");
    QWidget* names = host.LoadedForm(FormId::NameSelection);
    auto* list = names ? names->findChild<QListWidget*>(QStringLiteral("List1")) : nullptr;
    if (!ok || !list)
        return 1;
    Wait(600);
    // Choose the fourth pupil of the list.
    list->setFocus();
    for (int i = 0; i < 4; ++i)
        Key(list, Qt::Key_Down);
    ok = Shoot(out, QStringLiteral("name_screen.png"));

    Key(list, Qt::Key_Return, QStringLiteral("\r"));
    ok = WaitFor([&] { return host.LoadedForm(FormId::Hub) != nullptr; }) && ok;
    ok = ok && Shoot(out, QStringLiteral("hub.png"));

    QWidget* hub = host.LoadedForm(FormId::Hub);
    Key(hub, Qt::Key_1, QStringLiteral("1"));
    ok = ok && WaitFor([&] { return host.LoadedForm(FormId::Drill) != nullptr; });
    QWidget* drill = host.LoadedForm(FormId::Drill);
    if (!ok || !drill)
        return 1;
    Wait(300);
    Type(drill, QStringLiteral("12.3 "));
    ok = Shoot(out, QStringLiteral("drill_solution.png")) && ok;
    Type(drill, QStringLiteral("++"));
    for (int i = 0; i < 5 && host.LoadedForm(FormId::Drill); ++i) {
        Wait(200);
        Type(drill, RightAnswer(drill) + u' ');
    }
    ok = WaitFor([&] { return host.LoadedForm(FormId::Results) != nullptr; }) && ok;
    Wait(1200);
    ok = ok && Shoot(out, QStringLiteral("results.png"));
    return ok ? 0 : 1;
}
