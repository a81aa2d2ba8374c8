#pragma once
#include "startup/gui/navigator.h"

#include <QWidget>

class QLabel;
struct AppState;

// The waiting form, shown while another form loads or a result is being recorded.
class BASEFRM final : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    BASEFRM(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    // Lets pending events run, then centres Picture1 on the screen.
    void FormActivate() override;

    QWidget* Picture1 = nullptr;
    QLabel* Label19 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
