#include "teacher/records_list.h"

#include "common/cp932.h"
#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "results/store/score_store.h"
#include "selection/roster.h"
#include "startup/app_state.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Records read and made into rows at a time: 700 kB, small enough to stay in the cache between.
constexpr qint64 kChunkRecords = 16384;

// Where the score file is read from: nowhere (no file), as a plain read of a folder this PC may only
// read (no lock can be taken there, and this PC changes nothing), or under the lock.
enum class ScoreSource { None, ReadOnly, Locked };

ScoreSource SourceOf(const AppState& app)
{
    // With a copy left by a delete that was cut short, the locked open puts the file back.
    if (!QFileInfo::exists(NativePath(ScoreFilePath(app))) && !QFileInfo::exists(NativePath(ScoreTempFilePath(app))))
        return ScoreSource::None;
    return QFileInfo(NativePath(ScoreFilePath(app))).isWritable() ? ScoreSource::Locked : ScoreSource::ReadOnly;
}

QString CannotReadText(const AppState& app, int error)
{
    return QStringLiteral("成績ファイル\n%1\nを読めません（%2）。").arg(ScoreFilePath(app), SystemErrorText(error));
}

} // namespace

bool RecordsList::StillShows(int line, const QByteArray& bytes44) const
{
    if (line < 0 || line >= Size() || bytes44.size() != kScoreRecordSize)
        return false;
    const RecordRow& row = rows[size_t(line)];
    return lineMaker.RowOf(row.record, bytes44.constData()) == row;
}

Result<QByteArray> ReadScoreFileBytes(const AppState& app, qint64* length)
{
    using R = Result<QByteArray>;
    const ScoreSource source = SourceOf(app);
    if (source == ScoreSource::None) {
        if (length)
            *length = 0;
        return QByteArray();
    }
    if (source == ScoreSource::ReadOnly) {
        auto read = ReadWholeFile(NativePath(ScoreFilePath(app)));
        if (!read.ok())
            return R::Failure(read.error());
        if (length)
            *length = read.value().size();
        read.value().truncate(read.value().size() / kScoreRecordSize * kScoreRecordSize);
        return read.value();
    }
    // Read under the lock: another PC's delete moves records in place, and a read in the middle of
    // it would see one record twice and lose another.
    QByteArray bytes;
    qint64 fileLength = 0;
    const Status read = WithLockedScoreFile(app, [&](int fd) -> Status {
        fileLength = FileLength(fd);
        if (fileLength < 0)
            return Status::Failure(CannotReadText(app, int(-fileLength)));
        bytes.resize(fileLength / kScoreRecordSize * kScoreRecordSize);
        const qint64 got = ReadAt(fd, bytes.data(), bytes.size(), 0);
        if (got < 0)
            return Status::Failure(CannotReadText(app, int(-got)));
        bytes.truncate(got / kScoreRecordSize * kScoreRecordSize);
        return {};
    });
    if (!read.ok())
        return R::Failure(read.error());
    if (length)
        *length = fileLength;
    return bytes;
}

QString RecordsListLine(const AppState& app, int r, const ScoreRecord& record)
{
    const RecordLineMaker maker(app);
    return maker.Line(maker.RowOf(r, EncodeScoreRecord(record).constData()));
}

QString RecordCountText(qint64 fileLength)
{
    const double count = double(fileLength) / kScoreRecordSize;
    return QStringLiteral("総レコード数:") + QString::number(count, 'g', 15);
}

Result<RecordsList> BuildRecordsList(const AppState& app, const ListProgress& progress)
{
    using R = Result<RecordsList>;
    RecordsList list;
    list.lineMaker = RecordLineMaker(app);
    qint64 total = 0;
    // One piece of whole records, the first of them record first + 1.
    const auto take = [&](const char* at, qint64 count, qint64 first) {
        list.lineMaker.AppendRows(at, count, std::int32_t(first + 1), list.rows);
        if (progress)
            progress(first + count, total);
    };

    qint64 length = 0;
    const ScoreSource source = SourceOf(app);
    if (source == ScoreSource::ReadOnly) {
        auto read = ReadWholeFile(NativePath(ScoreFilePath(app)));
        if (!read.ok())
            return R::Failure(read.error());
        length = read.value().size();
        total = length / kScoreRecordSize;
        list.rows.reserve(size_t(total));
        take(read.value().constData(), total, 0);
    } else if (source == ScoreSource::Locked) {
        // Read under the lock: another PC's delete moves records in place, and a read in the middle
        // of it would see one record twice and lose another.
        const Status read = WithLockedScoreFile(app, [&](int fd) -> Status {
            length = FileLength(fd);
            if (length < 0)
                return Status::Failure(CannotReadText(app, int(-length)));
            total = length / kScoreRecordSize;
            list.rows.reserve(size_t(total));
            std::vector<char> chunk(size_t(std::min(total, kChunkRecords) * kScoreRecordSize));
            for (qint64 first = 0; first < total; first += kChunkRecords) {
                const qint64 want = std::min(kChunkRecords, total - first) * kScoreRecordSize;
                const qint64 got = ReadAt(fd, chunk.data(), want, first * kScoreRecordSize);
                if (got < 0)
                    return Status::Failure(CannotReadText(app, int(-got)));
                take(chunk.data(), got / kScoreRecordSize, first);
                if (got < want)
                    break;
            }
            return {};
        });
        if (!read.ok())
            return R::Failure(read.error());
    }
    if (progress)
        progress(total, total);
    list.countText = RecordCountText(length);
    return list;
}

QString PupilChoiceText(int number, const QString& name)
{
    return QString::number(number) + QStringLiteral(" /  ") + name;
}

Result<std::vector<PupilChoice>> LoadPupilChoices(AppState& app)
{
    using R = Result<std::vector<PupilChoice>>;
    if (const Status loaded = LoadRoster(app); !loaded.ok())
        return R::Failure(loaded.error());
    // Every line of the roster, also the pupils the name screen hides (left, on a break): a record of
    // a pupil who left must still be correctable. The names come from the tables the load filled,
    // which hold every line; the bytes are those the load read.
    std::vector<PupilChoice> choices;
    std::vector<bool> listed(kMaxPupils, false);
    const QList<TextItem> items = SplitItems(DecodeDataText(app.roster.source.bytes));
    int lastLine = -1;
    for (const TextItem& item : items) {
        if (item.line == lastLine)
            continue;   // only the first item of a line is its number
        lastLine = item.line;
        int number = 0;
        if (!ReadPupilNumber(item.text, &number) || listed[size_t(number)])
            continue;
        listed[size_t(number)] = true;
        choices.push_back({number, PupilChoiceText(number, app.roster.pupilNameByNumber[size_t(number)])});
    }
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
