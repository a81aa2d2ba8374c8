/*
 * Turns a spreadsheet CSV of pupils into the roster file, and checks everything before it writes
 * anything. ImportRoster decodes and splits the CSV, maps the header names to columns with
 * FindColumns, and turns each data row into a Pupil with ReadRow. It then merges in the previous
 * roster read by ReadPreviousRoster: a pupil already listed keeps its two extra items and its
 * notes, and the teacher's line is carried over or added. The new text is encoded to CP932 and
 * read back through the program's own roster parser. Only then is the old file copied aside and
 * replaced, after which the written bytes are compared and the report lists what was added,
 * changed and removed.
 */
#include "install/roster_import.h"

#include "common/cp932.h"
#include "common/leading_number.h"
#include "common/text_file.h"
#include "common/whole_file_save.h"
#include "install/spreadsheet_csv.h"
#include "selection/roster.h"
#include "startup/configuration.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {

// Counted in code points by CodePoints, so a character stored as a surrogate pair counts as one.
constexpr int kMaxNameChars = 20;
const QString kTeacher = QStringLiteral("先生");
// Parsed through ReadPreviousRoster when neither the CSV nor the previous roster has a 先生 line, so
// the added teacher takes number 9999 and cohort 1980.
const QString kDefaultTeacherLine = QStringLiteral("9999,1980,0,0,\"先生\",0,\"\",\"教師用\"");

// The eight items of one roster line, in the order LineText writes them.
struct Pupil {
    int line = 0;  // CSV line, 0 for a line taken from the previous roster
    int number = 0;
    int cohortYear = 0;
    // ReadRow never sets the extras or the notes, so a new pupil is written with 0, 0 and empty
    // notes; a number found in the previous roster copies them from there.
    QString extra1 = QStringLiteral("0");
    QString extra2 = QStringLiteral("0");
    QString name;
    int status = 0;
    QString note1;
    QString note2;
};

// Only U+FF10..U+FF19 are mapped and every other character is left as it is, so "１２" becomes "12"
// and "１a" becomes "1a".
QString FullWidthDigitsToAscii(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(u'0' + (c.unicode() - 0xFF10));
    }
    return text;
}

// A whole number written with digits only (half- or full-width); false for anything else.
bool WholeNumber(const QString& cell, int& value)
{
    const QString digits = FullWidthDigitsToAscii(cell.trimmed());
    // Six digits at most keeps the value at or below 999999, so toInt cannot overflow.
    if (digits.isEmpty() || digits.size() > 6)
        return false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    value = digits.toInt();
    return true;
}

