#pragma once
#include "startup/gui/navigator.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
struct AppState;

// The version box: title, version and publisher lines, closed with "O.K.".
class frmver final : public QDialog, public ActivatableForm {
    Q_OBJECT
public:
    frmver(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    void FormActivate() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* Command1 = nullptr;

private:
    AppState& app_;
};
