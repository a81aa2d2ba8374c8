// The load decodes the score file and sums the statistics in one pass, with a numbering and tables
// that are only partly reset between loads. Here every figure it leaves is set against a plain
// computation written straight from the rules, record by record, with the public points, window and
// today tests: on generated files with damaged and out-of-range records, a torn tail and more
// records than the load window, loaded one after the other into the same program.
#include "tst_judgement_fixture.h"

#include "results/judgement.h"
#include "results/level_stats.h"
#include "results/pupil_level_index.h"

#include <QFile>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Key = std::pair<int, int>;   // pupil, level

struct Sums {
    std::int64_t totalCount = 0, totalPoints = 0, passCount = 0, passPoints = 0;
    std::int64_t overuseCount = 0, overusePoints = 0, todayCount = 0, todayPoints = 0;
};

struct Expected {
    std::map<Key, Sums> sums;
    std::map<Key, std::int32_t> best;
    std::array<std::int32_t, 101> levelBest{};
    std::vector<double> dates;
    std::vector<std::int16_t> pupils;
    std::vector<std::int16_t> levels;
    std::vector<std::int32_t> seconds;
};

std::int32_t Clamped(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// What the load and the statistics must come to for the bytes of a score file, one record at a
// time: the most recent 20000 whole records; a record with a date that is not a number or lies
// past the year 9999, or with a level or pupil outside the tables, is left out entirely; every other
// one reaches the best times, and the columns and sums take those of levels 1..100, pupils from 1
// and dates from 1899-12-30 on.
Expected Reference(const AppState& app, const QByteArray& file)
{
    Expected e;
    const qsizetype count = file.size() / 44;
    const qsizetype first = std::max<qsizetype>(0, count - 20000);
    for (qsizetype i = first; i < count; ++i) {
        const char* r = file.constData() + i * 44;
        const double date = std::bit_cast<double>(qFromLittleEndian<quint64>(r));
        const int pupil = qFromLittleEndian<qint16>(r + 16);
        const int level = qFromLittleEndian<qint16>(r + 18);
        const std::int32_t t = qFromLittleEndian<qint32>(r + 20);
        if (std::isnan(date) || std::isinf(date) || date > 2958466.0)
            continue;
        if (level < 0 || level > 100 || pupil < 0 || pupil > 9999)
            continue;
        const auto [at, added] = e.best.try_emplace(Key{pupil, level}, 99999);
        at->second = std::min(at->second, t);
        if (date < 0 || pupil == 0 || level == 0)
            continue;
        e.dates.push_back(date);
        e.pupils.push_back(static_cast<std::int16_t>(pupil));
        e.levels.push_back(static_cast<std::int16_t>(level));
        e.seconds.push_back(t);

        Sums& s = e.sums[Key{pupil, level}];
        const bool finished = t < 5000;
        const int points = RunPoints(app, t, level);
        s.totalCount += finished;
        s.totalPoints += points;
        if (InPassWindow(app, date, level)) {
            s.passCount += finished;
            s.passPoints += points;
        }
        if (InOveruseWindow(app, date, level)) {
            s.overuseCount += finished;
            s.overusePoints += points;
        }
        if (IsDatedToday(app, date)) {
            s.todayCount += finished;
            s.todayPoints += points;
        }
    }
    e.levelBest.fill(99999);
    for (const auto& [key, seconds] : e.best) {
        if (key.second >= 1 && key.first >= 1 && key.first <= 1000)
            e.levelBest[std::size_t(key.second)] = std::min(e.levelBest[std::size_t(key.second)], seconds);
    }
    return e;
}

// Every difference between what the program holds and what is expected, one a line.
QString Differences(const AppState& app, const Expected& e)
{
    QString out;
    const LevelStatsTable& table = app.stats;
    for (const auto& [key, s] : e.sums) {
        const PupilLevelStats& got = table.At(key.first, key.second);
        // Point sums never change sign (one level's points share the multiplier's), so a sum held
        // at the int bounds is the exact sum clamped.
        const bool same = got.totalCount == s.totalCount && got.totalPoints == Clamped(s.totalPoints)
            && got.passWindowCount == s.passCount && got.passWindowPoints == Clamped(s.passPoints)
            && got.overuseWindowCount == s.overuseCount && got.overuseWindowPoints == Clamped(s.overusePoints)
            && got.todayCount == static_cast<float>(s.todayCount) && got.todayPoints == Clamped(s.todayPoints);
        if (!same)
            out += u"pupil %1 level %2: %3 %4 / %5 %6 / %7 %8 / %9 %10, expected %11 %12 / %13 %14 / %15 %16 / %17 %18\n"_s
                       .arg(key.first).arg(key.second)
                       .arg(got.totalCount).arg(got.totalPoints).arg(got.passWindowCount).arg(got.passWindowPoints)
                       .arg(got.overuseWindowCount).arg(got.overuseWindowPoints).arg(got.todayCount).arg(got.todayPoints)
                       .arg(s.totalCount).arg(s.totalPoints).arg(s.passCount).arg(s.passPoints)
                       .arg(s.overuseCount).arg(s.overusePoints).arg(s.todayCount).arg(s.todayPoints);
    }
    // Whatever else the table holds reads as zero (nothing left over from an earlier load).
    table.ForEachStored([&](int pupil, int level, const PupilLevelStats&) {
        if (e.sums.count(Key{pupil, level}))
            return;
        const PupilLevelStats& got = table.At(pupil, level);
        if (got.totalCount || got.totalPoints || got.passWindowCount || got.passWindowPoints || got.overuseWindowCount
            || got.overuseWindowPoints || got.todayCount != 0.0f || got.todayPoints)
            out += u"pupil %1 level %2 holds sums that no record gives\n"_s.arg(pupil).arg(level);
    });
    for (const auto& [key, seconds] : e.best) {
        if (BestSeconds(app.scores, key.first, key.second) != seconds)
            out += u"best of pupil %1 on level %2: %3, expected %4\n"_s.arg(key.first).arg(key.second)
                       .arg(BestSeconds(app.scores, key.first, key.second)).arg(seconds);
    }
    if (app.scores.best.Entries() != static_cast<int>(e.best.size()))
        out += u"%1 best times held, expected %2\n"_s.arg(app.scores.best.Entries()).arg(e.best.size());
    for (std::size_t level = 0; level < e.levelBest.size(); ++level) {
        if (app.scores.levelBestSeconds[level] != e.levelBest[level])
            out += u"best of level %1: %2, expected %3\n"_s.arg(level).arg(app.scores.levelBestSeconds[level]).arg(e.levelBest[level]);
    }
    if (app.scores.recordCount != static_cast<int>(e.dates.size()))
        out += u"%1 records in the columns, expected %2\n"_s.arg(app.scores.recordCount).arg(e.dates.size());
    // Compared bit for bit: the columns keep a damaged date's fraction as stored.
    const bool datesSame = app.scores.recDate.size() == e.dates.size()
        && (e.dates.empty()   // an empty vector's data() may be null, which memcmp must not get
            || std::memcmp(app.scores.recDate.data(), e.dates.data(), e.dates.size() * sizeof(double)) == 0);
    if (!datesSame || app.scores.recPupil != e.pupils || app.scores.recLevel != e.levels || app.scores.recSeconds != e.seconds)
        out += u"the columns differ\n"_s;
    return out;
}

// Bytes of one record with the given fields (the text fields as the writer leaves them).
QByteArray RecordBytes(double date, int pupil, int level, std::int32_t seconds)
{
    ScoreRecord r;
    r.playDate = date;
    r.playClock = 0.5;
    r.pupilNumber = static_cast<std::int16_t>(pupil);
    r.level = static_cast<std::int16_t>(level);
    r.seconds = seconds;
    return EncodeScoreRecord(r);
}

// A score file of `count` records drawn from `seed`: mostly ordinary runs of a few hundred pupils
// on a few levels over the last weeks, with some of every kind the load must sort out.
QByteArray GeneratedFile(unsigned seed, int count, int tornBytes, double today, int pupils)
{
    std::mt19937 gen(seed);
    const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    static const int kLevels[] = {1, 2, 3, 4, 5, 100, 0, 101, -2};
    static const int kOddPupils[] = {0, -1, 9999, 10000, 32767, -32768};
    static const std::int32_t kOddTimes[] = {99999, 99998, 99997, 5000, 4999, 0, -7, 30, 31, 60, 63, 119, 120, 599, 600};
    QByteArray file;
    file.reserve(qsizetype(count) * 44 + tornBytes);
    for (int i = 0; i < count; ++i) {
        double date = today - pick(40) + (pick(10) == 0 ? 1 : 0);
        const int odd = pick(200);
        if (odd == 0)
            date = std::numeric_limits<double>::quiet_NaN();
        else if (odd == 1)
            date = std::numeric_limits<double>::infinity();
        else if (odd == 2)
            date = -3.0;
        else if (odd == 3)
            date = 2958466.5;
        else if (odd < 8)
            date += 0.75;   // a damaged date with a time of day
        const int pupil = pick(50) == 0 ? kOddPupils[pick(6)] : 1 + pick(pupils);
        const int level = pick(20) == 0 ? kLevels[6 + pick(3)] : kLevels[pick(6)];
        const std::int32_t t = pick(10) == 0 ? kOddTimes[pick(15)] : 5 + pick(900);
        file += RecordBytes(date, pupil, level, t);
    }
    for (int i = 0; i < tornBytes; ++i)
        file += char(pick(256));
    return file;
}

} // namespace

