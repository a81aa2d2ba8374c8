/*
 * Parses the comma-separated lines of a mistake log and tallies them by pupil, level, day and
 * mistake kind. MistakeCounts keeps its rows in first-seen order and finds them through two
 * 1-based index tables: pupilBlock_ picks a block of levelRows_, and that block holds one row
 * index per level, where 0 means none yet. MistakeLogFollower feeds a growing log file into the
 * counts a piece at a time. Each Update first checks that the file is still the one it read, going
 * by identity, length and two 64-byte fingerprints, and starts afresh if it is not. It then reads
 * whole lines from the saved offset and finally remembers new fingerprints.
 */
#include "drill/mistake_counts.h"

#include "common/cp932.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

namespace {

// A line must give exactly this many items (date, time, pupil number, name, level, multiplicand,
// multiplier, typed answer, kind key), or it counts as damaged.
constexpr int kItemsPerLine = 9;
// The width of one pupil's block in levelRows_: one slot for each level from 0 to
// kMistakeLastLevel.
constexpr int kLevelsPerPupil = kMistakeLastLevel + 1;
// What is compared of the start of the file and of the bytes before the offset.
constexpr qsizetype kFingerprint = 64;
// Read in pieces of this size: the first read of a large log never holds more than one.
constexpr qint64 kReadChunk = 4 << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArrayView Trimmed(QByteArrayView s)
{
    while (!s.isEmpty() && IsBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && IsBlank(s.back()))
        s.chop(1);
    return s;
}

// Items are separated by commas; an item in double quotes runs to the next quote (CP932 never
// uses a quote or comma byte inside a character), blanks around an unquoted item are dropped.
class LineItems {
public:
    explicit LineItems(QByteArrayView line) : line_(line) {}

    // Returns false only after the last item has been handed out. A trailing comma therefore
    // yields a final empty item, and an empty line yields one empty item. Bytes after a closing
    // quote up to the comma are dropped, so `"ab" x,c` gives "ab" then "c". A quote that is never
    // closed runs to the end of the line.
    bool Next(QByteArrayView& item)
    {
        if (done_)
            return false;
        const qsizetype n = line_.size();
        while (pos_ < n && (line_[pos_] == ' ' || line_[pos_] == '\t'))
            ++pos_;
        if (pos_ < n && line_[pos_] == '"') {
            const qsizetype start = ++pos_;
            while (pos_ < n && line_[pos_] != '"')
                ++pos_;
            item = line_.sliced(start, pos_ - start);
            while (pos_ < n && line_[pos_] != ',')
                ++pos_;
        } else {
            const qsizetype start = pos_;
            while (pos_ < n && line_[pos_] != ',')
                ++pos_;
            item = Trimmed(line_.sliced(start, pos_ - start));
        }
        if (pos_ < n)
            ++pos_;  // the comma
        else
            done_ = true;
        return true;
    }

private:
    QByteArrayView line_;
    qsizetype pos_ = 0;
    bool done_ = false;
};

// Digits only, at most `longest` of them; -1 otherwise.
int Number(QByteArrayView s, qsizetype longest = 9)
{
    // The default of 9 digits keeps v within int, since 999999999 fits. An empty item is rejected.
    if (s.isEmpty() || s.size() > longest)
        return -1;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "#yyyy-mm-dd#" (a single-digit month or day too, as the other data files allow).
QDate DateItem(QByteArrayView s)
{
    if (s.size() < 7 || s.front() != '#' || s.back() != '#')
        return {};
    const QByteArrayView body = s.sliced(1, s.size() - 2);
    const qsizetype d1 = body.indexOf('-');
    const qsizetype d2 = d1 < 0 ? -1 : body.indexOf('-', d1 + 1);
    if (d2 < 0)
        return {};
    const int y = Number(body.first(d1), 4);
    const int m = Number(body.sliced(d1 + 1, d2 - d1 - 1), 2);
    const int d = Number(body.sliced(d2 + 1), 2);
    // A year of 0 is refused here. A month or day of 0, or one past the month's end such as
    // #2024-2-30#, makes QDate itself invalid, and SplitMistakeLine then rejects the line.
    return y < 1 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

// "HH:mm:ss".
QTime TimeItem(QByteArrayView s)
{
    if (s.size() != 8 || s[2] != ':' || s[5] != ':')
        return {};
    const int h = Number(s.sliced(0, 2));
    const int m = Number(s.sliced(3, 2));
    const int sec = Number(s.sliced(6, 2));
    // Out-of-range parts such as 25:00:00 give an invalid QTime, which the caller rejects.
    return h < 0 || m < 0 || sec < 0 ? QTime() : QTime(h, m, sec);
}

qint32 DayOf(const QDate& date)
{
    // The narrowing is safe for the years Add allows (1..9999) and for the four-digit years
    // DateItem reads.
    return static_cast<qint32>(date.toJulianDay());
}

// The span as Julian days, both ends included.
std::pair<qint64, qint64> Span(const QDate& first, const QDate& last)
{
    // An invalid date leaves that side of the span open.
    return {first.isValid() ? first.toJulianDay() : std::numeric_limits<qint64>::min(),
            last.isValid() ? last.toJulianDay() : std::numeric_limits<qint64>::max()};
}

} // namespace

bool IsBlankMistakeLine(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), IsBlank);
}

