#include "support/fake_navigator.h"
#include "support/fakes.h"

#include "drill/mistake_log.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"
#include "teacher/frm_mistakes_form.h"
#include "teacher/mistake_analysis.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDate kToday(2026, 12, 12);

MistakeRecord Mistake(int pupil, const QString& name, int level, int daysAgo, MistakeKind kind)
{
    MistakeRecord r;
    r.date = kToday.addDays(-daysAgo);
    r.time = QTime(9, 30, 0);
    r.pupilNumber = pupil;
    r.pupilName = name;
    r.level = level;
    r.multiplicand = u"4.7"_s;
    r.multiplier = u"0.34"_s;
    r.typed = u"1"_s;
    r.kind = kind;
    return r;
}

// Pupil 3 at level 1: three point mistakes and a typing slip today; at level 2 four typing slips
// three days ago. Pupil 5 at level 2: two partial products five days ago and two additions twenty
// days ago; at level 1 one other mistake forty days ago.
QList<MistakeRecord> Fixture()
{
    using K = MistakeKind;
    QList<MistakeRecord> f;
    for (int i = 0; i < 3; ++i)
        f << Mistake(3, u"青木 一"_s, 1, 0, K::Point);
    f << Mistake(3, u"青木 一"_s, 1, 0, K::Digits);
    for (int i = 0; i < 4; ++i)
        f << Mistake(3, u"青木 一"_s, 2, 3, K::Digits);
    f << Mistake(5, u"髙田 花"_s, 2, 20, K::Addition) << Mistake(5, u"髙田 花"_s, 2, 20, K::Addition);
    f << Mistake(5, u"髙田 花"_s, 2, 5, K::Partial) << Mistake(5, u"髙田 花"_s, 2, 5, K::Partial);
    f << Mistake(5, u"髙田 花"_s, 1, 40, K::Other);
    f << Mistake(3, u"青木 一"_s, 1, -1, K::Point);  // a PC whose clock runs a day ahead
    return f;
}

// "pupil:level top total" for each row, in the order shown.
QStringList Rows(const MistakeAnalysis& a)
{
    QStringList rows;
    for (const MistakeSummaryRow& r : a.rows)
        rows << u"%1:%2 %3 %4"_s.arg(r.pupilNumber).arg(r.level).arg(MistakeKindKey(r.top)).arg(r.total);
    return rows;
}

QString Text(const QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

QList<int> Counts(const MistakeSummaryRow& r)
{
    return QList<int>(r.counts.begin(), r.counts.end());
}

} // namespace

