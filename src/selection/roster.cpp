#include "selection/roster.h"

#include "common/item_reader.h"
#include "common/leading_number.h"
#include "common/text_file.h"
#include "platform/clock.h"
#include "platform/data_file.h"
#include "startup/app_state.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kNameWidth = 20;
constexpr int kMaxSlots = 9999;

QString FixedWidth(const QString& text)
{
    QString fixed = text.left(kNameWidth);
    if (fixed.size() < kNameWidth)
        fixed.append(QString(kNameWidth - fixed.size(), u' '));
    return fixed;
}

std::int16_t ToInt16(QStringView text)
{
    const int v = LeadingInt(text);
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}


}  // namespace

// The pupil number is the key of every table: it must be a whole number written as such, or the
// line is left out (a stray text must not become pupil 0).
bool ReadPupilNumber(const QString& text, int* number)
{
    bool ok = false;
    const QString t = text.trimmed();
    int v = t.toInt(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        if (!ok || d != std::floor(d) || std::abs(d) > 1e6)
            return false;
        v = static_cast<int>(d);
    }
    if (v < 0 || v >= kMaxPupils)
        return false;
    *number = v;
    return true;
}

QString RosterFilePath(const AppState& app) { return app.paths.dataRoot + kRosterFileName; }

QString TrimSpaces(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

int SchoolYear(QDate today, double schoolYearStartMonth)
{
    return today.month() < schoolYearStartMonth ? today.year() - 1 : today.year();
}

int SchoolYear(const AppState& app) { return SchoolYear(app.clock->Today(), app.schoolYearStartMonth); }

QString GradeLabel(int g)
{
    if (g <= -3)
        return QStringLiteral("幼-");
    if (g <= 0)
        return QStringLiteral("幼") + QString::number(g + 3);
    if (g <= 6)
        return QStringLiteral("小") + QString::number(g);
    if (g <= 9)
        return QStringLiteral("中") + QString::number(g - 6);
    if (g <= 12)
        return QStringLiteral("高") + QString::number(g - 9);
    return QStringLiteral("大+");
}

QString GradeShortLabel(int g)
{
    static const QString fullDigits = QStringLiteral("０１２３４５６７８９");
    if (g == 0)
        return QStringLiteral("幼３");
    if (g >= 1 && g <= 6)
        return QStringLiteral("小") + fullDigits.at(g);
    if (g >= 7 && g <= 9)
        return QStringLiteral("中") + fullDigits.at(g - 6);
    if (g == 10)
        return QStringLiteral("高１");
    return {};
}

const QStringList& GradeFilters()
{
    static const QStringList filters = {
        QStringLiteral("全学年"), QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
        QStringLiteral("中３"),   QStringLiteral("中２"),       QStringLiteral("中１"),
        QStringLiteral("小６"),   QStringLiteral("小５"),       QStringLiteral("小４"),
        QStringLiteral("小３"),   QStringLiteral("小２"),       QStringLiteral("小１")};
    return filters;
}

bool PassesFilter(const QString& filter, int g)
{
    if (filter == u"全学年")
        return true;
    if (filter == u"小学生全体")
        return g >= 1 && g <= 6;
    if (filter == u"中学生全体")
        return g >= 7 && g <= 9;
    const int i = GradeFilters().indexOf(filter);
    if (i >= 3)  // "中３" .. "小１": the short label of exactly one grade
        return GradeShortLabel(g) == filter;
    return false;
}

void ParseRoster(QStringView text, int schoolYear, bool includeFlaggedPupils, RosterTables& tables,
                 const RosterListing& listing)
{
    tables.rosterRecords.clear();
    tables.pupilNumberByLine.clear();
    tables.rosterCount = 0;
    tables.schoolYear = schoolYear;
    tables.source = {};

    // Items are taken line by line: a line with fewer than eight items gets empty ones, so a short
    // line never pulls the next pupil's items into itself.
    const QList<TextItem> items = SplitItems(text);
    qsizetype i = 0;
    while (i < items.size()) {
        const int line = items[i].line;
        QString field[8];
        int k = 0;
        for (; i < items.size() && items[i].line == line; ++i) {
            if (k < 8)
                field[k++] = items[i].text;
        }

        int number = 0;
        if (!ReadPupilNumber(field[0], &number))
            continue;
        RosterEntry entry;
        entry.number = static_cast<std::int16_t>(number);
        entry.cohortYear = ToInt16(field[1]);
        entry.extra1 = ToInt16(field[2]);
        entry.extra2 = ToInt16(field[3]);
        entry.name = FixedWidth(field[4]);
        entry.status = ToInt16(field[5]);
        entry.note1 = FixedWidth(field[6]);
        entry.note2 = FixedWidth(field[7]);
        if (entry.status == 2 && includeFlaggedPupils)
            entry.status = 0;

        // Every line is registered by number, listed or not, so results of hidden pupils keep names.
        const int grade = GradeNumber(schoolYear, entry.cohortYear);
        tables.pupilNameByNumber[number] = TrimSpaces(entry.name);
        tables.cohortYearByNumber[number] = entry.cohortYear;
        tables.gradeShortByNumber[number] = GradeShortLabel(grade);

        if (entry.status != 0 || tables.rosterCount >= kMaxSlots)
            continue;
        tables.rosterRecords.push_back(entry);
        tables.pupilNumberByLine.push_back(number);
        ++tables.rosterCount;
        if (listing)
            listing(ListedPupil{tables.rosterRecords.back(), grade, GradeLabel(grade)});
    }
}

Status LoadRoster(AppState& app, const RosterListing& listing)
{
    const int schoolYear = SchoolYear(app);
    const QString path = RosterFilePath(app);
    QFile file;
    if (const QString why = OpenDataFile(file, NativePath(path), QIODevice::ReadOnly); !why.isEmpty()) {
        ParseRoster(QStringView(), schoolYear, false, app.roster);
        return Status::Failure(QStringLiteral("名簿ファイル「%1」を読み込めません。\n%2")
                                   .arg(path, QFile::exists(NativePath(path)) ? QStringLiteral("ファイルを開けませんでした（%1）。").arg(why)
                                                                              : QStringLiteral("ファイルが見つかりません。")));
    }
    // The name screen loads the roster on every showing and every change of its options; a file
    // whose bytes have not changed since is not decoded and parsed again. The bytes are compared
    // rather than the size and modification time: a file system that keeps times to the second (or
    // a quick rewrite) could hide a change of the same length, and reading is the cheap part.
    QByteArray bytes = file.readAll();
    const bool includeFlagged = app.includeFlaggedPupils == 1;
    const RosterTables::Source& last = app.roster.source;
    if (!last.path.isEmpty() && last.path == path && last.bytes == bytes && last.includeFlaggedPupils == includeFlagged
        && app.roster.schoolYear == schoolYear) {
        if (listing) {
            for (const RosterEntry& entry : app.roster.rosterRecords) {
                const int grade = GradeNumber(schoolYear, entry.cohortYear);
                listing(ListedPupil{entry, grade, GradeLabel(grade)});
            }
        }
        return {};
    }
    const QString text = DecodeDataText(bytes);
    ParseRoster(text, schoolYear, includeFlagged, app.roster, listing);
    app.roster.source = {path, std::move(bytes), includeFlagged};
    return {};
}
