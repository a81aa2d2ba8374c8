#pragma once
#include <QObject>
#include <functional>

class Navigator;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
struct AppState;

// Two panels of the student hub that lie over its columns when asked for. Each builds its own
// controls on the page's area and owns what they do; neither knows the page.

// The teacher panel: "データ処理" opens it with the fifth item of the common data file and, when the
// data folder cannot be written, a warning; from it the teacher opens the records manager or the
// criteria editor, or writes a blank "ステップ原.dat".
class HubTeacherPanel : public QObject {
    Q_OBJECT
public:
    HubTeacherPanel(AppState& app, Navigator& navigator, QWidget* area);

    // "データ処理" is on the page only for the roster name "先生" itself.
    void SetButtonVisible(bool visible);
    // While it is open no level starts.
    bool IsOpen() const;

    void Command8_Click();
    void Command10_Click(int index);
    void Command12_Click();
    void Command15_Click();

private:
    AppState& app_;
    Navigator& navigator_;
    QWidget* area_;
    QPushButton* Command8 = nullptr;
    QFrame* Picture7 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* DataFolderWarning = nullptr;
};

// The level overview: "一覧" lists every level with today's and the recent marks; a double click on
// a line starts that level through `startLevel`.
class HubLevelOverview : public QObject {
    Q_OBJECT
public:
    HubLevelOverview(AppState& app, QWidget* area, std::function<void(int)> startLevel);

    void Raise();
    void Command32_Click();
    void Command33_Click();
    void List6_DblClick();

private:
    AppState& app_;
    std::function<void(int)> startLevel_;
    QFrame* Picture4 = nullptr;
    QListWidget* List6 = nullptr;
};
