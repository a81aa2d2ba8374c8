#include "tst_judgement_fixture.h"

#include "results/frm_syuuryou_form.h"
#include "media/sound_cues.h"
#include "results/judgement.h"
#include "support/fake_navigator.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct FormRig : JudgementFixture {
    FakeNavigator navigator;
    std::unique_ptr<FrmSyuuryou> form;

    // Pupil 7's first run of level 1 (target 60, lowest pass 90), recorded as the drill does.
    explicit FormRig(const QString& overuseCount = u"0"_s, int earlierRuns = 0, AudioPlayer* player = nullptr,
                     bool folderAway = false)
    {
        app.soundRoles[kRolePersonalBest2].variants[1] = u"jiko"_s;
        app.soundRoles[kRolePersonalBest2].countText = u"1"_s;
        app.pupilId = 7;
        app.pupilName = u"山田 太郎 "_s;
        app.currentLevel = 1;
        app.finalLevel = 2;
        app.levelNames[1] = u"レベル１"_s;
        SetLevel(1, 60, 90, 20, 2, 1.0f, overuseCount, u"0"_s, u"7"_s, u"1"_s);
        std::vector<ScoreRecord> earlier{Rec(8, 1, 20, Today().addDays(-30))};
        for (int i = 0; i < earlierRuns; ++i)
            earlier.push_back(Rec(7, 1, 55, Today()));
        WriteScores(earlier);
        QVERIFY(RecomputeLevelStats(app).ok());
        app.seconds = 50;
        QVERIFY(RecordRunResult(app, 1).ok());
        form = std::make_unique<FrmSyuuryou>(app, navigator);
        form->show();
        if (player)
            app.audio = player;
        if (folderAway)
            app.paths.dataFolder = dir.path() + u"/なくなったフォルダ/"_s;
        form->FormActivate();
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* w = form->findChild<T*>(QLatin1String(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QString Text(const char* name) const { return Find<QLabel>(name)->text(); }
};

// Takes a picture of the results screen at the moment each sound starts: a control the pupil
// should see during the sound must be painted in it.
struct ScreenAtEachSound final : AudioPlayer {
    QStringList played;
    std::vector<QImage> shown;   // the results screen's window, one picture a sound
    PlayResult PlaySync(const QString& wavPath) override
    {
        played.append(wavPath);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"FrmSyuuryou"_s && w->isVisible())
                shown.push_back(w->grab().toImage());
        return {};
    }
};

// Whether the part of `shot` under `control` holds a pixel of the colour `ink` (the text colour).
bool Painted(const QImage& shot, QWidget* window, QWidget* control, QColor ink)
{
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    const qreal scale = shot.devicePixelRatio();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(int(x * scale), int(y * scale));
            if (std::abs(c.red() - ink.red()) < 40 && std::abs(c.green() - ink.green()) < 40 &&
                std::abs(c.blue() - ink.blue()) < 40)
                return true;
        }
    return false;
}

} // namespace

class TestResultsScreenForm : public QObject {
    Q_OBJECT
private slots:
    void showsTheRunThenOffersTheWayBack()
    {
        FormRig rig;
        QCOMPARE(rig.form->windowTitle(), u"終了"_s);
        QCOMPARE(rig.Text("Label18"), u"今の成績：50秒"_s);
        QCOMPARE(rig.Text("Label19"), u"獲得ポイント：10点×1→10点"_s);
        QCOMPARE(rig.Text("Label20"), u"新記録おめでとう"_s);
        QVERIFY(rig.Find<QLabel>("Label20")->isVisible());
        QCOMPARE(rig.Text("Label17"), u"山田 太郎"_s);
        QCOMPARE(rig.Text("Label16"), u"レベル１"_s);
        QCOMPARE(rig.Text("Label13"), u" (このレベル　1回目)"_s);
        QCOMPARE(rig.Text("Label14"), u"（1回目)"_s);
        QCOMPARE(rig.Text("Label1"), u"目標レベルクリア。おめでとう！"_s);
        QCOMPARE(rig.audio.played.size(), 1);
        QCOMPARE(QFileInfo(rig.audio.played.front()).fileName(), u"jiko.wav"_s);
        QCOMPARE(rig.navigator.calls, QStringList{u"UnloadWaiting"_s});
        // The panel sits in the middle of the screen.
        QWidget* panel = rig.Find<QWidget>("Picture4");
        QCOMPARE(panel->geometry().center(), rig.form->rect().center());

        auto* menu = rig.Find<QPushButton>("Command4");
        auto* again = rig.Find<QPushButton>("Command5");
        QVERIFY(!menu->isVisible());
        QVERIFY(!again->isVisible());
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(again->isVisible());
        QCOMPARE(menu->text(), u"メニューへ"_s);
        QCOMPARE(again->text(), u"もう一度"_s);

        QTest::mouseClick(menu, Qt::LeftButton);
        QCOMPARE(rig.navigator.calls, (QStringList{u"UnloadWaiting"_s, u"ShowHub"_s, u"UnloadResults"_s}));
        QVERIFY(!menu->isEnabled());
    }

