/*
 * Checks the bytes of a score file record by record, and builds the messages for the records that
 * are out of range. Each whole record is decoded with DecodeScoreRecordFields and tested against
 * four rules; its number, counted from 1, is added to every Fault it breaks, so one record can
 * appear under several kinds. Line turns each non-empty Fault into one message. Bytes left over
 * after the last whole record produce a message of their own, placed last.
 */
#include "install/score_file_check.h"

#include "common/date_serial.h"
#include "results/store/score_store.h"

#include <cmath>
#include <vector>

namespace {

// The program did not exist before this; an earlier date is a damaged record, not an old run.
const QDate kEarliestRun(2000, 1, 1);
// Line shows this many record numbers and then "…".
constexpr int kNumbersShown = 5;

struct Fault {
    QString what;
    std::vector<qint64> records;
};

QString Line(const QString& path, const Fault& fault)
{
    QStringList numbers;
    for (size_t i = 0; i < fault.records.size() && i < kNumbersShown; ++i)
        numbers << QString::number(fault.records[i]);
    if (fault.records.size() > kNumbersShown)
        numbers << QStringLiteral("…");
    return QStringLiteral("%1: %2記録が %3 件あります（記録番号 %4）。")
        .arg(path, fault.what)
        .arg(fault.records.size())
        .arg(numbers.join(QStringLiteral(", ")));
}

} // namespace

QStringList CheckScoreBytes(const QString& shownPath, const QByteArray& bytes, const QDate& today)
{
    Fault badDate{QStringLiteral("日付か時刻があり得ない"), {}};
    Fault badPupil{QStringLiteral("生徒番号が 0〜9999 の外にある"), {}};
    Fault badLevel{QStringLiteral("レベルが 1〜100 の外にある"), {}};
    Fault badSeconds{QStringLiteral("タイムが 0〜99999 秒の外にある"), {}};
    const double earliest = DateSerial(kEarliestRun);
    // A date serial up to the day after today is accepted.
    const double latest = DateSerial(today.addDays(1));
    // Integer division leaves out a partial final record here; it is reported separately below.
    const qint64 whole = bytes.size() / kScoreRecordSize;
    for (qint64 n = 1; n <= whole; ++n) {
        const ScoreRecordFields f = DecodeScoreRecordFields(bytes.constData() + (n - 1) * kScoreRecordSize);
        // The date must be a finite whole-day serial in range, and the time of day a finite
        // fraction in [0, 1); NaN and infinities fail both tests.
        const bool dateOk = std::isfinite(f.playDate) && f.playDate == std::floor(f.playDate) &&
                            f.playDate >= earliest && f.playDate <= latest;
        const bool clockOk = std::isfinite(f.playClock) && f.playClock >= 0.0 && f.playClock < 1.0;
        if (!dateOk || !clockOk)
            badDate.records.push_back(n);
        if (f.pupilNumber < 0 || f.pupilNumber > 9999)
            badPupil.records.push_back(n);
        if (f.level < 1 || f.level > 100)
            badLevel.records.push_back(n);
        if (f.seconds < 0 || f.seconds > 99999)
            badSeconds.records.push_back(n);
    }
    QStringList lines;
    // The messages always come in this order: date, pupil, level, time.
    for (const Fault* fault : {&badDate, &badPupil, &badLevel, &badSeconds}) {
        if (!fault->records.empty())
            lines << Line(shownPath, *fault);
    }
    if (const qint64 tail = bytes.size() % kScoreRecordSize; tail != 0)
        lines << QStringLiteral("%1: 最後の記録が途中で切れています（%2 バイト。記録は %3 バイトずつです）。")
                     .arg(shownPath)
                     .arg(tail)
                     .arg(kScoreRecordSize);
    return lines;
}
