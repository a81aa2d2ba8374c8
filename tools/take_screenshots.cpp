// Walks the program on a staged installation and saves screenshots of the name screen, the pupil's
// page, a ranking, the chart panel, the drill with a worked solution and its diagnosis, the results
// screen, the teacher's mistake analysis and the teacher's two editors. A few weeks of sample runs are
// first written into the staged copy's score file, so that the ranking and the chart have something
// to show. Run under Xvfb at 1024 x 768:
//   scripts/screenshots.sh
#include "app/form_host_gui.h"
#include "app/program_start_gui.h"
#include "common/date_serial.h"
#include "drill/mistake_log.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/gui/qt_shell.h"
#include "platform/random.h"
#include "results/store/score_store.h"
#include "startup/gui/screen_gui.h"
#include "teacher/frm_data_form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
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

// Three weeks of runs of the listed pupils on the first three levels, each pupil a little faster
// as the days go by, written as the staged score file.
bool WriteSampleRuns(const AppState& app, const Clock& clock)
{
    std::vector<ScoreRecord> records;
    const double today = DateSerial(clock.Today());
    const int levels = 3;   // the level list is filled only once a name is chosen
    int k = 0;
    for (int day = 20; day >= 0; day -= 2) {
        for (int line = 0; line < app.roster.rosterCount; ++line) {
            const int pupil = app.roster.pupilNumberByLine[static_cast<std::size_t>(line)];
            for (int level = 1; level <= levels; ++level) {
                if ((line + level + day) % 3 == 0)
                    continue;
                ScoreRecord r;
                r.playDate = today - day;
                r.playClock = (15 * 3600 + (k % 90) * 60) / 86400.0;
                r.pupilNumber = static_cast<std::int16_t>(pupil);
                r.level = static_cast<std::int16_t>(level);
                r.seconds = 45 + level * 15 + (line * 7) % 40 + day * 2 + (k * 13) % 17;
                records.push_back(r);
                ++k;
            }
        }
    }
    return WriteScoreRecords(ScoreFilePath(app), records).ok();
}