class TestMistakeAnalysis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void countsPerPeriod_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("school");  // Point, Digits, Partial, Addition, Other
        QTest::addColumn<int>("largest");
        QTest::newRow("today") << int(MistakePeriod::Today) << QStringList{u"3:1 Point 4"_s} << QList<int>{3, 1, 0, 0, 0} << 3;
        QTest::newRow("7 days") << int(MistakePeriod::Week)
                                << QStringList{u"3:2 Digits 4"_s, u"3:1 Point 4"_s, u"5:2 Partial 2"_s}
                                << QList<int>{3, 5, 2, 0, 0} << 4;
        // Two partial products and two additions: the tie goes to the one tried first.
        QTest::newRow("30 days") << int(MistakePeriod::Month)
                                 << QStringList{u"3:2 Digits 4"_s, u"3:1 Point 4"_s, u"5:2 Partial 4"_s}
                                 << QList<int>{3, 5, 2, 2, 0} << 4;
        // Four points (one dated tomorrow) against four typing slips: the larger total goes first.
        QTest::newRow("everything") << int(MistakePeriod::All)
                                    << QStringList{u"3:1 Point 5"_s, u"3:2 Digits 4"_s, u"5:2 Partial 4"_s, u"5:1 Other 1"_s}
                                    << QList<int>{4, 5, 2, 2, 1} << 4;
    }
    void countsPerPeriod()
    {
        QFETCH(int, period);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, school);
        QFETCH(int, largest);
        const MistakeAnalysis a = AnalyseMistakes(Fixture(), kToday, static_cast<MistakePeriod>(period));
        QCOMPARE(Rows(a), rows);
        QCOMPARE(Counts(a.school), school);
        QCOMPARE(a.largestCount, largest);
    }

    void breakdownMostFrequentFirst()
    {
        const MistakeAnalysis a = AnalyseMistakes(Fixture(), kToday, MistakePeriod::All);
        QCOMPARE(MistakeRowBreakdown(a.school), u"打ちまちがい 5・小数点 4・かけ算 2・たし算 2・その他 1"_s);
        QCOMPARE(MistakeRowName(a.rows[2]), u"5:髙田 花"_s);
        QCOMPARE(MistakeRowLevel(a.school), u"全"_s);
    }

    void pupilsTopMistakeOfThirtyDays()
    {
        const QList<MistakeKind> top3 = PupilTopMistakes(Fixture(), 3, kToday, 2);
        QCOMPARE(top3, (QList<MistakeKind>{MistakeKind::None, MistakeKind::Point, MistakeKind::Digits}));
        // Level 1 of pupil 5 was forty days ago.
        const QList<MistakeKind> top5 = PupilTopMistakes(Fixture(), 5, kToday, 2);
        QCOMPARE(top5, (QList<MistakeKind>{MistakeKind::None, MistakeKind::None, MistakeKind::Partial}));
    }

    // A pupil's name as last written with the number: a roster correction shows on every level.
    void nameAsLastWritten()
    {
        QList<MistakeRecord> records = Fixture();
        records << Mistake(3, u"青木 はじめ"_s, 1, 10, MistakeKind::Other);
        const MistakeAnalysis a = AnalyseMistakes(records, kToday, MistakePeriod::All);
        QCOMPARE(a.rows.size(), 4);
        for (const MistakeSummaryRow& row : a.rows)
            QCOMPARE(row.pupilName, row.pupilNumber == 3 ? u"青木 はじめ"_s : u"髙田 花"_s);
    }

    // The ends of each period: the seventh and thirtieth day back count, the day before does not.
    void periodEnds_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("counted");
        QTest::newRow("today, yesterday") << int(MistakePeriod::Today) << 1 << false;
        QTest::newRow("7 days, sixth day back") << int(MistakePeriod::Week) << 6 << true;
        QTest::newRow("7 days, seventh day back") << int(MistakePeriod::Week) << 7 << false;
        QTest::newRow("30 days, 29th day back") << int(MistakePeriod::Month) << 29 << true;
        QTest::newRow("30 days, 30th day back") << int(MistakePeriod::Month) << 30 << false;
        QTest::newRow("30 days, tomorrow") << int(MistakePeriod::Month) << -1 << false;
        QTest::newRow("everything, ten years back") << int(MistakePeriod::All) << 3653 << true;
    }
    void periodEnds()
    {
        QFETCH(int, period);
        QFETCH(int, daysAgo);
        QFETCH(bool, counted);
        const MistakeAnalysis a = AnalyseMistakes({Mistake(9, u"A"_s, 1, daysAgo, MistakeKind::Point)}, kToday,
                                                  static_cast<MistakePeriod>(period));
        QCOMPARE(a.school.total, counted ? 1 : 0);
        QCOMPARE(a.rows.size(), counted ? 1 : 0);
        QCOMPARE(InMistakePeriod(kToday.addDays(-daysAgo), kToday, static_cast<MistakePeriod>(period)), counted);
    }

    void screenShowsTheCountsAndLeadsBack()
    {
        QTemporaryDir dir;
        FakeClock clock;
        clock.now = QDateTime(kToday, QTime(15, 0));
        AppState app;
        app.clock = &clock;
        app.paths.dataFolder = dir.path() + u"/"_s;
        app.mistakeLogFailures = 2;
        for (const MistakeRecord& r : Fixture())
            QVERIFY(AppendMistakeRecord(MistakeLogPath(app), r).ok());
        FakeNavigator nav;
        FrmMistakes form(app, nav);
        form.show();
        form.FormActivate();

        auto* table = form.findChild<QTableView*>(u"TableMistakes"_s);
        QVERIFY(table);
        QCOMPARE(form.windowTitle(), u"ミス分析"_s);
        // Thirty days at first: the school's line, then the pupils.
        QCOMPARE(table->model()->rowCount(), 4);
        QCOMPARE(Text(table, 0, 0), u"学校全体"_s);
        QCOMPARE(Text(table, 0, 2), u"12"_s);
        QCOMPARE(Text(table, 1, 0), u"3:青木 一"_s);
        QCOMPARE(Text(table, 1, 1), u"2"_s);
        QCOMPARE(Text(table, 1, 3), u"打ちまちがい 4"_s);
        QCOMPARE(Text(table, 3, 0), u"5:髙田 花"_s);
        QCOMPARE(Text(table, 3, 3), u"かけ算 2・たし算 2"_s);
        // A bar per diagnosis: the counts under the headings of the diagnoses.
        QCOMPARE(table->model()->headerData(4, Qt::Horizontal).toString(), u"小数点"_s);
        QCOMPARE(Text(table, 0, 4), u"3"_s);
        QCOMPARE(Text(table, 0, 5), u"5"_s);
        QCOMPARE(Text(table, 2, 4), u"3"_s);
        // The bars: the school's scaled by its own largest count (5 typing slips), the pupils' by the
        // largest of any pupil (4); the breakdown also as the hover text.
        const auto share = [&](int row, int column) {
            return table->model()->index(row, column).data(Qt::UserRole + 1).toDouble();
        };
        QCOMPARE(share(0, 4), 3.0 / 5);
        QCOMPARE(share(0, 5), 1.0);
        QCOMPARE(share(1, 5), 1.0);
        QCOMPARE(share(3, 6), 2.0 / 4);
        QCOMPARE(share(3, 4), 0.0);
        QCOMPARE(table->model()->index(3, 3).data(Qt::ToolTipRole).toString(), u"かけ算 2・たし算 2"_s);
        QVERIFY(form.findChild<QLabel*>(u"LabelStatus"_s)->text().contains(u"ミス記録に書き込めなかった回数: 2回"_s));

        QTest::mouseClick(form.findChild<QRadioButton*>(u"OptionPeriod(0)"_s), Qt::LeftButton);
        QCOMPARE(table->model()->rowCount(), 2);
        QCOMPARE(Text(table, 1, 0), u"3:青木 一"_s);
        QCOMPARE(Text(table, 1, 3), u"小数点 3・打ちまちがい 1"_s);
        QTest::mouseClick(form.findChild<QRadioButton*>(u"OptionPeriod(3)"_s), Qt::LeftButton);
        QCOMPARE(table->model()->rowCount(), 5);
        QCOMPARE(Text(table, 0, 2), u"14"_s);

        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(nav.calls, (QStringList{u"ShowHub"_s, u"UnloadMistakeAnalysis"_s}));
    }

    void backButtonAndWindowCloseLeadBack_data()
    {
        QTest::addColumn<bool>("byClose");
        QTest::newRow("戻る") << false;
        QTest::newRow("window close") << true;
    }
    void backButtonAndWindowCloseLeadBack()
    {
        QFETCH(bool, byClose);
        QTemporaryDir dir;
        FakeClock clock;
        AppState app;
        app.clock = &clock;
        app.paths.dataFolder = dir.path() + u"/"_s;
        FakeNavigator nav;
        FrmMistakes form(app, nav);
        form.show();
        form.FormActivate();
        // No log yet: only the school's line, with nothing in it.
        QCOMPARE(form.findChild<QTableView*>(u"TableMistakes"_s)->model()->rowCount(), 1);
        if (byClose)
            form.close();
        else
            QTest::mouseClick(form.findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
        QCOMPARE(nav.calls, (QStringList{u"ShowHub"_s, u"UnloadMistakeAnalysis"_s}));
    }
};

QTEST_MAIN(TestMistakeAnalysis)
#include "tst_mistake_analysis.moc"
