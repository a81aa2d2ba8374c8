#pragma once
#include "hub/grade_tables.h"
#include "hub/rankings.h"

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <vector>

struct AppState;

// The hub's long lists keep their rows as numbers and make a line's text only when a view asks for
// it: a ranking of two thousand pupils costs the lines on screen, not two thousand texts.

// A pupil of the graph panel's list of other pupils.
struct PupilChoiceRow {
    int pupil = 0;
    QString gradeLabel;
    QString name;   // as the roster writes it
};
// "小5 / 山田花子/7": the grade label, the trimmed name and the pupil number after the last "/".
QString PupilChoiceLine(const PupilChoiceRow& row);

// What one list holds: the rows of a ranking, of a dated table or of the pupil list.
struct ReportRows {
    enum class Kind : std::uint8_t { Empty, Ranking, Today, Range, OwnTimes, PupilChoices };
    Kind kind = Kind::Empty;
    RankingKind ranking = RankingKind::Time;
    bool panel = false;    // a ranking in the graph panel's larger list: "---" for no record
    int rankingMode = 1;   // the range table: 2 shows the points first
    std::vector<RankingRow> rankingRows;
    std::vector<GradeTableRow> tableRows;
    std::vector<PupilChoiceRow> pupils;

    static ReportRows Ranking(std::vector<RankingRow> rows, RankingKind kind, bool panel = false);
    static ReportRows Table(Kind kind, std::vector<GradeTableRow> rows, int rankingMode = 1);
    static ReportRows Pupils(std::vector<PupilChoiceRow> rows);

    int Count() const;
    // The pupil of a row, 0 outside the rows.
    int PupilOf(int row) const;
    // The first row of the pupil who is looking at the page, -1 when there is none.
    int ViewerRow() const;
};

// The text of one row, made from the row's numbers and the roster's name of its pupil.
QString ReportLine(const AppState& app, const ReportRows& rows, int row);

// The line a new listing brings to the top: for a ranking the line just above the viewer's own, so
// that the viewer sees who is ahead; -1 (the list's top) when the viewer leads or is not listed,
// and for every table.
int OpeningLine(const ReportRows& rows);

// A table's rows put into the lists of levels 1..levels (element 0 stays empty), in record order.
std::vector<ReportRows> TableRowsByLevel(ReportRows::Kind kind, int levels, const std::vector<GradeTableRow>& rows,
                                         int rankingMode = 1);

// One list's rows for a list view. The display text of a row is made on request; PupilRole gives
// the row's pupil number.
class ReportListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int PupilRole = Qt::UserRole + 1;

    explicit ReportListModel(const AppState& app, QObject* parent = nullptr);

    void SetRows(ReportRows rows);
    void Clear();
    const ReportRows& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const AppState& app_;
    ReportRows rows_;
};
