/*
 * Holds the criteria file as a grid of strings, with a changed mark for each cell and a current
 * cell with a selection that runs downward from it. Load and LoadBytes fill cells_ (row 0 the
 * headings, row n level n) and clear the marks. Edits go through SetCellText, which marks the cell
 * and sets changed_. Save builds the bytes with FileBytes and checks that the file on disk still
 * equals loadedBytes_. It then writes a ".new" file, reads it back, checks it with CheckReadsBack
 * and renames it into place, and finally reloads the grid from the same bytes.
 */
#include "teacher/criteria_editor.h"

#include "common/cp932.h"
#include "common/item_reader.h"
#include "common/text_file.h"
#include "common/whole_file_save.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "results/criteria_table.h"
#include "teacher/criteria_cell.h"
#include "startup/app_state.h"

#include <QFile>

#include <memory>

#include <algorithm>

namespace {

const QStringList& Headings()
{
    // There are 13 entries, one for each column: index 0 heads the level-number column, and the
    // three spare columns have empty headings, which FileBytes writes as empty fields on the
    // heading line.
    static const QStringList h{QStringLiteral("レベル"), QStringLiteral("目標Time"), QStringLiteral("最低Time"),
                               QStringLiteral("ｸﾘｱﾎﾟｲﾝﾄ"), QStringLiteral("ｸﾘｱ回数"), QStringLiteral("ﾎﾟｲﾝﾄ倍率"),
                               QStringLiteral("禁回"), QStringLiteral("禁点"), QStringLiteral("判期間"),
                               QStringLiteral("禁期間"), QString(), QString(), QString()};
    return h;
}

// A value as the grid shows it: the text of the item, a date in the file's #...# form.
QString CellText(const TextItem& item)
{
    return item.isDate ? u'#' + item.text + u'#' : item.text;
}

// The row of the table a grid row is read into; the table holds levels up to 100.
constexpr int kLastLevel = 100;

} // namespace

QString CriteriaEditor::FilePath(const AppState& app)
{
    return app.paths.dataFolder + QStringLiteral("タイム回数データ.txt");
}

QString CriteriaEditor::Heading(int column)
{
    return column >= 0 && column < kColumns ? Headings().at(column) : QString();
}

QString CriteriaEditor::ColumnHelp(int column)
{
    switch (column) {
    case 1: return QStringLiteral("合格基準タイム\n　大部分の人ががんばったら出せそうなタイムにしてください");
    case 2: return QStringLiteral("合格最低ラインタイム\n  合格基準タイムの２～５割増しにしてください この５倍が時間切れになります");
    case 3: return QStringLiteral("クリアポイント\n　　 次のレベルへ進むことができるようになるためのポイント");
    case 4: return QStringLiteral("クリア回数\n　　 次のレベルへ進むことができるようになるための回数");
    case 5: return QStringLiteral("ポイント倍率\n  ポイントを何倍にして加算するか\n  むずかしいレベルや生徒のいやがるレベルは高くしてください");
    case 6: return QStringLiteral("やりすぎ禁止回数\n  何回やったらやりすぎ禁止にするか\n  ");
    case 7: return QStringLiteral("やりすぎ禁止ポイント\n  何ポイントとったらやりすぎ禁止にするか\n ");
    case 8: return QStringLiteral("合格判定をする日数\n　何日前からのポイントを有効にするか");
    case 9: return QStringLiteral("やりすぎ判定をする日数\n　何日前からのポイントを有効にするか");
    default: return {};
    }
}

Status CriteriaEditor::Load(const QString& path)
{
    QFile file(NativePath(path));
    // On failure the grid keeps only its heading row, loaded_ is false so that Save refuses, and
    // the row, column and selection end go back to 1.
    if (!file.open(QIODevice::ReadOnly)) {
        const QString why = FileErrorText(file);
        cells_.assign(1, Headings());
        marks_.assign(1, std::vector<bool>(kColumns, false));
        loaded_ = false;
        changed_ = false;
        row_ = column_ = selectionEnd_ = 1;
        return Status::Failure(QStringLiteral("合格タイムのデータ\n%1\nを読めません（%2）。\n記録はできません。").arg(path, why));
    }
    LoadBytes(file.readAll());
    return {};
}

void CriteriaEditor::LoadBytes(const QByteArray& bytes)
{
    // Kept so that Save can tell whether the file on disk changed since this load.
    loadedBytes_ = bytes;
    loaded_ = true;
    changed_ = false;
    cells_.assign(1, Headings());
    ItemReader reader(DecodeDataText(bytes));
    // The first line is the heading line: read and dropped, the grid has its own headings.
    for (int line = 0; !reader.AtEnd(); ++line) {
        QStringList row{QString::number(line)};
        // Every row takes exactly kCriteriaValuesPerRow items from the reader, whatever the line
        // holds.
        for (int v = 0; v < kCriteriaValuesPerRow; ++v)
            row.append(CellText(reader.Next()));
        if (line >= 1)
            cells_.push_back(row);
    }
    marks_.assign(cells_.size(), std::vector<bool>(kColumns, false));
    // Keeps the current row inside the new data, so row 12 with 10 data rows becomes 10. The max
    // keeps the upper bound at 1 or more when there are no data rows, since clamp needs hi ≥ lo.
    row_ = std::clamp(row_, 1, std::max(1, DataRows()));
    selectionEnd_ = row_;
}

