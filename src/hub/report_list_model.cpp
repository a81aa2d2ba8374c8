/*
 * Holds one list's rows as plain numbers and builds each row's text only when asked. ReportRows
 * tags its rows with a kind and fills just the vector that kind uses. Count, PupilOf, ViewerRow
 * and ReportLine each switch on that kind to reach the right vector. ReportListModel keeps one
 * ReportRows and hands the view the count, the display text or the pupil number. New rows reach it
 * through SetRows.
 */
#include "hub/report_list_model.h"

#include "hub/report_lines.h"
#include "selection/roster.h"

QString PupilChoiceLine(const PupilChoiceRow& row)
{
    // The pupil number follows a bare slash with no spaces around it, so it is the text after the
    // last "/" even when the name holds one: pupil 7 ends the line with "/7".
    return row.gradeLabel + QStringLiteral(" / ") + TrimSpaces(row.name) + QLatin1Char('/') + QString::number(row.pupil);
}

// Only rankingRows is filled; tableRows and pupils stay empty, and rankingMode keeps its default
// of 1.
ReportRows ReportRows::Ranking(std::vector<RankingRow> rows, RankingKind kind, bool panel)
{
    ReportRows r;
    r.kind = Kind::Ranking;
    r.ranking = kind;
    r.panel = panel;
    r.rankingRows = std::move(rows);
    return r;
}

// The kind comes from the caller. Count reads tableRows only for Today, Range and OwnTimes, so
// passing any other kind gives zero rows.
ReportRows ReportRows::Table(Kind kind, std::vector<GradeTableRow> rows, int rankingMode)
{
    ReportRows r;
    r.kind = kind;
    r.rankingMode = rankingMode;
    r.tableRows = std::move(rows);
    return r;
}

ReportRows ReportRows::Pupils(std::vector<PupilChoiceRow> rows)
{
    ReportRows r;
    r.kind = Kind::PupilChoices;
    r.pupils = std::move(rows);
    return r;
}

// Only the vector matching kind is counted; the others are ignored even if they hold rows. The
// final return is reached only for a value outside the enum.
int ReportRows::Count() const
{
    switch (kind) {
    case Kind::Empty:
        return 0;
    case Kind::Ranking:
        return static_cast<int>(rankingRows.size());
    case Kind::Today:
    case Kind::Range:
    case Kind::OwnTimes:
        return static_cast<int>(tableRows.size());
    case Kind::PupilChoices:
        return static_cast<int>(pupils.size());
    }
    return 0;
}

int ReportRows::PupilOf(int row) const
{
    // Out-of-range rows give 0. Empty has a count of 0, so it never reaches the default branch,
    // which serves the three table kinds.
    if (row < 0 || row >= Count())
        return 0;
    const std::size_t k = static_cast<std::size_t>(row);
    switch (kind) {
    case Kind::Ranking:
        return rankingRows[k].pupil;
    case Kind::PupilChoices:
        return pupils[k].pupil;
    default:
        return tableRows[k].pupil;
    }
}

int ReportRows::ViewerRow() const
{
    // A linear scan that keeps the first viewer row. Empty falls into the table branch but finds
    // no rows and gives -1.
    if (kind == Kind::Ranking) {
        for (std::size_t k = 0; k < rankingRows.size(); ++k) {
            if (rankingRows[k].viewer)
                return static_cast<int>(k);
        }
    } else if (kind != Kind::PupilChoices) {
        for (std::size_t k = 0; k < tableRows.size(); ++k) {
            if (tableRows[k].viewer)
                return static_cast<int>(k);
        }
    }
    return -1;
}

QString ReportLine(const AppState& app, const ReportRows& rows, int row)
{
    // The bounds check comes first, so each line builder below only sees a valid index.
    // rankingMode is passed only to the Range line, and the own-times line needs no AppState.
    if (row < 0 || row >= rows.Count())
        return {};
    const std::size_t k = static_cast<std::size_t>(row);
    switch (rows.kind) {
    case ReportRows::Kind::Empty:
        return {};
    case ReportRows::Kind::Ranking:
        return RankingLine(app, rows.rankingRows[k], rows.ranking, rows.panel);
    case ReportRows::Kind::Today:
        return TodayLine(app, rows.tableRows[k]);
    case ReportRows::Kind::Range:
        return RangeLine(app, rows.tableRows[k], rows.rankingMode);
    case ReportRows::Kind::OwnTimes:
        return OwnTimeLine(rows.tableRows[k]);
    case ReportRows::Kind::PupilChoices:
        return PupilChoiceLine(rows.pupils[k]);
    }
    return {};
}

int OpeningLine(const ReportRows& rows)
{
    if (rows.kind != ReportRows::Kind::Ranking)
        return -1;
    const int viewer = rows.ViewerRow();
    return viewer > 0 ? viewer - 1 : -1;
}

std::vector<ReportRows> TableRowsByLevel(ReportRows::Kind kind, int levels, const std::vector<GradeTableRow>& rows,
                                         int rankingMode)
{
    // There are levels + 1 lists, and a negative levels gives just element 0. With levels 3, rows
    // of level 2, 5 and 0 give one row in list 2; the other two rows are dropped.
    std::vector<ReportRows> byLevel(static_cast<std::size_t>(std::max(levels, 0)) + 1);
    // Every list gets the kind and the mode even when it stays empty, so an empty level still
    // renders as its table kind.
    for (ReportRows& r : byLevel) {
        r.kind = kind;
        r.rankingMode = rankingMode;
    }
    for (const GradeTableRow& r : rows) {
        if (r.level >= 1 && r.level <= levels)
            byLevel[static_cast<std::size_t>(r.level)].tableRows.push_back(r);
    }
    return byLevel;
}

ReportListModel::ReportListModel(const AppState& app, QObject* parent) : QAbstractListModel(parent), app_(app) {}

void ReportListModel::SetRows(ReportRows rows)
{
    // The reset brackets the swap, so attached views discard their old rows and ask rowCount
    // again.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ReportListModel::Clear()
{
    // A default ReportRows is Kind::Empty, which has zero rows.
    SetRows(ReportRows{});
}

int ReportListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : rows_.Count();
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const
{
    // isValid already rules out negative rows, so only the upper bound needs checking here.
    if (!index.isValid() || index.row() >= rows_.Count())
        return {};
    if (role == Qt::DisplayRole)
        return ReportLine(app_, rows_, index.row());
    if (role == PupilRole)
        return rows_.PupilOf(index.row());
    return {};
}
