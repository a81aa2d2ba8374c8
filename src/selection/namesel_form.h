#pragma once
#include "common/result.h"
#include "startup/gui/navigator.h"

#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class PageViewer;
struct AppState;

// The name selection screen: the pupils of the roster with their running counts, a grade filter,
// and the way on to the pupil's own page or back to the installation's program menu.
class namesel : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    explicit namesel(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    ~namesel() override;

    void FormActivate() override;
    // False when another copy of the program already runs; the form then did nothing else.
    bool Loaded() const { return loaded_; }
    int DisplayMode() const { return displayMode_; }

    void 名簿表示();
    void Option1_Click(int index);
    void Combo1_Click();
    void List1_Click();
    void List1_DblClick();
    void Command14_Click();
    void Command7_Click();
    void Label4_Click();
    // Keys typed anywhere on the screen; returns true when the key was used.
    bool Form_KeyPress(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void Form_Load();

    AppState& app_;
    Navigator& navigator_;
    bool loaded_ = false;
    int displayMode_ = 1;
    QString lastRosterError_;

    QWidget* Picture12 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QComboBox* Combo1 = nullptr;
    std::vector<QRadioButton*> Option1;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command7 = nullptr;
    QLabel* DataReachLine = nullptr;   // the shared folder is away
    PageViewer* WebBrowser2 = nullptr;
    QWidget* Picture5 = nullptr;
    QLabel* Label19 = nullptr;
    std::vector<int> pupilNumbers_;
};
