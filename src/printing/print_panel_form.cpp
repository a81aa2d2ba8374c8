/*
 * Builds the teacher's print panel and wires it into the hub. The constructor lays out every
 * control once, sorting some into worksheet-only and report-only lists; Open switches their
 * visibility for the chosen mode and refills the level, month and pupil lists from AppState each
 * time. Create reads the current choices into a PrintAudience plus either a WorksheetOrder or a
 * month, builds the step list through print_jobs, and passes it to OutputPrint on the current
 * printer, reporting the outcome through the app shell. AttachPrintButtons enlarges the hub's
 * teacher panel, creates one shared panel and adds two buttons that open it in each mode.
 */
#include "printing/print_panel_form.h"

#include "hub/gui/report_printer_gui.h"
#include "hub/hub_widgets_gui.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "printing/print_jobs.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Every combo in the panel gets a fixed object name and the same 11-point gothic font through this
// helper.
QComboBox* MakeCombo(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setFont(GothicFont(11));
    return c;
}

QLabel* Caption(QWidget* parent, const QString& text, int left, int top)
{
    // Every caption uses the same 1800 by 420 box; only its position differs.
    QLabel* l = MakeLabel(parent, QString(), 11, Qt::AlignLeft | Qt::AlignVCenter);
    l->setText(text);
    Place(l, left, top, 1800, 420);
    return l;
}

} // namespace