QString CriteriaEditor::Cell(int row, int column) const
{
    // A cell outside the grid reads as empty.
    if (row < 0 || row >= int(cells_.size()) || column < 0 || column >= kColumns)
        return {};
    return cells_[size_t(row)].at(column);
}

bool CriteriaEditor::Marked(int row, int column) const
{
    if (row < 0 || row >= int(marks_.size()) || column < 0 || column >= kColumns)
        return false;
    return marks_[size_t(row)][size_t(column)];
}

void CriteriaEditor::MoveTo(int row, int column)
{
    // Does nothing while there are no data rows. The column is clamped to 1..12 rather than
    // kLastShownColumn, so a call can reach a spare column; every move shrinks the selection to
    // the current row.
    if (DataRows() < 1)
        return;
    row_ = std::clamp(row, 1, DataRows());
    column_ = std::clamp(column, 1, kColumns - 1);
    selectionEnd_ = row_;
}

void CriteriaEditor::SetCellText(int row, int column, const QString& text)
{
    // Row 0 and column 0 cannot be written. Text equal to the cell's text neither marks the cell
    // nor sets changed_.
    if (row < 1 || row > DataRows() || column < 1 || column >= kColumns)
        return;
    QString& cell = cells_[size_t(row)][column];
    if (cell == text)
        return;
    cell = text;
    marks_[size_t(row)][size_t(column)] = true;
    changed_ = true;
}

void CriteriaEditor::BoxTextChanged(const QString& text)
{
    SetCellText(row_, column_, NormalizedCellText(column_, text));
}

Status CriteriaEditor::Revert(const QString& path)
{
    // The edits go; the changed flag stays, so leaving still asks whether to save.
    const bool changed = changed_;
    // Load sets changed_ to false, so the value is taken before the call and put back after it.
    const Status loaded = Load(path);
    changed_ = changed;
    return loaded;
}

bool CriteriaEditor::KeyDown(Key key, const QString& boxText)
{
    if (DataRows() < 1)
        return false;
    switch (key) {
    case Key::Up:
        if (row_ > 1) {
            MoveTo(row_ - 1, column_);
            return true;
        }
        return false;
    case Key::Down:
        if (row_ < DataRows()) {
            MoveTo(row_ + 1, column_);
            return true;
        }
        return false;
    case Key::ShiftDown:
        // Copy down: the selection grows by one row and every row of it takes the box's text.
        if (selectionEnd_ < DataRows()) {
            ++selectionEnd_;
            for (int r = row_; r <= selectionEnd_; ++r)
                SetCellText(r, column_, NormalizedCellText(column_, boxText));
        }
        return false;
    case Key::Left:
        if (column_ > 1) {
            MoveTo(row_, column_ - 1);
            return true;
        }
        return false;
    case Key::Right:
        // The arrow stops at kLastShownColumn, so the spare columns are never reached by arrows.
        if (column_ < kLastShownColumn) {
            MoveTo(row_, column_ + 1);
            return true;
        }
        return false;
    }
    return false;
}

QString CriteriaEditor::CellRefusal(int row, int column, const QString& why)
{
    return QStringLiteral("レベル%1 の「%2」（%3列目）は記録できません：%4").arg(row).arg(Heading(column)).arg(column).arg(why);
}

