/*
 * Builds the fixed-size modal version box with every child placed in twips. The title and version
 * labels stay empty until FormActivate fills them from app.programTitle and VersionText(). The two
 * lower labels carry fixed text, and "O.K." accepts the dialog.
 */
#include "startup/frmver_form.h"

#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"
#include "startup/version.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

frmver::frmver(AppState& app, Navigator&, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(QStringLiteral("frmver"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setModal(true);
    // 5400 by 3300 twips is 360 by 220 pixels.
    setFixedSize(Tw(5400), Tw(3300));

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setLineWidth(2);
    Shape1->setGeometry(Tw(180), Tw(180), Tw(5040), Tw(2220));

    // Every label is centred text on the same 4800-twip (320-pixel) width from a 300-twip
    // (20-pixel) left edge; only the font, top and height vary.
    auto label = [this](const char* name, const QFont& font, int top, int height) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(Tw(300), Tw(top), Tw(4800), Tw(height));
        return l;
    };
    Label1 = label("Label1", MinchoFont(18), 330, 600);
    Label2 = label("Label2", GothicFont(11), 960, 360);
    Label4 = label("Label4", GothicFont(10), 1500, 330);
    Label5 = label("Label5", GothicFont(10), 1860, 330);
    Label4->setText(QStringLiteral("小数のかけ算 筆算ドリル"));
    Label5->setText(QStringLiteral("塾・学校向け教材ソフト 開発チーム"));

    Command1 = new QPushButton(QStringLiteral("O.K."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Tw(2040), Tw(2580), Tw(1320), Tw(480));
    // Default button, so Enter accepts the box.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void frmver::FormActivate()
{
    LetEventsRun();
    LetEventsRun();
    // Texts are set on each activation, so they follow the current AppState title.
    Label1->setText(app_.programTitle);
    Label2->setText(VersionText());
}