PrintPanel::PrintPanel(AppState& app, QWidget* parent) : QFrame(parent), app_(app)
{
    setObjectName(u"PrintPanel"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Rgb(0xF0F0E0));
    setPalette(pal);
    // The panel owns a Qt printer by default; printer_ is a non-owning pointer that SetPrinter can
    // redirect and reset to it.
    ownPrinter_ = std::make_unique<QtReportPrinter>();
    printer_ = ownPrinter_.get();

    title_ = MakeLabel(this, u"PrintTitle"_s, 16, Qt::AlignLeft | Qt::AlignVCenter);
    Place(title_, 360, 180, 9000, 600);

    QLabel* levelCaption = Caption(this, u"レベル"_s, 360, 1020);
    level_ = MakeCombo(this, u"PrintLevel"_s);
    Place(level_, 2280, 1020, 2400, 420);
    QLabel* countCaption = Caption(this, u"問題の数"_s, 360, 1620);
    count_ = MakeCombo(this, u"PrintCount"_s);
    count_->addItems({u"10"_s, u"20"_s, u"30"_s});
    Place(count_, 2280, 1620, 2400, 420);
    worksheetOnly_ << levelCaption << level_ << countCaption << count_;

    // The month row sits at the level row's position; Open shows only one of the two, depending on
    // mode.
    QLabel* monthCaption = Caption(this, u"月"_s, 360, 1020);
    month_ = MakeCombo(this, u"PrintMonth"_s);
    Place(month_, 2280, 1020, 2400, 420);
    reportOnly_ << monthCaption << month_;

    Caption(this, u"だれの"_s, 360, 2280);
    forPupil_ = new QRadioButton(u"ひとり"_s, this);
    forPupil_->setObjectName(u"PrintForPupil"_s);
    forGroup_ = new QRadioButton(u"学年"_s, this);
    forGroup_->setObjectName(u"PrintForGroup"_s);
    forBlank_ = new QRadioButton(u"名前なし"_s, this);
    forBlank_->setObjectName(u"PrintForBlank"_s);
    // The three radio buttons stack 600 units apart from 2280, so the pupil and group combos line
    // up with the first two.
    int row = 2280;
    for (QRadioButton* r : {forPupil_, forGroup_, forBlank_}) {
        r->setFont(GothicFont(11));
        Place(r, 2280, row, 1800, 420);
        row += 600;
    }
    pupil_ = MakeCombo(this, u"PrintPupil"_s);
    Place(pupil_, 4200, 2280, 4200, 420);
    group_ = MakeCombo(this, u"PrintGroup"_s);
    group_->addItems(GradeFilters());
    Place(group_, 4200, 2880, 2400, 420);
    worksheetOnly_ << forBlank_;
    // Picking from a list also checks its radio button, so choosing a pupil or grade is enough on
    // its own.
    connect(pupil_, &QComboBox::activated, this, [this] { forPupil_->setChecked(true); });
    connect(group_, &QComboBox::activated, this, [this] { forGroup_->setChecked(true); });

    aim_ = new QCheckBox(u"まちがいに合わせる"_s, this);
    aim_->setObjectName(u"PrintAim"_s);
    aim_->setFont(GothicFont(11));
    aim_->setToolTip(u"最近30日でいちばん多いまちがいに合わせて問題を選びます"_s);
    Place(aim_, 2280, 4200, 4200, 420);
    worksheetOnly_ << aim_;

    create_ = MakeButton(this, u"PrintCreate"_s, u"作成"_s, 12);
    Place(create_, 2280, 5040, 2400, 600);
    connect(create_, &QPushButton::clicked, this, &PrintPanel::Create);
    back_ = MakeButton(this, u"PrintBack"_s, u"戻る"_s, 12);
    Place(back_, 5040, 5040, 2400, 600);
    // Back only hides the panel; its lists are rebuilt on the next Open.
    connect(back_, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

PrintPanel::~PrintPanel() = default;

void PrintPanel::SetPrinter(ReportPrinter* printer)
{
    // Passing nullptr restores the owned printer, so printer_ is never null.
    printer_ = printer ? printer : ownPrinter_.get();
}

void PrintPanel::Open(Mode mode)
{
    mode_ = mode;
    const bool sheet = mode == Mode::Worksheet;
    title_->setText(sheet ? u"プリント作成"_s : u"保護者レポート"_s);
    for (QWidget* w : worksheetOnly_)
        w->setVisible(sheet);
    for (QWidget* w : reportOnly_)
        w->setVisible(!sheet);

    level_->clear();
    // Same bounds as the level check in BuildWorksheetDocument, so every listed level passes it;
    // names that trim to empty get a numbered fallback.
    for (int i = 1; i <= std::max(app_.levelCount, 1) && i < kMaxLevels; ++i) {
        const QString name = app_.levelNames[static_cast<std::size_t>(i)].trimmed();
        level_->addItem(name.isEmpty() ? u"レベル%1"_s.arg(i) : name, i);
    }
    month_->clear();
    const QDate today = app_.clock ? app_.clock->Today() : QDate::currentDate();
    // The twelve most recent months, current first; each item's data is the first of its month,
    // which BuildReportDocument widens to the whole month.
    for (int k = 0; k < 12; ++k) {
        const QDate m = QDate(today.year(), today.month(), 1).addMonths(-k);
        month_->addItem(u"%1年%2月"_s.arg(m.year()).arg(m.month()), m);
    }
    pupil_->clear();
    // The whole-school group leaves out the teacher's line and out-of-range numbers; on failure
    // the list stays empty.
    const auto pupils = AudiencePupils(app_, PrintAudience{0, u"全学年"_s}, true);
    if (pupils.ok()) {
        for (int p : pupils.value())
            pupil_->addItem(u"%1：%2"_s.arg(p).arg(app_.roster.pupilNameByNumber[static_cast<std::size_t>(p)]), p);
    }
    // app_.pupilId is preselected when it is listed, otherwise the first entry.
    const int own = pupil_->findData(app_.pupilId);
    pupil_->setCurrentIndex(own >= 0 ? own : 0);
    // Defaults differ by mode: a worksheet starts nameless, a report starts with a grade group.
    if (sheet)
        forBlank_->setChecked(true);
    else
        forGroup_->setChecked(true);
    raise();
    show();
}

void PrintPanel::Create()
{
    PrintAudience audience;
    // In report mode the nameless option is hidden, so anything but a pupil becomes a group
    // audience even if that hidden option is still checked.
    if (forPupil_->isChecked())
        audience.pupil = pupil_->currentData().toInt();
    else if (forGroup_->isChecked() || mode_ == Mode::Report)
        audience.group = group_->currentText();
    // An empty success, replaced by whichever builder runs below.
    Result<std::vector<DrawStep>> steps = std::vector<DrawStep>{};
    QString what;
    QString stem;
    if (mode_ == Mode::Worksheet) {
        WorksheetOrder order;
        order.level = level_->currentData().toInt();
        order.count = count_->currentText().toInt();
        order.audience = audience;
        order.aim = aim_->isChecked();
        // Each Create draws a fresh seed, which ends up in the footer of every sheet.
        order.seed = SeedFromClock(app_.clock ? app_.clock->Now() : QDateTime::currentDateTime());
        steps = BuildWorksheetDocument(app_, order, A4Surface());
        what = u"プリント"_s;
        stem = u"プリント"_s;
    } else {
        const QDate month = month_->currentData().toDate();
        steps = BuildReportDocument(app_, month, audience, A4Surface());
        what = u"保護者レポート"_s;
        // The report's stem carries its year and month, so PDFs of different months are told
        // apart.
        stem = u"保護者レポート_"_s + month.toString(u"yyyy-MM"_s);
    }
    // Without a shell the method returns before output, so nothing is printed or saved.
    if (!app_.shell)
        return;
    if (!steps.ok()) {
        app_.shell->ShowMessage(u"注意"_s, steps.error(), MessageIcon::Warning);
        return;
    }
    const Result<QString> out = OutputPrint(app_, *printer_, steps.value(), stem, what);
    app_.shell->ShowMessage(out.ok() ? u"印刷"_s : u"注意"_s, out.ok() ? out.value() : out.error(),
                            out.ok() ? MessageIcon::Information : MessageIcon::Warning);
}

void AttachPrintButtons(QWidget* hub, AppState& app)
{
    // Both hub widgets are found by object name; if either is missing, no buttons are added.
    QWidget* teacher = hub->findChild<QWidget*>(u"Picture7"_s);
    QWidget* area = hub->findChild<QWidget*>(u"Picture3"_s);
    if (!teacher || !area)
        return;
    // The teacher panel grows downward for a row of two buttons; its "戻る" moves to the new foot.
    constexpr int kGrow = 1680;
    // The panel grows by kGrow layout units, and its back button moves down by the same amount so
    // it stays at the foot.
    teacher->resize(teacher->width(), teacher->height() + Tw(kGrow));
    if (QWidget* back = teacher->findChild<QWidget*>(u"Command12"_s))
        back->move(back->x(), back->y() + Tw(kGrow));
    // One panel, parented to the column area, is shared by both buttons.
    auto* panel = new PrintPanel(app, area);
    // Over the columns and down past the grown teacher panel's foot.
    Place(panel, 384, 1920, 14592, 6480);
    const struct {
        const char* name;
        QString caption;
        int top;
        PrintPanel::Mode mode;
    } buttons[] = {{"Command41", u"プリント作成"_s, 4260, PrintPanel::Mode::Worksheet},
                   {"Command42", u"保護者レポート"_s, 4980, PrintPanel::Mode::Report}};
    for (const auto& b : buttons) {
        QPushButton* button = MakeButton(teacher, QString::fromLatin1(b.name), b.caption, 11);
        Place(button, 240, b.top, 3600, 600);
        const PrintPanel::Mode mode = b.mode;
        // mode is captured by value, so each lambda keeps its own button's mode.
        QObject::connect(button, &QPushButton::clicked, panel, [panel, mode] { panel->Open(mode); });
    }
}