MistakeKind MistakeKindOfKey(QByteArrayView key)
{
    for (MistakeKind k : kMistakeKinds) {
        if (key == MistakeKindKey(k).toLatin1())
            return k;
    }
    return MistakeKind::Other;
}

bool SplitMistakeLine(QByteArrayView line, MistakeLineItems& out)
{
    // The length is checked before splitting, so an overlong line is never scanned.
    if (line.size() > kMistakeLongestLine)
        return false;
    std::array<QByteArrayView, kItemsPerLine> items;
    LineItems reader(line);
    for (QByteArrayView& item : items) {
        if (!reader.Next(item))
            return false;
    }
    QByteArrayView extra;
    // A tenth item makes the line damaged.
    if (reader.Next(extra))
        return false;
    // The name and text items stay views into `line`, so `out` is only usable while the caller's
    // bytes live.
    out.date = DateItem(items[0]);
    out.time = TimeItem(items[1]);
    out.pupilNumber = Number(items[2]);
    out.level = Number(items[4]);
    if (!out.date.isValid() || !out.time.isValid() || out.pupilNumber < 0 || out.pupilNumber > kMistakeLastPupil
        || out.level < 0 || out.level > kMistakeLastLevel)
        return false;
    out.pupilName = items[3];
    out.multiplicand = items[5];
    out.multiplier = items[6];
    out.typed = items[7];
    out.kindKey = items[8];
    return true;
}

void MistakeCounts::AddLines(QByteArrayView bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();  // callers hand whole lines; a missing last line end is forgiven
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        AddLine(line);
        start = end + 1;
    }
}

// Overlong and malformed lines raise the damaged count. Blank lines are passed over without
// counting.
void MistakeCounts::AddLine(QByteArrayView line)
{
    if (line.size() > kMistakeLongestLine) {
        ++damaged_;
        return;
    }
    if (IsBlankMistakeLine(line))
        return;
    MistakeLineItems items;
    if (!SplitMistakeLine(line, items)) {
        ++damaged_;
        return;
    }
    if (names_.size() <= static_cast<size_t>(items.pupilNumber))
        names_.resize(static_cast<size_t>(items.pupilNumber) + 1);
    Name& name = names_[static_cast<size_t>(items.pupilNumber)];
    // Names rarely change: decoded only when the bytes differ from the last ones.
    if (name.raw != items.pupilName) {
        // The bytes are copied because items.pupilName only views the caller's buffer.
        name.raw = items.pupilName.toByteArray();
        name.text = DecodeCp932(name.raw);
    }
    // An unknown key maps to MistakeKind::Other. A negative index falls back to the last kind
    // slot.
    const int kind = MistakeKindIndex(MistakeKindOfKey(items.kindKey));
    Count(RowOf(items.pupilNumber, items.level), DayOf(items.date), kind < 0 ? kMistakeKindCount - 1 : kind);
}

// The name is overwritten on every call. If it cannot be encoded, raw is left empty, so the next
// log line for this pupil decodes its own name again.
bool MistakeCounts::Add(int pupilNumber, int level, const QDate& date, MistakeKind kind, const QString& pupilName)
{
    if (pupilNumber < 0 || pupilNumber > kMistakeLastPupil || level < 0 || level > kMistakeLastLevel
        || !date.isValid() || date.year() < 1 || date.year() > 9999)
        return false;
    if (names_.size() <= static_cast<size_t>(pupilNumber))
        names_.resize(static_cast<size_t>(pupilNumber) + 1);
    const Result<QByteArray> raw = EncodeCp932(pupilName);
    Name& name = names_[static_cast<size_t>(pupilNumber)];
    name.raw = raw ? raw.value() : QByteArray();
    name.text = pupilName;
    const int i = MistakeKindIndex(kind);
    Count(RowOf(pupilNumber, level), DayOf(date), i < 0 ? kMistakeKindCount - 1 : i);
    return true;
}

const qint32* MistakeCounts::RowsOfPupil(int pupilNumber) const
{
    if (pupilNumber < 0 || static_cast<size_t>(pupilNumber) >= pupilBlock_.size())
        return nullptr;
    const qint32 block = pupilBlock_[static_cast<size_t>(pupilNumber)];
    // A block of 0 means the pupil has no rows. Block b starts at (b-1)*kLevelsPerPupil.
    return block == 0 ? nullptr : levelRows_.data() + static_cast<size_t>(block - 1) * kLevelsPerPupil;
}