class TestStatsPass : public QObject {
    Q_OBJECT

    JudgementFixture* f = nullptr;

    void SetCriteria(float bigMultiplier)
    {
        f->SetLevel(1, 60, 90, 100, 5, 1.5f, u"20"_s, u"400"_s, u"7"_s, u"1"_s);
        f->SetLevel(2, 63, 90, 30, 3, 1.0f, u""_s, u"0"_s, u"30"_s, u"3"_s);
        f->SetLevel(3, 1, 2, 0, 0, 2.25f, u"3"_s, u""_s, u""_s, u"abc"_s);
        f->SetLevel(4, 0, 0, 0, 0, 0.0f, u"0"_s, u"0"_s, u"10.5"_s, u"40"_s);
        f->SetLevel(5, 300, 400, 10, 1, -1.5f, u"1"_s, u"5"_s, u"14"_s, u"7"_s);
        f->SetLevel(100, 45, 60, 20, 2, bigMultiplier, u"9"_s, u"9"_s, u"5"_s, u"2"_s);
    }

    void WriteFile(const QByteArray& bytes)
    {
        QFile file(ScoreFilePath(f->app));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

private slots:
    void init() { f = new JudgementFixture; }
    void cleanup()
    {
        delete f;
        f = nullptr;
    }

    // Files of several sizes loaded one after the other into the same program; after each, the
    // figures are those of that file alone.
    void matchesThePlainComputation_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("pupils");
        QTest::addColumn<float>("multiplier");
        // At midnight a window of whole days starts exactly on a record's date, which it excludes.
        QTest::addColumn<QTime>("clock");
        QTest::addRow("beyond the window, then smaller, then empty") << 1u << QList<int>{23456, 900, 0} << 300 << 1.0f << QTime(10, 0);
        QTest::addRow("exactly the window, then beyond it") << 2u << QList<int>{20000, 20001} << 40 << 2.0f << QTime(0, 0);
        QTest::addRow("every pupil number, growing") << 3u << QList<int>{5000, 21000, 3000} << 9999 << 1.5f << QTime(23, 59, 59);
        QTest::addRow("sums beyond int") << 4u << QList<int>{22000, 400} << 5 << 3.0e8f << QTime(0, 0);
    }
    void matchesThePlainComputation()
    {
        QFETCH(unsigned, seed);
        QFETCH(QList<int>, counts);
        QFETCH(int, pupils);
        QFETCH(float, multiplier);
        QFETCH(QTime, clock);
        f->clock.now.setTime(clock);
        SetCriteria(multiplier);
        const double today = DateSerial(f->Today());
        int round = 0;
        for (const int count : counts) {
            ++round;
            const QByteArray bytes = GeneratedFile(seed * 100 + unsigned(round), count, round % 2 ? 17 : 0, today, pupils);
            WriteFile(bytes);
            const Status s = RecomputeLevelStats(f->app);
            QVERIFY2(s.ok(), qPrintable(s.error()));
            const QString differences = Differences(f->app, Reference(f->app, bytes));
            QVERIFY2(differences.isEmpty(), qPrintable(u"file %1: "_s.arg(round) + differences.left(2000)));
        }
    }

