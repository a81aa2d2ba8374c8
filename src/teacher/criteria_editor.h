#pragma once
#include "common/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct AppState;

// The criteria editor's grid and its rules, without a window: 13 columns (the level number, then
// the twelve values of "タイム回数データ.txt"), row 0 the headings and row n level n.
class CriteriaEditor {
public:
    static constexpr int kColumns = 13;
    // The three spare columns after 禁期間 have no heading and no meaning: kept as they are, not
    // shown, and the arrows stop before them.
    static constexpr int kLastShownColumn = 9;

    // "タイム回数データ.txt" of the program data folder.
    static QString FilePath(const AppState& app);
    // The help text of a column (empty for columns 0 and 10 to 12).
    static QString ColumnHelp(int column);
    static QString Heading(int column);

    // Reads the file into the grid, dropping every edit. A file that cannot be read leaves only
    // the heading row and makes Save impossible, so a header-only file never replaces it.
    Status Load(const QString& path);
    // The same from bytes already read.
    void LoadBytes(const QByteArray& bytes);
    // "元に戻す": loads the file again, dropping the edits but keeping the changed flag.
    Status Revert(const QString& path);
    bool Loaded() const { return loaded_; }

    int DataRows() const { return int(cells_.size()) - 1; }
    QString Cell(int row, int column) const;
    bool Marked(int row, int column) const;
    bool Changed() const { return changed_; }

    // The current cell (row ≥ 1, column 1..12) and the last row of the selection below it.
    int Row() const { return row_; }
    int Column() const { return column_; }
    int SelectionEnd() const { return selectionEnd_; }
    void MoveTo(int row, int column);

    // The floating box's text became `text`: it goes into the current cell, which is marked when
    // the text differs from what it held.
    void BoxTextChanged(const QString& text);
    enum class Key { Up, Down, ShiftDown, Left, Right };
    // A key in the box; `boxText` is its text. Returns true when the current cell moved.
    bool KeyDown(Key key, const QString& boxText);

    // The file's bytes for the grid as it stands: CP932, CR LF, the standard heading line, cells
    // holding a comma in quotes, each cell as the loader will read it (full-width digits as ASCII,
    // blanks around it dropped). A cell that cannot be written (a quote, a line break, a character
    // CP932 cannot hold) or that the loader would read as another value than it shows (see
    // CheckCriteriaCell) is refused with a message naming the level and the column.
    Result<QByteArray> FileBytes() const;
    // Parses `bytes` with the criteria loader and compares every row with the grid; the failure
    // names the first level and column that would load differently.
    Status CheckReadsBack(const QByteArray& bytes) const;

    enum class SaveOutcome { Saved, ChangedOnDisk, Failed };
    struct SaveResult {
        SaveOutcome outcome = SaveOutcome::Failed;
        QString message;
    };
    // Writes the grid whole to a file beside the criteria file, reads that back with the loader's
    // reader and puts it in place of the file only when it loads as the grid shows. Unless
    // `overwriteChangedFile` is set, a file that changed on disk since it was loaded (another PC
    // saved it) is left alone and the outcome says so. Only a committed write clears the marks and
    // reloads the grid from the file; on any failure the edits stay.
    SaveResult Save(const QString& path, bool overwriteChangedFile);

private:
    void SetCellText(int row, int column, const QString& text);
    static QString CellRefusal(int row, int column, const QString& why);

    std::vector<QStringList> cells_;      // row 0 the headings
    std::vector<std::vector<bool>> marks_;
    QByteArray loadedBytes_;
    bool loaded_ = false;
    bool changed_ = false;
    int row_ = 1;
    int column_ = 1;
    int selectionEnd_ = 1;
};