// Callers have already range-checked pupilNumber and level. Example: with empty tables, pupil 3 at
// level 2 grows pupilBlock_ to four zeros, adds one block and sets block to 1. It then pushes
// rows_[0] and stores 1 in slot 2. The returned reference must be used before the next RowOf,
// because rows_ may reallocate.
MistakeCounts::Row& MistakeCounts::RowOf(int pupilNumber, int level)
{
    if (pupilBlock_.size() <= static_cast<size_t>(pupilNumber))
        pupilBlock_.resize(static_cast<size_t>(pupilNumber) + 1, 0);
    qint32& block = pupilBlock_[static_cast<size_t>(pupilNumber)];
    if (block == 0) {
        levelRows_.resize(levelRows_.size() + kLevelsPerPupil, 0);
        block = static_cast<qint32>(levelRows_.size() / kLevelsPerPupil);
    }
    qint32& index = levelRows_[static_cast<size_t>(block - 1) * kLevelsPerPupil + static_cast<size_t>(level)];
    if (index == 0) {
        rows_.push_back(Row{pupilNumber, level, {}});
        index = static_cast<qint32>(rows_.size());
    }
    return rows_[static_cast<size_t>(index - 1)];
}

void MistakeCounts::Count(Row& row, qint32 day, int kindIndex)
{
    // Only the last day is compared, so lines that arrive as day A, B, A leave three entries. Rows
    // and PupilLevels still sum them, and Flattened merges them.
    if (row.days.empty() || row.days.back().day != day)
        row.days.push_back(Day{day, {}});
    ++row.days.back().counts[static_cast<size_t>(kindIndex)];
    ++mistakes_;
}

// Assigning a fresh object also zeroes the mistake and damaged counters.
void MistakeCounts::Clear()
{
    *this = MistakeCounts();
}

QString MistakeCounts::PupilName(int pupilNumber) const
{
    if (pupilNumber < 0 || static_cast<size_t>(pupilNumber) >= names_.size())
        return {};
    return names_[static_cast<size_t>(pupilNumber)].text;
}

std::vector<MistakeRowTally> MistakeCounts::Rows(const QDate& first, const QDate& last) const
{
    // Rows keep their first-seen order. A row with no day inside the span is left out.
    const auto [from, to] = Span(first, last);
    std::vector<MistakeRowTally> out;
    out.reserve(rows_.size());
    for (const Row& row : rows_) {
        MistakeRowTally t{row.pupilNumber, row.level, {}};
        bool any = false;
        for (const Day& d : row.days) {
            if (d.day < from || d.day > to)
                continue;
            any = true;
            for (int k = 0; k < kMistakeKindCount; ++k)
                t.counts[static_cast<size_t>(k)] += d.counts[static_cast<size_t>(k)];
        }
        if (any)
            out.push_back(t);
    }
    return out;
}

std::vector<MistakeTally> MistakeCounts::PupilLevels(int pupilNumber, const QDate& first, const QDate& last,
                                                     int levels) const
{
    // The result has levels+1 entries indexed by level. Levels above kMistakeLastLevel, and every
    // level of an unknown pupil, stay at zero.
    std::vector<MistakeTally> out(static_cast<size_t>(std::max(levels, 0)) + 1, MistakeTally{});
    const qint32* rows = RowsOfPupil(pupilNumber);
    if (!rows)
        return out;
    const auto [from, to] = Span(first, last);
    for (int level = 0; level <= std::min(levels, kMistakeLastLevel); ++level) {
        const qint32 index = rows[level];
        if (index == 0)
            continue;
        for (const Day& d : rows_[static_cast<size_t>(index - 1)].days) {
            if (d.day < from || d.day > to)
                continue;
            for (int k = 0; k < kMistakeKindCount; ++k)
                out[static_cast<size_t>(level)][static_cast<size_t>(k)] += d.counts[static_cast<size_t>(k)];
        }
    }
    return out;
}

std::vector<MistakeDayTally> MistakeCounts::Flattened() const
{
    // The map merges repeated days within a row and orders the output by pupil, then level, then
    // day.
    std::map<std::tuple<int, int, qint64>, MistakeTally> merged;
    for (const Row& row : rows_) {
        for (const Day& d : row.days) {
            MistakeTally& t = merged[{row.pupilNumber, row.level, d.day}];
            for (int k = 0; k < kMistakeKindCount; ++k)
                t[static_cast<size_t>(k)] += d.counts[static_cast<size_t>(k)];
        }
    }
    std::vector<MistakeDayTally> out;
    out.reserve(merged.size());
    for (const auto& [key, counts] : merged)
        out.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), counts});
    return out;
}