    // The numbering behind the best times and the statistics only starts a new generation when it
    // is cleared; over many more clears than it has generations, no pass sees a key of another.
    void numberingForgetsEveryEarlierPass()
    {
        PupilLevelIndex index;
        QCOMPARE(index.Insert(4321, 7), 0);
        for (int pass = 1; pass <= 700; ++pass) {
            index.Clear();
            QCOMPARE(index.Size(), 0);
            QCOMPARE(index.Find(4321, 7), PupilLevelIndex::kNone);
            const int pupil = pass % 9999;
            const int level = pass % 101;
            QCOMPARE(index.Find(pupil, level), PupilLevelIndex::kNone);
            QCOMPARE(index.Insert(pupil, level), 0);
            QCOMPARE(index.Insert(9999, 100), pass % 101 == 100 && pupil == 9999 ? 0 : 1);
            QCOMPARE(index.Insert(pupil, level), 0);
            QCOMPARE(index.Find(pupil, level), 0);
            QCOMPARE(index.KeyOf(0), level * 10000 + pupil);
            if (pass == 300) {
                // A copy numbers the same keys the same way, and is cleared on its own.
                PupilLevelIndex copy = index;
                QCOMPARE(copy.Size(), index.Size());
                QCOMPARE(copy.Find(pupil, level), 0);
                QCOMPARE(copy.Find(9999, 100), 1);
                copy.Clear();
                QCOMPARE(copy.Find(pupil, level), PupilLevelIndex::kNone);
                QCOMPARE(index.Find(9999, 100), 1);
            }
        }
    }