void Click(QWidget* form, const QString& name)
{
    if (!form)
        std::fprintf(stderr, "no form for %s\n", qPrintable(name));
    else if (auto* radio = form->findChild<QRadioButton*>(name))
        radio->click();
    else if (auto* button = form->findChild<QPushButton*>(name))
        button->click();
    else
        std::fprintf(stderr, "no control %s\n", qPrintable(name));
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

// The product with its point moved: a wrong answer the drill names as a point mistake.
QString PointMistake(QWidget* drill)
{
    QString answer = drill->findChild<QLabel*>(QStringLiteral("Label2"))->text();
    while (answer.size() > 1 && answer.startsWith(u'0'))
        answer.remove(0, 1);
    return answer;
}

// The two partial products added without the shift, placed as the product: a partial product
// mistake.
QString UnshiftedSum(QWidget* drill)
{
    const QString right = RightAnswer(drill);
    const int places = right.size() - right.indexOf(u'.') - 1;
    const int ones = drill->findChild<QLabel*>(QStringLiteral("Label1(2)"))->text().toInt();
    const int tens = drill->findChild<QLabel*>(QStringLiteral("Label1(3)"))->text().toInt();
    QString digits = QString::number(ones + tens).rightJustified(places + 1, u'0');
    digits.insert(digits.size() - places, u'.');
    return digits;
}

// A school's month of wrong answers for the first pupils of the roster, so that the teacher's
// screen has something to show.
void SeedMistakes(const AppState& app, const QDate& today)
{
    const MistakeKind pattern[] = {MistakeKind::Point, MistakeKind::Point, MistakeKind::Partial, MistakeKind::Digits,
                                   MistakeKind::Addition, MistakeKind::Point, MistakeKind::Other, MistakeKind::Partial};
    const auto& roster = app.roster.rosterRecords;
    for (int p = 0; p < 8 && p < static_cast<int>(roster.size()); ++p) {
        for (int i = 0; i < 3 + (p * 5) % 9; ++i) {
            MistakeRecord r;
            r.date = today.addDays(-((p + i * 3) % 25));
            r.time = QTime(16, (p * 7 + i) % 60);
            r.pupilNumber = roster[static_cast<size_t>(p)].number;
            r.pupilName = roster[static_cast<size_t>(p)].name.trimmed();
            r.level = 1 + (p + i) % 2;
            r.multiplicand = QStringLiteral("4.7");
            r.multiplier = QStringLiteral("0.34");
            r.typed = QStringLiteral("1.598");
            r.kind = pattern[(p * 3 + i) % 8];
            AppendMistakeRecord(MistakeLogPath(app), r);
        }
    }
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
    if (!WriteSampleRuns(*program.app, clock))
        std::fprintf(stderr, "sample runs not written\n");
    // Choose the fourth pupil of the list.
    list->setFocus();
    for (int i = 0; i < 4; ++i)
        Key(list, Qt::Key_Down);
    ok = Shoot(out, QStringLiteral("name_screen.png"));

    Key(list, Qt::Key_Return, QStringLiteral("\r"));
    ok = WaitFor([&] { return host.LoadedForm(FormId::Hub) != nullptr; }) && ok;

    QWidget* hub = host.LoadedForm(FormId::Hub);
    if (!hub)
        return 1;
    // The best times of every level, then the chart of the pupil's own runs.
    Click(hub, QStringLiteral("Option2(0)"));
    ok = Shoot(out, QStringLiteral("ranking.png")) && ok;
    Click(hub, QStringLiteral("Option2(2)"));
    Wait(200);
    Click(hub, QStringLiteral("Command17"));
    ok = Shoot(out, QStringLiteral("chart.png")) && ok;
    Click(hub, QStringLiteral("Command18"));
    Key(hub, Qt::Key_1, QStringLiteral("1"));
    ok = ok && WaitFor([&] { return host.LoadedForm(FormId::Drill) != nullptr; });
    QWidget* drill = host.LoadedForm(FormId::Drill);
    if (!ok || !drill)
        return 1;
    Wait(300);
    Type(drill, PointMistake(drill) + u' ');
    ok = Shoot(out, QStringLiteral("drill_solution.png")) && ok;
    Type(drill, QStringLiteral("++"));
    Wait(200);
    Type(drill, UnshiftedSum(drill) + u' ');
    ok = Shoot(out, QStringLiteral("drill_partial.png")) && ok;
    Type(drill, QStringLiteral("++"));
    for (int i = 0; i < 5 && host.LoadedForm(FormId::Drill); ++i) {
        Wait(200);
        Type(drill, RightAnswer(drill) + u' ');
    }
    ok = WaitFor([&] { return host.LoadedForm(FormId::Results) != nullptr; }) && ok;
    Wait(1200);
    ok = ok && Shoot(out, QStringLiteral("results.png"));

    // Back to the pupil's page; then the teacher: the name screen, in as "先生", the teacher panel
    // and "ミス分析".
    SeedMistakes(*program.app, clock.Today());
    QWidget* results = host.LoadedForm(FormId::Results);
    ok = ok && WaitFor([&] {
        auto* menu = results->findChild<QPushButton*>(QStringLiteral("Command4"));
        return menu && menu->isVisible();
    });
    Click(results, QStringLiteral("Command4"));
    ok = ok && WaitFor([&] { return host.LoadedForm(FormId::Hub) != nullptr && host.LoadedForm(FormId::Hub)->isVisible(); });
    // The pupil's page after the run: the counts, and under each column the pupil's most frequent
    // mistake.
    ok = ok && Shoot(out, QStringLiteral("hub.png"));
    Click(host.LoadedForm(FormId::Hub), QStringLiteral("Command1"));
    ok = ok && WaitFor([&] { return host.LoadedForm(FormId::NameSelection) != nullptr; });
    Wait(600);
    names = host.LoadedForm(FormId::NameSelection);
    list = names ? names->findChild<QListWidget*>(QStringLiteral("List1")) : nullptr;
    if (!ok || !list)
        return 1;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().contains(QStringLiteral("先生")))
            list->setCurrentRow(row);
    }
    list->setFocus();
    Key(list, Qt::Key_Return, QStringLiteral("\r"));
    ok = WaitFor([&] { return host.LoadedForm(FormId::Hub) != nullptr && host.LoadedForm(FormId::Hub)->isVisible(); });
    Wait(500);
    Click(host.LoadedForm(FormId::Hub), QStringLiteral("Command8"));
    Wait(200);
    Click(host.LoadedForm(FormId::Hub), QStringLiteral("Command40"));
    ok = ok && WaitFor([&] { return host.LoadedForm(FormId::MistakeAnalysis) != nullptr; });
    ok = ok && Shoot(out, QStringLiteral("mistake_analysis.png"));

    // The teacher's two editors, as the teacher's page opens them.
    host.ShowRecordsManager();
    auto* records = qobject_cast<FrmData*>(host.LoadedForm(FormId::RecordsManager));
    ok = ok && records;
    if (records) {
        auto* lines = records->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        const int last = lines ? lines->model()->rowCount() - 1 : -1;
        if (last >= 0) {
            lines->setCurrentIndex(lines->model()->index(last, 0));
            records->List1_DblClick(last);
        }
        ok = Shoot(out, QStringLiteral("records_manager.png")) && ok;
        host.UnloadRecordsManager();
    }
    host.ShowCriteriaEditor();
    QWidget* criteria = host.LoadedForm(FormId::CriteriaEditor);
    ok = ok && criteria;
    if (criteria) {
        auto* box = criteria->findChild<QLineEdit*>(QStringLiteral("Gridinputtext"));
        Key(box, Qt::Key_Right);
        Key(box, Qt::Key_Backspace);
        Type(box, QStringLiteral("5"));
        Key(box, Qt::Key_Down);   // the changed cell shows yellow once the box has moved on
        ok = Shoot(out, QStringLiteral("criteria_editor.png")) && ok;
    }
    return ok ? 0 : 1;
}
