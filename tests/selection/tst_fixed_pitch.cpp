// The name list lines up its "/" column only when every character takes the fixed-pitch font:
// a half-width character must be exactly half as wide as a full-width one.
#include "common/date_serial.h"
#include "results/store/score_file.h"
#include "selection/namesel_form.h"
#include "selection_fixture.h"
#include "startup/gui/screen_gui.h"
#include "support/fake_navigator.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFixedPitch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    // The fixed-pitch IPAGothic (not the proportional IPAPGothic), for ASCII as for kanji.
    void gothicIsTheFixedPitchIpaFont_data()
    {
        QTest::addColumn<double>("points");
        for (double pt : {9.0, 12.0, 14.0, 16.0, 28.0})
            QTest::addRow("%g pt", pt) << pt;
    }
    void gothicIsTheFixedPitchIpaFont()
    {
        QFETCH(double, points);
        const QFont font = GothicFont(points);
        QCOMPARE(QFontInfo(font).family(), u"IPAGothic"_s);
        const QFontMetricsF m(font);
        QCOMPARE(m.horizontalAdvance(u"i"_s), m.horizontalAdvance(u"W"_s));
        QCOMPARE(m.horizontalAdvance(u"1 /"_s), m.horizontalAdvance(u"ｹﾀﾜ"_s));
        QCOMPARE(2 * m.horizontalAdvance(u"1"_s), m.horizontalAdvance(u"回"_s));
        QCOMPARE(2 * m.horizontalAdvance(u" "_s), m.horizontalAdvance(QString(QChar(0x3000))));
    }

    // In display mode 0 a pupil with a run ("  1回/    1回") and one without ("     /     　") take
    // the same display width; their lines must take the same pixel width.
    void listLinesOfOneDisplayWidthAreEquallyWide()
    {
        SelectionFixture fx;
        fx.WriteRoster({RosterLine(1, 2001, u"山田太郎"_s), RosterLine(2, 2001, u"阿部花子"_s)});
        fx.app->criteria[1].targetTime = 60;
        fx.app->criteria[1].pointMultiplier = 1.0f;
        ScoreRecord run; // one run of pupil 1 today
        run.playDate = DateSerial(fx.clock.Today());
        run.pupilNumber = 1;
        run.level = 1;
        run.seconds = 50;
        QFile scores(ScoreFilePath(*fx.app));
        QVERIFY(scores.open(QIODevice::WriteOnly));
        QCOMPARE(scores.write(EncodeScoreRecord(run)), qint64(kScoreRecordSize));
        scores.close();
        FakeNavigator nav;
        namesel form(*fx.app, nav);
        form.show();
        form.FormActivate();
        auto* list = form.findChild<QListWidget*>(u"List1"_s);
        QVERIFY(list);
        form.Option1_Click(0);
        const QFontMetrics metrics(list->font());
        QStringList lines;
        for (int i = 1; i < list->count(); ++i)
            lines << list->item(i)->text();
        QVERIFY2(lines.size() == 2, qPrintable(lines.join(u'|')));
        QVERIFY2(lines[0].contains(u'回') != lines[1].contains(u'回'), qPrintable(lines.join(u'|')));
        QCOMPARE(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
        // Where the "/" stands must match as well, not only the whole width.
        QCOMPARE(metrics.horizontalAdvance(lines[0].left(lines[0].indexOf(u'/'))),
                 metrics.horizontalAdvance(lines[1].left(lines[1].indexOf(u'/'))));
    }
};

// Many desktops ask for full hinting, which rounds every advance to a whole pixel; the test runs
// under that setting, so that what it measures is what such a PC shows.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    QFile conf(dir.filePath(u"hintfull.conf"_s));
    if (!dir.isValid() || !conf.open(QIODevice::WriteOnly))
        return 2;
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
               "  <match target=\"font\">\n"
               "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
               "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>\n"
               "  </match>\n</fontconfig>\n");
    conf.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));
    QApplication app(argc, argv);
    TestFixedPitch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fixed_pitch.moc"