    // The same bytes summed again under other rules (the day moved on, the criteria were edited)
    // and a load alone before the statistics: the figures follow, and the load alone leaves the
    // same columns and best times.
    void sameBytesUnderOtherRules()
    {
        SetCriteria(1.0f);
        const double today = DateSerial(f->Today());
        const QByteArray bytes = GeneratedFile(77, 21500, 5, today, 500);
        WriteFile(bytes);

        QVERIFY(LoadScoreRecords(f->app).ok());
        const Expected loaded = Reference(f->app, bytes);
        QCOMPARE(f->app.scores.recordCount, int(loaded.dates.size()));
        QCOMPARE(f->app.scores.recSeconds, loaded.seconds);
        QCOMPARE(f->app.scores.levelBestSeconds, loaded.levelBest);

        QVERIFY(RecomputeLevelStats(f->app).ok());
        QString differences = Differences(f->app, Reference(f->app, bytes));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.left(2000)));

        f->clock.now = f->clock.now.addDays(2);
        QVERIFY(RecomputeLevelStats(f->app).ok());
        differences = Differences(f->app, Reference(f->app, bytes));
        QVERIFY2(differences.isEmpty(), qPrintable(u"two days on: "_s + differences.left(2000)));

        f->SetLevel(2, 30, 90, 30, 3, 4.0f, u""_s, u"0"_s, u"3"_s, u"30"_s);
        QVERIFY(RecomputeLevelStats(f->app).ok());
        differences = Differences(f->app, Reference(f->app, bytes));
        QVERIFY2(differences.isEmpty(), qPrintable(u"criteria edited: "_s + differences.left(2000)));
    }
};

QTEST_GUILESS_MAIN(TestStatsPass)
#include "tst_stats_pass.moc"
