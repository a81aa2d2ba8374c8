#include "teacher/records_list.h"

#include "common/cp932.h"
#include "results/score_file.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "teacher/record_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

bool IsKnownPupil(int pupil) { return pupil >= 0 && pupil < kMaxPupils; }

// The name padded with full-width blanks and cut to six characters.
QString NameColumn(const QString& name)
{
    QString n = name.left(6);
    while (n.size() < 6)
        n += u'　';
    return n;
}

// The parts of a line that depend only on the pupil or the date, built once for a whole list.
class LineParts {
public:
    explicit LineParts(const AppState& app) : app_(app)
    {
        // A record is this school's when its five stored bytes read as the configured code. With
        // no code configured nothing matches: the stored code is five blanks, the setting empty.
        if (auto code = EncodeCp932(app.schoolCode); code.ok() && !app.schoolCode.isEmpty())
            ownCode_ = code.value();
    }

    const QString& Pupil(int pupil)
    {
        if (!IsKnownPupil(pupil)) {
            if (unknown_.isNull())
                unknown_ = u' ' + NameColumn(QString()) + QStringLiteral(" ++");
            return unknown_;
        }
        QString& cached = pupils_[size_t(pupil)];
        if (cached.isNull())
            cached = u' ' + NameColumn(app_.roster.pupilNameByNumber[size_t(pupil)]) + u' ' +
                     app_.roster.gradeShortByNumber[size_t(pupil)] + QStringLiteral("++");
        return cached;
    }
    const QString& Date(double serial)
    {
        if (!haveDate_ || serial != lastSerial_) {
            haveDate_ = true;
            lastSerial_ = serial;
            lastDate_ = RecordDateText(serial);
        }
        return lastDate_;
    }
    const QString& School(const QByteArray& stored) const
    {
        return !ownCode_.isEmpty() && stored == ownCode_ ? app_.schoolName : otherSchool_;
    }

private:
    const AppState& app_;
    QByteArray ownCode_;
    const QString otherSchool_ = QStringLiteral("他塾");
    std::vector<QString> pupils_ = std::vector<QString>(kMaxPupils);
    QString unknown_;
    bool haveDate_ = false;
    double lastSerial_ = 0.0;
    QString lastDate_;
};

QString LineOf(LineParts& parts, int r, const ScoreRecord& rec)
{
    QString line;
    line.reserve(64);
    line += QString::number(r).rightJustified(4);
    line += u' ';
    line += parts.Date(rec.playDate);
    line += u'　';
    line += RecordClockText(rec.playClock).rightJustified(9);
    line += QStringLiteral("ﾚﾍﾞﾙ");
    line += QString::number(rec.level);
    line += u'　';
    line += QString::number(rec.seconds).rightJustified(5);
    line += QStringLiteral("秒 ");
    line += u'　';
    line += QString::number(rec.pupilNumber).rightJustified(4);
    line += parts.Pupil(rec.pupilNumber);
    line += parts.School(rec.schoolCode);
    return line;
}

} // namespace

QString RecordsListLine(const AppState& app, int r, const ScoreRecord& record)
{
    LineParts parts(app);
    return LineOf(parts, r, record);
}

QString RecordCountText(qint64 fileLength)
{
    const double count = double(fileLength) / kScoreRecordSize;
    return QStringLiteral("総レコード数:") + QString::number(count, 'g', 15);
}

Result<RecordsList> BuildRecordsList(const AppState& app, const ListProgress& progress,
                                     std::vector<ScoreRecord>* records)
{
    const auto length = ScoreFileLength(app);
    if (!length.ok())
        return Result<RecordsList>::Failure(length.error());
    auto read = ReadAllScoreRecords(app);
    if (!read.ok())
        return Result<RecordsList>::Failure(read.error());
    RecordsList list;
    list.countText = RecordCountText(length.value());
    const auto& all = read.value();
    list.lines.reserve(qsizetype(all.size()));
    list.lineRecord.reserve(all.size());
    LineParts parts(app);
    constexpr size_t kProgressStep = 5000;
    for (size_t i = 0; i < all.size(); ++i) {
        if (progress && i % kProgressStep == 0)
            progress(qint64(i), qint64(all.size()));
        if (all[i].level == 0)
            continue;
        const int r = int(i) + 1;
        list.lines.append(LineOf(parts, r, all[i]));
        list.lineRecord.push_back(r);
    }
    if (progress)
        progress(qint64(all.size()), qint64(all.size()));
    if (records)
        *records = std::move(read.value());
    return list;
}

QString PupilChoiceText(int number, const QString& name)
{
    return QString::number(number) + QStringLiteral(" /  ") + name;
}

Result<std::vector<PupilChoice>> LoadPupilChoices(AppState& app)
{
    std::vector<PupilChoice> choices;
    const Status loaded = LoadRoster(app, [&](const ListedPupil& p) {
        choices.push_back({p.entry.number, PupilChoiceText(p.entry.number, TrimSpaces(p.entry.name))});
    });
    if (!loaded.ok())
        return Result<std::vector<PupilChoice>>::Failure(loaded.error());
    return choices;
}

Result<std::int32_t> ParseEditedSeconds(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    // Full-width digits typed with the Japanese input method count as digits.
    const QString plain = text.normalized(QString::NormalizationForm_KC);
    const auto refuse = [&] {
        return Result<std::int32_t>::Failure(
            QStringLiteral("タイム「%1」は秒数として読めません。0 から 99999 までの数を入れてください。").arg(text));
    };
    if (!number.match(plain).hasMatch())
        return refuse();
    const double v = std::round(plain.trimmed().toDouble());
    if (!(v >= 0.0 && v <= 99999.0))
        return refuse();
    return static_cast<std::int32_t>(v);
}

int RowAfterChange(int changedRow, int lineCount)
{
    if (lineCount <= 0)
        return -1;
    return std::clamp(changedRow, 0, lineCount - 1);
}
