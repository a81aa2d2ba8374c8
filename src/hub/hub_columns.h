#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct AppState;

// Everything the student hub shows and decides, kept apart from its widgets so that each text,
// colour and rule can be checked without a window.

// Colours of the hub (0xRRGGBB).
constexpr std::uint32_t kHubGrey = 0x808080;
constexpr std::uint32_t kHubLightGrey = 0xE0E0E0;
constexpr std::uint32_t kHubGreen = 0x00FF00;
constexpr std::uint32_t kHubBlue = 0x0000FF;

// The widest layout the columns may take (four columns or fewer share it) and the width of one
// column once the scroll bar is needed.
constexpr int kHubAreaWidth = 14592;
constexpr int kHubScrollColumnWidth = 3456;
constexpr int kHubVisibleColumns = 4;
constexpr int kHubMaxColumns = 100;

// A count as marks: one "◎" per ten, then one "○" per one; a fractional count is truncated first.
QString CountMarks(double count);

// Leading and trailing blanks removed the way the roster names are compared (ASCII spaces only).
QString TrimBlanks(const QString& text);

// The point multiplier in its shortest decimal form ("1.5", "1", "0.1").
QString MultiplierText(float multiplier);

struct HubColumnLayout {
    int columnWidth = 0;        // twips
    bool scrollVisible = false;
    int scrollMax = 1;          // HScroll1 runs from 1 to scrollMax
    int numberWidth = 0;        // Label1: a fifth of the column
    int nameWidth = 0;          // Label3: the rest
    int halfWidth = 0;          // mark and count cells
};
HubColumnLayout ComputeHubColumnLayout(int levelCount);

// Texts of one level column. The dynamic part (marks, counts, recent and target lines) is refreshed
// on every activation; the fixed part is set once when the column is built.
struct LevelColumnTexts {
    QString label1;             // level number
    QString label3;             // level name (also the tooltip)
    QString label9;             // count line headings until a table relabels them
    QString label10;
    QString command4;           // start button with its Alt accelerator
    bool command30Visible = false;

    QString label2;             // today's marks
    std::uint32_t label2Colour = kHubGrey;
    QString label19;            // pass-window marks
    std::uint32_t label19Colour = kHubGrey;
    QString label8;             // recent window line
    QString label7;             // target line
    QString label14;            // today's runs and points
    QString label15;            // all-time runs and points
};
LevelColumnTexts BuildLevelColumnTexts(const AppState& app, int level);

// Header texts.
int TodayTotalRuns(const AppState& app);
QString TodayTotalText(const AppState& app);          // Label18
int MinutesSinceLogin(const AppState& app);
QString MinutesSinceLoginText(const AppState& app);   // Label17
QString PupilLineText(const AppState& app);           // Label12
QString PupilNumberLineText(const AppState& app);     // Label13
int ProgramTitlePointSize(const QString& title);      // Label11

// Teacher rules: the data button only for the roster name "先生" itself, the print button for any
// name that contains it.
bool ShowsTeacherDataButton(const QString& pupilName);   // Command8
bool ShowsPrintButton(const QString& pupilName);         // Command24(1)

// The over-practice pass. For each level the overlay Text1(i) is shown, hidden or left as it was.
enum class OverlayChange : std::int8_t { Keep, Hide, Show };
struct OverPracticeResult {
    bool finalCleared = false;
    std::vector<OverlayChange> overlay;   // index 1..levelCount
    std::vector<bool> enableStart;        // index 1..levelCount: Command4(i) is enabled by the pass
};
// Writes app.finalCleared as well.
OverPracticeResult ApplyOverPracticeRule(AppState& app);
inline const QString& OverPracticeText()
{
    static const QString text = QStringLiteral("やりすぎ禁止");
    return text;
}

// Keys of the hub.
struct HubKeyAction {
    enum class Kind { None, StartLevel, Back };
    Kind kind = Kind::None;
    int level = 0;
};
// `typed` is the character as typed; letters are matched in lower case only.
HubKeyAction InterpretHubKey(const QString& typed, bool keysArmed, int levelCount, bool backEnabled);

// One line of the level overview List6.
QString LevelOverviewLine(const AppState& app, int level);
QStringList LevelOverviewLines(const AppState& app);

// Column placement for the scroll bar.
int NormaliseFirstVisibleColumn(int firstVisibleColumn, int scrollMax);   // on activation
int ScrolledFirstVisibleColumn(int scrollValue, int levelCount);          // HScroll1_Change
// Left edge of column `level`: `left` + (level - first) * width, parked at `parkX` when negative.
int ColumnLeft(int level, int firstVisibleColumn, int left, int width, int parkX);

// The date ranges of Combo2 and the grade groups of Combo1, in list order.
QStringList HubGradeGroups();
QStringList HubDateRanges();
constexpr int kHubDefaultDateRange = 3;   // "　　１ヶ月間の全成績"

// Captions of the ranking option buttons for a display mode (1 time, 2 points) and the ones the hub
// sets on every activation.
struct OptionCaptions {
    QString option1_1;
    QString option1_2;
    QString option1_3;   // empty: unchanged
};
OptionCaptions OptionCaptionsForMode(int rankingMode);
OptionCaptions ActivationOptionCaptions();

// What the core part of one refresh produces: the statistics recomputed from the score file, then
// every text of the header and the columns and the over-practice overlays.
struct HubRefreshTexts {
    QString label17;
    QString label18;
    QString label12;
    QString label13;
    QString label11;
    int label11PointSize = 24;
    bool command8Visible = false;
    bool command24Visible = false;
    std::vector<LevelColumnTexts> columns;   // index 1..levelCount
    OverPracticeResult overPractice;
};
HubRefreshTexts BuildHubRefreshTexts(AppState& app);
