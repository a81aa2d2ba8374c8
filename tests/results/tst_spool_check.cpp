// Which records kept on this PC may go into the shared score file: only what the writer makes of a
// run. One field at a time is put just inside and just outside what a run can hold.
#include "common/cp932.h"
#include "common/date_serial.h"
#include "results/store/score_file.h"
#include "results/store/spool_check.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A fixed today, so that the "tomorrow" and "the day after" rows do not depend on the date the
// test runs on; every row and both SortSpooledBytes calls judge against it.
const QDate kToday(2009, 4, 6);

// A run as the writer stores it: today, 10:30:00, pupil 12, level 3, 63 s, school "01234".
ScoreRecord Run()
{
    // The spare, points and reserved text fields keep the values a fresh ScoreRecord has, which
    // the "a run" row shows the check accepts.
    ScoreRecord r;
    r.playDate = DateSerial(kToday);
    r.playClock = ClockSerial(37800);
    r.pupilNumber = 12;
    r.level = 3;
    r.seconds = 63;
    r.schoolCode = "01234";
    return r;
}

} // namespace

class TestSpoolCheck : public QObject {
    Q_OBJECT

private slots:
    // Each row changes one field of Run() and leaves the rest as the writer stores it, so a
    // rejection can only come from that field; most fields get a pair at each edge, the last value
    // taken and the first one refused, e.g. pupil 9999 taken and 10000 not.
    void fields_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("taken");
        // The check reads encoded bytes, not a ScoreRecord, so each row encodes the changed copy.
        const auto with = [](auto change) {
            ScoreRecord r = Run();
            change(r);
            return EncodeScoreRecord(r);
        };
        // NaN is false in every comparison, so a range test that only refuses values below or
        // above its bounds would let it through; the two "not a number" rows pin that down.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("a run") << with([](ScoreRecord&) {}) << true;
        QTest::newRow("first day") << with([](ScoreRecord& r) { r.playDate = DateSerial(QDate(2000, 1, 1)); }) << true;
        QTest::newRow("day before the first") << with([](ScoreRecord& r) { r.playDate = DateSerial(QDate(1999, 12, 31)); }) << false;
        // One day ahead is still taken and two days ahead is not, so the date may run at most one
        // day past kToday.
        QTest::newRow("tomorrow") << with([](ScoreRecord& r) { r.playDate = DateSerial(kToday.addDays(1)); }) << true;
        QTest::newRow("the day after") << with([](ScoreRecord& r) { r.playDate = DateSerial(kToday.addDays(2)); }) << false;
        // Adding a quarter day leaves the date in range but no longer whole, and the check refuses
        // it for that alone.
        QTest::newRow("date with a time in it") << with([](ScoreRecord& r) { r.playDate += 0.25; }) << false;
        QTest::newRow("date not a number") << with([&](ScoreRecord& r) { r.playDate = nan; }) << false;
        QTest::newRow("midnight") << with([](ScoreRecord& r) { r.playClock = 0.0; }) << true;
        QTest::newRow("last second") << with([](ScoreRecord& r) { r.playClock = ClockSerial(86399); }) << true;
        QTest::newRow("a fraction of a second") << with([](ScoreRecord& r) { r.playClock = ClockSerial(37800.5); }) << false;
        // nextafter moves the clock by the smallest step a double allows, so the time must lie on
        // a whole second exactly, not merely round to one.
        QTest::newRow("a hair off a second") << with([](ScoreRecord& r) { r.playClock = std::nextafter(r.playClock, 1.0); }) << false;
        // 1.0 is a whole day; the clock ends at ClockSerial(86399), the row above.
        QTest::newRow("a whole day") << with([](ScoreRecord& r) { r.playClock = 1.0; }) << false;
        QTest::newRow("before midnight") << with([](ScoreRecord& r) { r.playClock = -ClockSerial(1); }) << false;
        QTest::newRow("time not a number") << with([&](ScoreRecord& r) { r.playClock = nan; }) << false;
        QTest::newRow("pupil 0") << with([](ScoreRecord& r) { r.pupilNumber = 0; }) << true;
        QTest::newRow("pupil 9999") << with([](ScoreRecord& r) { r.pupilNumber = 9999; }) << true;
        QTest::newRow("pupil -1") << with([](ScoreRecord& r) { r.pupilNumber = -1; }) << false;
        QTest::newRow("pupil 10000") << with([](ScoreRecord& r) { r.pupilNumber = 10000; }) << false;
        QTest::newRow("level 0") << with([](ScoreRecord& r) { r.level = 0; }) << false;
        QTest::newRow("level 1") << with([](ScoreRecord& r) { r.level = 1; }) << true;
        QTest::newRow("level 100") << with([](ScoreRecord& r) { r.level = 100; }) << true;
        QTest::newRow("level 101") << with([](ScoreRecord& r) { r.level = 101; }) << false;
        QTest::newRow("0 s") << with([](ScoreRecord& r) { r.seconds = 0; }) << true;
        QTest::newRow("99999 s") << with([](ScoreRecord& r) { r.seconds = 99999; }) << true;
        QTest::newRow("-1 s") << with([](ScoreRecord& r) { r.seconds = -1; }) << false;
        QTest::newRow("100000 s") << with([](ScoreRecord& r) { r.seconds = 100000; }) << false;
        // Five spaces stand for a blank school code and are taken, unlike five zero bytes below.
        QTest::newRow("no school code") << with([](ScoreRecord& r) { r.schoolCode = "     "; }) << true;
        QTest::newRow("school code in kanji") << with([](ScoreRecord& r) { r.schoolCode = EncodeCp932(u"髙塾"_s).value(); }) << true;
        QTest::newRow("school code with a control byte") << with([](ScoreRecord& r) { r.schoolCode = "01\x01" "34"; }) << false;
        QTest::newRow("school code cut in a character") << with([](ScoreRecord& r) { r.schoolCode = "0123\x88"; }) << false;
        QTest::newRow("school code of zero bytes") << with([](ScoreRecord& r) { r.schoolCode = QByteArray(5, '\0'); }) << false;
        // The spare text and the points must stay as the writer leaves them; any other content
        // marks a record the writer did not make.
        QTest::newRow("spare text written") << with([](ScoreRecord& r) { r.spareText = "abc  "; }) << false;
        QTest::newRow("points other than 0") << with([](ScoreRecord& r) { r.pointsText = "5    "; }) << false;
        // The reserved bytes are not looked at: any content is taken.
        QTest::newRow("reserved bytes of a record read before") << with([](ScoreRecord& r) { r.reservedText = "\xff\x01zz\x7f"; }) << true;
    }
    void fields()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, taken);
        // Each encoding is 44 bytes, the record size SortSpooledBytes splits on in
        // sortingKeepsEveryByte.
        QCOMPARE(record.size(), 44);
        QCOMPARE(CanBeSpooledRun(record.constData(), kToday), taken);
    }

    // Good and refused records alternate and a short tail follows; the runs keep only the good
    // ones, while the refused records and the tail land in rejected in their order, so no byte of
    // the input is lost.
    void sortingKeepsEveryByte()
    {
        const QByteArray good = EncodeScoreRecord(Run());
        ScoreRecord other = Run();
        other.level = 0;
        const QByteArray bad = EncodeScoreRecord(other);
        // Three bytes are fewer than a record, so they count as torn bytes, not as a refused
        // record.
        const QByteArray tail("\x01\x02\x03", 3);
        const SortedSpool sorted = SortSpooledBytes(good + bad + good + bad + tail, kToday);
        QCOMPARE(sorted.runs, good + good);
        QCOMPARE(sorted.rejected, bad + bad + tail);
        QCOMPARE(sorted.rejectedRecords, 2);
        QCOMPARE(sorted.tornBytes, 3);
        // Empty input gives two empty outputs.
        const SortedSpool empty = SortSpooledBytes({}, kToday);
        QVERIFY(empty.runs.isEmpty() && empty.rejected.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSpoolCheck)
#include "tst_spool_check.moc"
