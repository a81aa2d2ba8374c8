#pragma once
#include <QDialog>

class PageViewer;
class QPushButton;
struct AppState;

// The explanation viewer, shown modally from the pupil's page for app.selectedExplanationUrl.
// "解説終わり", Esc and closing the window all end it. It shows pages only and hands nothing to
// another program.
class frmBrowser : public QDialog {
    Q_OBJECT
public:
    explicit frmBrowser(AppState& app, QWidget* parent = nullptr);

    void Command1_Click();
    QString StartingAddress;

private:
    void Form_Load();

    AppState& app_;
    PageViewer* brwWebBrowser = nullptr;
    QPushButton* Command1 = nullptr;
};