void MistakeLogFollower::Reset()
{
    // restarts_ is deliberately kept across a reset.
    counts_.Clear();
    started_ = false;
    identity_ = 0;
    offset_ = 0;
    skipping_ = false;
    torn_ = false;
    head_.clear();
    tail_.clear();
}

// Reports a change before the first Update, when the identity differs, or when the file has become
// shorter than the offset. With offset 100, bytes 0..63 and 36..99 must read back unchanged. A
// failed read also counts as a change.
bool MistakeLogFollower::StillTheSameFile(MistakeLogSource& source, quint64 identity, qint64 length, QString& error)
{
    if (!started_ || identity != identity_ || length < offset_)
        return false;
    const auto same = [&](qint64 at, const QByteArray& want) {
        if (want.isEmpty())
            return true;
        QByteArray got(want.size(), Qt::Uninitialized);
        return source.ReadAt(at, got.data(), got.size(), error) == got.size() && got == want;
    };
    return same(0, head_) && same(offset_ - tail_.size(), tail_);
}

bool MistakeLogFollower::Remember(MistakeLogSource& source, QString& error)
{
    // Head and tail are both at most 64 bytes. With an offset of 10 they cover the same 10 bytes.
    const qsizetype headSize = static_cast<qsizetype>(std::min<qint64>(kFingerprint, offset_));
    const qsizetype tailSize = headSize;
    head_.resize(headSize);
    tail_.resize(tailSize);
    if ((headSize > 0 && source.ReadAt(0, head_.data(), headSize, error) != headSize)
        || (tailSize > 0 && source.ReadAt(offset_ - tailSize, tail_.data(), tailSize, error) != tailSize)) {
        // The file changed under the read: the next Update starts afresh.
        started_ = false;
        return false;
    }
    return true;
}

bool MistakeLogFollower::Update(MistakeLogSource& source, QString& error)
{
    quint64 identity = 0;
    qint64 length = 0;
    if (!source.Look(identity, length, error))
        return false;
    if (!StillTheSameFile(source, identity, length, error)) {
        // A restart is counted only if the previous file had produced progress, so the very first
        // Update does not count as one.
        if (started_ && (offset_ > 0 || skipping_))
            ++restarts_;
        Reset();
        started_ = true;
        identity_ = identity;
    }
    // With nothing new to read, only a pending skipped line can leave the log torn. Unfinished
    // lines always lie beyond offset_ and get re-read.
    if (length == offset_) {
        torn_ = skipping_;
        return true;
    }

    QByteArray buffer;
    // Carried bytes are not yet included in offset_.
    qsizetype carried = 0;  // bytes of an unfinished line at the front of the buffer
    qint64 at = offset_;
    bool readFailed = false;
    while (at < length) {
        // Pieces are at most 4 MiB, and carried stays below kMistakeLongestLine + 2, which bounds
        // the size of the buffer.
        const qint64 want = std::min(kReadChunk, length - at);
        buffer.resize(carried + want);
        const qint64 got = source.ReadAt(at, buffer.data() + carried, want, error);
        if (got < 0) {
            readFailed = true;
            break;
        }
        if (got == 0)
            break;  // cut shorter while being read: the next Update notices
        at += got;
        const QByteArrayView data(buffer.constData(), carried + got);
        qsizetype start = 0;
        for (;;) {
            const qsizetype end = data.indexOf('\n', start);
            if (end < 0)
                break;
            if (skipping_) {
                skipping_ = false;
                counts_.AddDamagedLine();
            } else {
                QByteArrayView line = data.sliced(start, end - start);
                if (line.endsWith('\r'))
                    line.chop(1);
                counts_.AddLine(line);
            }
            start = end + 1;
        }
        // offset_ moves only past complete lines, so an unfinished tail is read again by the next
        // Update.
        offset_ += start;
        carried = data.size() - start;
        // One more byte for the CR that may end it.
        if (skipping_ || carried > kMistakeLongestLine + 1) {
            // Too long to be a line of ours: passed over to its end, counted once it ends.
            skipping_ = true;
            offset_ += carried;
            carried = 0;
        } else if (carried > 0 && start > 0) {
            // The unfinished line is moved to the front so the next piece is appended right after
            // it.
            std::memmove(buffer.data(), buffer.constData() + start, static_cast<size_t>(carried));
        }
    }
    // The log is torn when an overlong line is still open, or when non-blank bytes sit after the
    // last newline.
    torn_ = skipping_ || (carried > 0 && !IsBlankMistakeLine(QByteArrayView(buffer.constData(), carried)));
    // Fingerprints are taken even after a failed read, and either failure makes Update return
    // false.
    const bool remembered = Remember(source, error);
    return !readFailed && remembered;
}