    // The congratulation is on the screen while its sound plays, not only after it.
    void congratulationIsShownBeforeItsSound()
    {
        ScreenAtEachSound screen;
        FormRig rig(u"0"_s, 0, &screen);
        QCOMPARE(screen.played.size(), 1);
        QCOMPARE(QFileInfo(screen.played.front()).fileName(), u"jiko.wav"_s);
        auto* label = rig.Find<QLabel>("Label20");
        QCOMPARE(label->text(), u"新記録おめでとう"_s);
        QVERIFY(Painted(screen.shown.front(), rig.form.get(), label, QColor(0xC0, 0x00, 0x00)));
    }

    // The final-level banner stands while the sounds play; the time, the points, the
    // congratulation and today's counts stay readable beside it.
    void bannerLeavesTheResultLinesReadable()
    {
        FormRig rig;
        const QRect banner = rig.Find<QWidget>("Picture1")->geometry();
        for (const char* name : {"Label18", "Label19", "Label20", "Label13", "Label14"}) {
            const QRect line = rig.Find<QLabel>(name)->geometry();
            QVERIFY2(!banner.intersects(line), name);
        }
        QVERIFY(rig.Find<QWidget>("Picture4")->rect().contains(banner));
    }

    // The shared folder went away after the run was kept: the screen shows the run itself, says
    // plainly why there is nothing more, and congratulates on nothing it cannot compare.
    void unreachableFolderShowsTheRunAndOnePlainLine()
    {
        FormRig rig(u"0"_s, 0, nullptr, true);
        QCOMPARE(rig.Text("Label18"), u"今の成績：50秒"_s);
        QCOMPARE(rig.Text("Label19"), u"獲得ポイント：10点×1→10点"_s);
        auto* line = rig.Find<QLabel>("DataReachLine");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), u"共有フォルダが見つかりません。今日の成績はこのパソコンに保存しています。"_s);
        QVERIFY(rig.Text("Label13").isEmpty());
        QVERIFY(rig.Text("Label14").isEmpty());
        QVERIFY(!rig.Find<QLabel>("Label20")->isVisible());
        QVERIFY(rig.audio.played.isEmpty());
        QVERIFY(rig.shell.messages.isEmpty());
        QTRY_VERIFY(rig.Find<QPushButton>("Command4")->isVisible());
    }

    void againStartsTheSameLevelOnce()
    {
        FormRig rig;
        auto* again = rig.Find<QPushButton>("Command5");
        QTRY_VERIFY(again->isVisible());
        QTest::mouseClick(again, Qt::LeftButton);
        QTest::mouseClick(again, Qt::LeftButton);
        QCOMPARE(rig.navigator.calls, (QStringList{u"UnloadWaiting"_s, u"ShowWaiting"_s, u"UnloadResults"_s,
                                                   u"StartDrillRun"_s}));
        QCOMPARE(rig.app.currentLevel, 1);
        QVERIFY(!rig.Find<QPushButton>("Command4")->isEnabled());
    }

    void overdoneClearedLevelOffersOnlyTheMenu()
    {
        FormRig rig(u"3"_s, 2);
        auto* menu = rig.Find<QPushButton>("Command4");
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!rig.Find<QPushButton>("Command5")->isVisible());
        QVERIFY(rig.Find<QLabel>("Label2")->isVisible());
        QCOMPARE(rig.Text("Label2"), u"次のレベルへ進みましょう"_s);
    }
};

QTEST_MAIN(TestResultsScreenForm)
#include "tst_results_screen_form.moc"