Result<QByteArray> CriteriaEditor::FileBytes() const
{
    using R = Result<QByteArray>;
    // The loader's table stops at kLastLevel, so extra rows would be silently lost.
    if (DataRows() > kLastLevel)
        return R::Failure(QStringLiteral("レベル%1 より後の行は読み込まれないため、記録できません。").arg(kLastLevel));
    QString text;
    for (int r = 0; r < int(cells_.size()); ++r) {
        QStringList values;
        for (int c = 1; c < kColumns; ++c) {
            // The heading row is always rewritten from Heading. Data cells are normalised again,
            // so cells loaded from the file and never edited are written in the same form as
            // edited ones.
            const QString cell = r == 0 ? Heading(c) : NormalizedCellText(c, cells_[size_t(r)].at(c));
            const auto refuse = [&](const QString& why) { return R::Failure(CellRefusal(r, c, why)); };
            // Quoting here only wraps a comma; nothing escapes a quote or a line break, so both
            // are refused.
            if (cell.contains(u'"'))
                return refuse(QStringLiteral("「\"」は使えません。"));
            if (cell.contains(u'\n') || cell.contains(u'\r'))
                return refuse(QStringLiteral("改行は使えません。"));
            // Encoding each cell separately lets the message name the cell that holds the
            // character.
            if (!EncodeCp932(cell).ok())
                return refuse(QStringLiteral("このファイルに書けない文字があります。"));
            if (r >= 1) {
                // Only data rows are checked against the column rules.
                if (const Status valid = CheckCriteriaCell(c, cell); !valid.ok())
                    return refuse(valid.error());
            }
            // A spare cell holding a,b is written as "a,b".
            values.append(cell.contains(u',') ? u'"' + cell + u'"' : cell);
        }
        text += values.join(u',') + QStringLiteral("\r\n");
    }
    auto bytes = EncodeCp932(text);
    if (!bytes.ok())
        return R::Failure(bytes.error());
    return bytes.value();
}

Status CriteriaEditor::CheckReadsBack(const QByteArray& bytes) const
{
    // Read as the program reads the file at start-up: the same decoding, the same reader.
    auto table = std::make_unique<CriteriaTable>();
    const CriteriaParse parse = ParseLevelCriteria(DecodeDataText(bytes), *table);
    // rowsRead counts the heading line, so 10 levels give 11 and equal cells_.size(); the message
    // takes 1 off so it counts levels. A short last row fails too.
    if (parse.rowsRead != int(cells_.size()) || parse.lastRowShort)
        return Status::Failure(QStringLiteral("記録した内容を読み直すと、行の数が %1 になってしまいます（画面は %2 行）。")
                                   .arg(parse.rowsRead - 1)
                                   .arg(DataRows()));
    for (int r = 1; r <= DataRows(); ++r) {
        for (int c = 1; c < kColumns; ++c) {
            const QString cell = NormalizedCellText(c, cells_[size_t(r)].at(c));
            // Row r of the parsed table is compared with grid row r, cell by cell.
            if (!CellReadsBackAs(c, cell, (*table)[size_t(r)]))
                return Status::Failure(CellRefusal(r, c, QStringLiteral("記録した内容を読み直すと、画面の「%1」とは違う値になります。").arg(cell)));
        }
    }
    return {};
}

CriteriaEditor::SaveResult CriteriaEditor::Save(const QString& path, bool overwriteChangedFile)
{
    SaveResult result;
    if (!loaded_) {
        result.message = QStringLiteral("データを読めなかったので、記録できません。");
        return result;
    }
    const auto bytes = FileBytes();
    if (!bytes.ok()) {
        result.message = bytes.error();
        return result;
    }
    // The whole file is compared byte for byte; a file that cannot be opened counts as changed.
    if (!overwriteChangedFile) {
        QFile current(NativePath(path));
        const bool readable = current.open(QIODevice::ReadOnly);
        if (!readable || current.readAll() != loadedBytes_) {
            result.outcome = SaveOutcome::ChangedOnDisk;
            result.message = QStringLiteral("合格タイムのデータは、この画面で読んだあとに、ほかのパソコンで変更されています。\n"
                                            "この画面の内容で上書きしますか？");
            return result;
        }
    }
    // Written beside the file first and read back from the disk by the loader's own reader; only
    // a file that loads as the grid shows takes the place of the old one.
    const QString native = NativePath(path);
    const QString written = native + QStringLiteral(".new");
    const auto cannotSave = [&](const QString& why) {
        QFile::remove(written);
        result.message = QStringLiteral("合格タイムのデータ\n%1\nを記録できませんでした（%2）。\n変更はこの画面に残っています。").arg(path, why);
        return result;
    };
    // Any failure from here on removes the ".new" file and leaves the grid's edits and marks
    // untouched.
    if (const Status saved = SaveWholeFile(written, bytes.value()); !saved.ok())
        return cannotSave(saved.error());
    const auto readBack = ReadWholeFile(written);
    if (!readBack.ok())
        return cannotSave(readBack.error());
    // A file that loads differently gets its own message instead of the cannot-save text.
    if (const Status same = CheckReadsBack(readBack.value()); !same.ok()) {
        QFile::remove(written);
        result.message = same.error() + QStringLiteral("\n何も記録していません。");
        return result;
    }
    if (const int err = RenameFile(written, native); err != 0)
        return cannotSave(SystemErrorText(err));
    // What is on disk now is what the grid shows; reading it back clears the marks.
    const int row = row_;
    const int column = column_;
    // loadedBytes_ becomes the bytes just written, so the next Save's comparison matches this
    // file. MoveTo then restores the column and resets the selection.
    LoadBytes(bytes.value());
    MoveTo(row, column);
    result.outcome = SaveOutcome::Saved;
    return result;
}