int CodePoints(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

QString GradeText(int schoolYear, int cohortYear) { return GradeLabel(GradeNumber(schoolYear, cohortYear)); }

// Only the name and the notes are quoted, and nothing inside them is escaped; this is why ReadRow
// rejects a double quote in a name.
QString LineText(const Pupil& p)
{
    return QStringLiteral("%1,%2,%3,%4,\"%5\",%6,\"%7\",\"%8\"")
        .arg(p.number)
        .arg(p.cohortYear)
        .arg(p.extra1, p.extra2, p.name)
        .arg(p.status)
        .arg(p.note1, p.note2);
}

// The previous roster, line by line as the program reads it (eight items a line).
QList<Pupil> ReadPreviousRoster(const QString& text)
{
    QList<Pupil> pupils;
    // Items are grouped into one pupil for as long as they share a source line number. A short
    // line is padded to eight empty items, so f[0]..f[7] always exist, and items past the eighth
    // are ignored.
    const QList<TextItem> items = SplitItems(text);
    for (qsizetype i = 0; i < items.size();) {
        const int line = items[i].line;
        QStringList f;
        for (; i < items.size() && items[i].line == line; ++i)
            f << items[i].text;
        while (f.size() < 8)
            f << QString();
        Pupil p;
        p.number = static_cast<int>(LeadingNumber(f[0]));
        p.cohortYear = static_cast<int>(LeadingNumber(f[1]));
        // An empty extra item is read as "0", so LineText writes it back in that form.
        p.extra1 = f[2].isEmpty() ? QStringLiteral("0") : f[2];
        p.extra2 = f[3].isEmpty() ? QStringLiteral("0") : f[3];
        p.name = TrimSpaces(f[4]);
        p.status = static_cast<int>(LeadingNumber(f[5]));
        p.note1 = f[6];
        p.note2 = f[7];
        pupils << p;
    }
    return pupils;
}

struct Columns {
    // -1 marks a column the header does not name.
    int number = -1, entryYear = -1, grade = -1, name = -1, status = -1;
};

Result<Columns> FindColumns(const CsvRow& header)
{
    Columns c;
    for (int i = 0; i < header.cells.size(); ++i) {
        const QString h = header.cells[i].trimmed();
        // Headers are compared after trimming and must match exactly; any other header is ignored,
        // so extra spreadsheet columns do no harm.
        int* slot = h == QStringLiteral("番号")     ? &c.number
                    : h == QStringLiteral("入学年度") ? &c.entryYear
                    : h == QStringLiteral("学年")     ? &c.grade
                    : h == QStringLiteral("名前")     ? &c.name
                    : h == QStringLiteral("状態")     ? &c.status
                                                      : nullptr;
        // The first repeated header ends the search with an error, and the remaining headers are
        // not looked at.
        if (slot && *slot >= 0)
            return Result<Columns>::Failure(QStringLiteral("%1 行目: 見出し「%2」が二つあります。").arg(header.line).arg(h));
        if (slot)
            *slot = i;
    }
    // 状態 may be missing, and so may one of 入学年度 and 学年, but not both.
    if (c.number < 0 || c.name < 0 || (c.entryYear < 0 && c.grade < 0))
        return Result<Columns>::Failure(QStringLiteral("%1 行目の見出しに 番号、名前、入学年度 か 学年 が要ります"
                                                       "（状態 はなくてもかまいません）。")
                                            .arg(header.line));
    return c;
}

// A missing column (-1) or a row shorter than the header both give an empty cell, so the callers
// see one empty case.
QString Cell(const CsvRow& row, int column) { return column >= 0 && column < row.cells.size() ? row.cells[column].trimmed() : QString(); }

// One CSV row as a roster line, or what is wrong with it.
Result<Pupil> ReadRow(const CsvRow& row, const Columns& c, int schoolYear)
{
    Pupil p;
    p.line = row.line;
    const auto bad = [&](const QString& why) { return Result<Pupil>::Failure(QStringLiteral("%1 行目: %2").arg(row.line).arg(why)); };
    const QString number = Cell(row, c.number);
    if (!WholeNumber(number, p.number) || p.number < 1 || p.number > 9999)
        return bad(QStringLiteral("番号「%1」は 1〜9999 の数にしてください。").arg(number));
    p.name = Cell(row, c.name);
    if (p.name.isEmpty())
        return bad(QStringLiteral("名前がありません。"));
    if (CodePoints(p.name) > kMaxNameChars)
        return bad(QStringLiteral("名前「%1」は %2 文字です。%3 文字までにしてください。").arg(p.name).arg(CodePoints(p.name)).arg(kMaxNameChars));
    // A double quote would end the quoted name early in LineText's output.
    if (p.name.contains(u'"'))
        return bad(QStringLiteral("名前「%1」に \" は使えません。").arg(p.name));
    auto encoded = EncodeCp932(p.name);
    if (!encoded.ok())
        return bad(QStringLiteral("名前「%1」に Windows の文字コード (CP932) で書けない文字があります（%2）。").arg(p.name, encoded.error()));
    // The decoded form is kept so that ReadBack compares against the text the written file
    // actually gives back, and so that the report shows it.
    p.name = DecodeCp932(encoded.value());  // 〜 and the like as CP932 holds them
    const QString entry = Cell(row, c.entryYear);
    const QString grade = Cell(row, c.grade);
    int value = 0;
    // The entry year is used when it is filled in or when there is no 学年 column. When both columns
    // exist and 入学年度 is empty, 学年 decides. Worked example: entry year 2015 gives cohort 2008.
    if (!entry.isEmpty() || c.grade < 0) {
        if (!WholeNumber(entry, value) || value < 1900 || value > 2200)
            return bad(QStringLiteral("入学年度「%1」は 4 けたの年にしてください。").arg(entry));
        p.cohortYear = CohortFromEntryYear(value);
    } else {
        if (!ParseGradeLabel(grade, value))
            return bad(QStringLiteral("学年「%1」が分かりません（小1〜小6、中1〜中3、高1〜高3、幼1〜幼3）。").arg(grade));
        // Worked example: school year 2024 and 小3 give 2024 − 3 − 6 = 2015, the same cohort as
        // entry year 2022 (2022 − 7).
        p.cohortYear = schoolYear - value - 6;
    }
    const QString status = Cell(row, c.status);
    // WholeNumber accepts digits only, so a negative value fails; the allowed statuses are
    // therefore 0 to 2, and an empty cell stays 0.
    if (!status.isEmpty() && (!WholeNumber(status, p.status) || p.status > 2))
        return bad(QStringLiteral("状態「%1」は 0（表示）、1（隠す）、2（設定で表示）のどれかにしてください。").arg(status));
    return p;
}

// Format "number name（grade）", with "、状態 n" added inside the brackets only when the status is not
// 0.
QString Describe(const Pupil& p, int schoolYear)
{
    return QStringLiteral("%1 %2（%3%4）")
        .arg(p.number)
        .arg(p.name, GradeText(schoolYear, p.cohortYear), p.status == 0 ? QString() : QStringLiteral("、状態 %1").arg(p.status));
}

// The new text read back with the program's own roster reader: every line under its number with its
// name, cohort year, and listed or not.
Status ReadBack(const QByteArray& bytes, const QList<Pupil>& pupils, int schoolYear)
{
    auto tables = std::make_unique<RosterTables>();
    QSet<int> listed;
    ParseRoster(DecodeCp932(bytes), schoolYear, true, *tables, [&](const ListedPupil& p) { listed.insert(p.entry.number); });
    for (const Pupil& p : pupils) {
        const bool ok = tables->pupilNameByNumber[p.number] == p.name && tables->cohortYearByNumber[p.number] == p.cohortYear &&
                        listed.contains(p.number) == (p.status != 1);
        if (!ok)
            return Status::Failure(QStringLiteral("書く名簿を読み返すと番号 %1 の行が違います。何も書き換えていません。").arg(p.number));
    }
    // Because `listed` is a set, this count also catches a listed number that is not among the
    // pupils.
    if (listed.size() != std::count_if(pupils.begin(), pupils.end(), [](const Pupil& p) { return p.status != 1; }))
        return Status::Failure(QStringLiteral("書く名簿を読み返すと人数が違います。何も書き換えていません。"));
    return {};
}

// The name has a timestamp to the second, and _2, _3 and so on are added until no file of that
// name exists, so an earlier copy is never overwritten.
QString FreeCopyName(const QString& dataRoot, const QDateTime& now)
{
    const QString stem = dataRoot + QStringLiteral("新名簿_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = stem + QStringLiteral(".txt");
    for (int n = 2; QFileInfo::exists(NativePath(name)); ++n)
        name = stem + QStringLiteral("_%1.txt").arg(n);
    return name;
}

} // namespace

// The label must be exactly two characters after trimming, with a second character from 1 to 6.
// Each stage gives its first grade number and how many years it has: 中2 gives 7 + 2 − 1 = 8, 高3
// gives 12, and 幼1 gives −2. 中4 fails because it is beyond the stage's three years.
bool ParseGradeLabel(const QString& label, int& gradeNumber)
{
    const QString t = FullWidthDigitsToAscii(label.trimmed());
    if (t.size() != 2 || t[1] < u'1' || t[1] > u'6')
        return false;
    const int n = t[1].unicode() - u'0';
    struct Stage { QChar mark; int first; int years; };
    for (const Stage s : {Stage{u'小', 1, 6}, Stage{u'中', 7, 3}, Stage{u'高', 10, 3}, Stage{u'幼', -2, 3}}) {
        if (t[0] == s.mark && n <= s.years) {
            gradeNumber = s.first + n - 1;
            return true;
        }
    }
    return false;
}

Result<RosterImportReport> ImportRoster(const QString& csvPath, const QString& dataRoot, const QDateTime& now)
{
    using R = Result<RosterImportReport>;
    // Every failure up to the save returns before any file has been touched.
    auto csvBytes = ReadWholeFile(csvPath);
    if (!csvBytes.ok())
        return R::Failure(csvBytes.error());
    auto csvText = DecodeSpreadsheetText(csvBytes.value());
    if (!csvText.ok())
        return R::Failure(QStringLiteral("%1: %2").arg(csvPath, csvText.error()));
    const QList<CsvRow> rows = SplitCsvRows(csvText.value());
    if (rows.isEmpty())
        return R::Failure(QStringLiteral("%1 に見出しの行がありません。").arg(csvPath));
    auto columns = FindColumns(rows.first());
    if (!columns.ok())
        return R::Failure(QStringLiteral("%1: %2").arg(csvPath, columns.error()));

    auto common = ReadConfigurationItems(dataRoot + QStringLiteral("共通データ.txt"));
    if (!common.ok())
        return R::Failure(common.error());
    // The school year comes from today's date and from the leading number of the first item of
    // 共通データ.txt.
    const int schoolYear = SchoolYear(now.date(), LeadingNumber(common->at(0).text));

    const QString rosterPath = dataRoot + kRosterFileName;
    QByteArray oldBytes;
    // A missing roster is not an error. The previous roster is then read from empty bytes, and no
    // copy is kept.
    const bool hadRoster = QFileInfo::exists(NativePath(rosterPath));
    if (hadRoster) {
        auto read = ReadWholeFile(rosterPath);
        if (!read.ok())
            return R::Failure(read.error());
        oldBytes = read.value();
    }
    const QList<Pupil> previous = ReadPreviousRoster(DecodeDataText(oldBytes));
    QHash<int, Pupil> previousByNumber;
    const Pupil* oldTeacher = nullptr;
    // QHash::insert replaces an earlier entry, so the last line of a repeated number wins, while
    // oldTeacher takes the first 先生 line. `previous` is not changed afterwards, so the pointer
    // stays valid.
    for (const Pupil& p : previous) {
        previousByNumber.insert(p.number, p);
        if (p.name == kTeacher && !oldTeacher)
            oldTeacher = &p;
    }

    QStringList errors;
    QList<Pupil> pupils;
    QHash<int, int> lineOfNumber;
    bool csvHasTeacher = false;
    // Row 0 is the header. A bad row is recorded and the loop goes on, so every wrong row is named
    // in one message.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        auto pupil = ReadRow(rows[r], columns.value(), schoolYear);
        if (!pupil.ok()) {
            errors << pupil.error();
            continue;
        }
        Pupil p = pupil.value();
        // A repeated number names the line where the number first appeared, and the later row is
        // dropped.
        if (const auto seen = lineOfNumber.constFind(p.number); seen != lineOfNumber.cend()) {
            errors << QStringLiteral("%1 行目: 番号 %2 は %3 行目にもあります。").arg(p.line).arg(p.number).arg(seen.value());
            continue;
        }
        lineOfNumber.insert(p.number, p.line);
        csvHasTeacher = csvHasTeacher || p.name == kTeacher;
        // Only the extras and the notes come from the previous roster; the name, cohort and status
        // always come from the CSV.
        if (const auto old = previousByNumber.constFind(p.number); old != previousByNumber.cend()) {
            p.extra1 = old->extra1;
            p.extra2 = old->extra2;
            p.note1 = old->note1;
            p.note2 = old->note2;
        }
        pupils << p;
    }
    // The carried or default teacher keeps its own number, so a CSV pupil already using that
    // number is an error rather than a clash. The teacher's line is appended last.
    if (!csvHasTeacher) {
        Pupil teacher = oldTeacher ? *oldTeacher : ReadPreviousRoster(kDefaultTeacherLine).first();
        if (const auto seen = lineOfNumber.constFind(teacher.number); seen != lineOfNumber.cend())
            errors << QStringLiteral("%1 行目: 番号 %2 は 先生 の番号です。").arg(seen.value()).arg(teacher.number);
        else
            pupils << teacher;
    }
    if (!errors.isEmpty())
        return R::Failure(QStringLiteral("%1 を読み込めません。名簿は書き換えていません:\n%2").arg(csvPath, errors.join(u'\n')));

    // Each line ends with CR LF, including the last one.
    QString text;
    for (const Pupil& p : pupils)
        text += LineText(p) + QStringLiteral("\r\n");
    auto bytes = EncodeCp932(text);
    if (!bytes.ok())
        return R::Failure(bytes.error());
    // The check runs on the encoded bytes while the old roster is still in place.
    if (Status back = ReadBack(bytes.value(), pupils, schoolYear); !back.ok())
        return R::Failure(back.error());

    RosterImportReport report;
    report.rosterPath = rosterPath;
    // The old bytes are copied before the roster is overwritten; if the copy fails, the roster
    // stays as it was.
    if (hadRoster) {
        report.keptAs = FreeCopyName(dataRoot, now);
        if (Status kept = SaveWholeFile(NativePath(report.keptAs), oldBytes); !kept.ok())
            return R::Failure(kept.error());
    }
    if (Status saved = SaveWholeFile(NativePath(rosterPath), bytes.value()); !saved.ok())
        return R::Failure(saved.error());
    // Comparing the bytes on disk with the bytes meant to be written catches a save that did not
    // land as intended; the message names the kept copy.
    auto written = ReadWholeFile(rosterPath);
    if (!written.ok() || written.value() != bytes.value())
        return R::Failure(QStringLiteral("%1 を書いたあと読み返すと中身が違います。前の名簿は %2 にあります。").arg(rosterPath, report.keptAs));

    // `changed` compares only the name, cohort and status, because the other items were copied
    // from the old line. The teacher is found by name and left out of the pupil count.
    QSet<int> numbersNow;
    for (const Pupil& p : pupils) {
        numbersNow.insert(p.number);
        if (p.name != kTeacher)
            ++report.pupils;
        const auto old = previousByNumber.constFind(p.number);
        if (old == previousByNumber.cend()) {
            report.added << Describe(p, schoolYear);
        } else if (old->name != p.name || old->cohortYear != p.cohortYear || old->status != p.status) {
            report.changed << QStringLiteral("%1 → %2").arg(Describe(*old, schoolYear), Describe(p, schoolYear));
        }
    }
    // A number in the previous roster that is absent from the new one is reported as removed,
    // including an old teacher whose number the CSV's 先生 line does not reuse.
    for (const Pupil& p : previous) {
        if (!numbersNow.contains(p.number))
            report.removed << Describe(p, schoolYear);
    }
    return report;
}
