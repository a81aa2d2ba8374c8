/*
 * Builds the drill form's widgets in code and mirrors a DrillRun onto them. The constructor builds
 * the problem area, the status strip, the mistake marks and the overlay, sets up two timers, puts
 * its own event and navigation hooks into the DrillHooks it is given, and creates the run.
 * FormActivate starts the run on its first call. Each key, timer tick and button click calls into
 * the run and then Paint, which copies the whole DrillView onto the controls and starts or stops
 * sTimer1. Key presses aimed at child controls are caught by eventFilter and go through HandleKey
 * as well.
 */
#include "drill/main_frm_form.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A small filled circle: the red decimal dots.
class Dot final : public QWidget {
public:
    Dot(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        // Mouse clicks pass through the dot to what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        // Inset by one pixel so that the antialiased edge stays inside the widget.
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }

private:
    QColor colour_;
};

// An outline drawn around a row or a dot; it lets everything under it show through.
class Outline final : public QWidget {
public:
    Outline(QColor colour, bool round, QWidget* parent) : QWidget(parent), colour_(colour), round_(round)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour_, 3));
        p.setBrush(Qt::NoBrush);
        // Inset by 2 so that the 3-wide pen is not clipped at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (round_)
            p.drawEllipse(r);
        else
            p.drawRoundedRect(r, 8, 8);
    }

private:
    QColor colour_;
    bool round_;
};

// Dot diameter in pixels; the mistake ring around a dot is three times this size.
constexpr int kDotSize = 16;
constexpr std::uint32_t kMarkBlue = 0x0000FF;
constexpr std::uint32_t kPanelYellow = 0xFFFFC0;

// Object names in indexed form, for example Label1(2).
QString Indexed(const QString& name, int i)
{
    return name + u"("_s + QString::number(i) + u")"_s;
}

void Fill(QWidget* w, std::uint32_t rgb)
{
    // Without auto-fill, a child widget does not paint its Window colour.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Rgb(rgb));
    w->setPalette(pal);
}

QWidget* Box(QWidget* parent, const QString& name, std::uint32_t rgb)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    Fill(w, rgb);
    return w;
}

// Margins and indent are zeroed so that the text lines up with the geometry it is given.
QLabel* Text(QWidget* parent, const QString& name, const QString& caption, const QFont& font,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(align);
    l->setContentsMargins(0, 0, 0, 0);
    l->setIndent(0);
    l->setMargin(0);
    return l;
}

void SetColour(QLabel* l, std::uint32_t rgb)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Rgb(rgb));
    l->setPalette(pal);
}

} // namespace

MainFrm::MainFrm(AppState& app, Navigator& navigator, DrillHooks routines, QWidget* parent)
    : QWidget(parent), app_(app), navigator_(navigator)
{
    setObjectName(u"MainFrm"_s);
    setWindowTitle(u"Vantrel"_s);
    Fill(this, 0x00C0C0);
    // The form takes every key itself; no button may take the focus (or the space bar) from it.
    setFocusPolicy(Qt::StrongFocus);
    resize(kScreenWidth, kScreenHeight);

    // Seeds only when both are present, using the whole seconds since midnight.
    if (app_.random && app_.clock)
        app_.random->Seed(static_cast<std::uint64_t>(app_.clock->SecondsSinceMidnight()));

    Picture2 = Box(this, u"Picture2"_s, kPanelYellow);
    Picture2->setGeometry(0, 0, Tw(15360), Tw(11520));
    BuildProblemArea();
    BuildStatusStrip();
    BuildMistakeMarks();
    BuildOverlay();
    // Runs after every Build step: each child created so far loses focus and sends its events to
    // eventFilter; a control added later would not.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->setFocusPolicy(Qt::NoFocus);
        w->installEventFilter(this);
    }

    sTimer1 = new QTimer(this);
    sTimer1->setObjectName(u"sTimer1"_s);
    sTimer1->setInterval(1000);
    // Each second: Tick, then Paint copies the view, which may stop this timer.
    connect(sTimer1, &QTimer::timeout, this, [this] { run_->Tick(); Paint(); });
    sTimer2 = new QTimer(this);
    sTimer2->setObjectName(u"sTimer2"_s);
    sTimer2->setInterval(10000);
    connect(sTimer2, &QTimer::timeout, this, [this] { run_->MinutesTick(); Paint(); });

    // The routines given keep the hooks the form does not set; the event, pause and navigation
    // hooks are replaced here.
    DrillHooks hooks = std::move(routines);
    hooks.letEventsRun = [this] { LetEventsRunHere(); };
    hooks.pauseStep = [this] { PauseStep(); };
    // The hub is unloaded only when it is loaded; the waiting form is unloaded either way.
    hooks.unloadHubAndWaiting = [this] {
        if (navigator_.IsHubLoaded())
            navigator_.UnloadHub();
        navigator_.UnloadWaiting();
    };
    hooks.showWaiting = [this] { navigator_.ShowWaiting(); };
    // The drill is unloaded before the results form is shown, whereas after a give-up the hub is
    // shown first.
    hooks.showResults = [this] {
        navigator_.UnloadDrill();
        navigator_.ShowResults();
    };
    hooks.showHubAfterGiveUp = [this] {
        navigator_.ShowHub();
        navigator_.UnloadDrill();
    };
    // Built after the timers; their lambdas use run_, but sTimer1 starts only from Paint and
    // sTimer2 starts below.
    run_ = std::make_unique<DrillRun>(app_, std::move(hooks));

    connect(Commandkakunin, &QPushButton::clicked, this, [this] { run_->CommandkakuninClick(); Paint(); });
    connect(Command2, &QPushButton::clicked, this, [this] { run_->GiveUpClick(); Paint(); });

    // sTimer2 runs from construction on, while sTimer1 follows tickEnabled in Paint.
    sTimer2->start();
    Paint();
}

MainFrm::~MainFrm() = default;

void MainFrm::BuildProblemArea()
{
    const QFont digitFont = MinchoFont(72);
    const QFontMetrics fm(digitFont);
    // One digit column; the dots and the shifted tens partial product are placed by it.
    const int col = fm.horizontalAdvance(u'0') > 0 ? fm.horizontalAdvance(u'0') : Tw(720);
    const int rowH = fm.height();
    // Rows step by 92% of the line height; for example, a height of 100 gives a rowStep of 92.
    const int rowStep = qRound(rowH * 0.92);
    const int right = 700;          // right edge of the digit columns on the panel
    const int width = 8 * col;      // room for the longest product with one column to spare
    const int top = Tw(1500);

    Label1.resize(5);
    for (int i = 0; i < 4; ++i)
        Label1[i] = Text(Picture2, Indexed(u"Label1"_s, i), u"555"_s, digitFont, Qt::AlignRight | Qt::AlignVCenter);
    Label1[0]->setGeometry(right - width, top, width, rowH);
    Label1[1]->setGeometry(right - width, top + rowStep, width, rowH);
    Label1[4] = Text(Picture2, Indexed(u"Label1"_s, 4), u"×"_s, GothicFont(72), Qt::AlignCenter);
    const int crossWidth = QFontMetrics(GothicFont(72)).horizontalAdvance(u"×"_s) + 8;
    // The × sits just left of the fifth column from the right edge.
    Label1[4]->setGeometry(right - 5 * col - crossWidth, top + rowStep, crossWidth, rowH);

    // Both rules start seven columns left of the digits' right edge and reach 8 px past it.
    const int lineLeft = right - 7 * col;
    Shape1 = Box(Picture2, u"Shape1"_s, 0x000000);
    Shape1->setGeometry(lineLeft, top + 2 * rowStep + 4, right - lineLeft + 8, 5);
    const int partialTop = top + 2 * rowStep + 10;
    Label1[2]->setGeometry(right - width, partialTop, width, rowH);
    // The tens partial product is shifted one column left, as in written long multiplication.
    Label1[3]->setGeometry(right - col - width, partialTop + rowStep, width, rowH);
    Shape2 = Box(Picture2, u"Shape2"_s, 0x000000);
    Shape2->setGeometry(lineLeft, partialTop + 2 * rowStep + 4, right - lineLeft + 8, 5);

    // Hint panels fill the rest of a 1024-wide screen: 1024 - 700 - 20 = 304.
    const int hintWidth = 1024 - right - 20;
    const QFont hintFont = GothicFont(18);
    Label5.resize(3);
    Picture3 = Box(Picture2, u"Picture3"_s, kPanelYellow);
    Picture3->setGeometry(right + 12, top + rowH / 4, hintWidth, rowH / 2);
    Picture4 = Box(Picture2, u"Picture4"_s, kPanelYellow);
    Picture4->setGeometry(right + 12, top + rowStep + rowH / 4, hintWidth, rowH / 2);
    Label5[0] = Text(Picture3, Indexed(u"Label5"_s, 0), u"2こ"_s, hintFont);
    Label5[0]->setGeometry(0, 0, hintWidth, rowH / 2);
    Label5[1] = Text(Picture4, Indexed(u"Label5"_s, 1), u"2こ"_s, hintFont);
    Label5[1]->setGeometry(0, 0, hintWidth, rowH / 2);

    // The solution panel reaches past the digit columns to hold the product's hint.
    const int solutionTop = partialTop + 2 * rowStep + 12;
    // Starts 8 px before the digit labels, so Label2 below lands at x = right - solutionLeft -
    // width = 8 inside Picture1.
    const int solutionLeft = right - width - 8;
    Picture1 = Box(Picture2, u"Picture1"_s, 0xFF8080);
    Picture1->setGeometry(solutionLeft, solutionTop, 1024 - 10 - solutionLeft, rowH + 4);
    Label2 = Text(Picture1, u"Label2"_s, u"555555"_s, digitFont, Qt::AlignRight | Qt::AlignVCenter);
    Label2->setGeometry(right - solutionLeft - width, 2, width, rowH);
    Label5[2] = Text(Picture1, Indexed(u"Label5"_s, 2), u"2こ"_s, hintFont);
    Label5[2]->setGeometry(right - solutionLeft + 12, 2, hintWidth, rowH);

    // Decimal dots sit on the baseline, between the k-th and (k+1)-th digit from the right.
    const auto makeDots = [&](std::vector<QWidget*>& dots, const QString& name, int count, QWidget* parent,
                              int rightEdge, int labelTop) {
        // Index k is the number of decimal places; index 0 sits at the right edge, and Paint never
        // shows it.
        dots.resize(count + 1);
        for (int k = 0; k <= count; ++k) {
            auto* d = new Dot(Rgb(0xFF0000), parent);
            d->setObjectName(Indexed(name, k));
            // k columns in from the right edge; for example, k = 2 puts the dot two digit widths
            // to the left.
            const int cx = rightEdge - k * col;
            // A third of a dot above the baseline.
            const int cy = labelTop + fm.ascent() - kDotSize / 3;
            d->setGeometry(cx - kDotSize / 2, cy - kDotSize / 2, kDotSize, kDotSize);
            d->hide();
            d->raise();
            dots[k] = d;
        }
    };
    makeDots(Shape3, u"Shape3"_s, 3, Picture2, right, top);
    makeDots(Shape4, u"Shape4"_s, 3, Picture2, right, top + rowStep);
    // Product dots use Picture1 coordinates, where right - solutionLeft = width + 8 is the right
    // edge of Label2.
    makeDots(Shape5, u"Shape5"_s, 6, Picture1, right - solutionLeft, 2);

    Label4 = Text(Picture2, u"Label4"_s, u"紙に筆算して求めなさい"_s, GothicFont(18));
    Label4->setWordWrap(true);
    Label4->setGeometry(16, top + 10, right - width - 30, 2 * rowStep);

    Label3 = Text(Picture2, u"Label3"_s, u"＋を２回押しなさい"_s, GothicFont(22));
    SetColour(Label3, 0xC00000);
    Label3->setWordWrap(true);
    Label3->setGeometry(16, solutionTop, right - width - 30, rowH);
    Label3->hide();

    const QFont inputFont = GothicFont(80.25);
    const QFontMetrics fmIn(inputFont);
    // Wide enough for twelve digits, the most that KeyPress lets the pupil type.
    const int inputWidth = fmIn.horizontalAdvance(u"000000000000"_s) + 24;
    inputLabel = Text(Picture2, u"inputLabel"_s, u"123"_s, inputFont, Qt::AlignRight | Qt::AlignVCenter);
    Fill(inputLabel, 0xC0FFC0);
    const int inputHeight = fmIn.height();
    // In the bottom-right corner of a 1024 x 768 area, 16 px from the right and 8 px from the
    // bottom.
    inputLabel->setGeometry(1024 - 16 - inputWidth, 768 - 8 - inputHeight, inputWidth, inputHeight);

    // Hidden; the run reaches CommandkakuninClick through two '+' presses as well as through this
    // button's click connection.
    Commandkakunin = new QPushButton(u"確認"_s, Picture2);
    Commandkakunin->setObjectName(u"Commandkakunin"_s);
    Commandkakunin->hide();

    // Raised again above the labels created after the dots.
    for (QWidget* d : Shape3)
        d->raise();
    for (QWidget* d : Shape4)
        d->raise();
}

// Reads Label5[2] and Picture1, so it has to run after BuildProblemArea.
void MainFrm::BuildMistakeMarks()
{
    // The line sits under the product's hint, in the free part of the solution panel.
    const QRect hint = Label5[2]->geometry();
    lblMistake = Text(Picture1, u"lblMistake"_s, QString(), GothicFont(13));
    SetColour(lblMistake, 0x000080);
    lblMistake->setWordWrap(true);
    // Starts 14 px below the middle of the hint label and fills the panel down to its bottom.
    const int top = hint.top() + hint.height() / 2 + 14;
    lblMistake->setGeometry(hint.left(), top, Picture1->width() - hint.left() - 4, Picture1->height() - top);
    lblMistake->hide();

    // Each outline shares the parent of what it marks (rows on Picture2, product dots on
    // Picture1), so geometries copy across unchanged.
    shpMistakeRow = new Outline(Rgb(kMarkBlue), false, Picture2);
    shpMistakeRow->setObjectName(u"shpMistakeRow"_s);
    shpMistakeRow->hide();
    shpMistakePoint = new Outline(Rgb(kMarkBlue), true, Picture1);
    shpMistakePoint->setObjectName(u"shpMistakePoint"_s);
    shpMistakePoint->hide();
}

void MainFrm::PaintMistakeMarks()
{
    const DrillView& v = run_->View();
    lblMistake->setText(v.mistakeText);
    lblMistake->setVisible(v.mistakeVisible);

    // Ones marks Label1[2], Tens marks Label1[3], and anything else marks no row.
    QLabel* row = v.markedRow == MistakeRow::Ones ? Label1[2] : v.markedRow == MistakeRow::Tens ? Label1[3] : nullptr;
    if (row) {
        // Around the digits of the row only: the label itself is wider than its text.
        const int textWidth = QFontMetrics(row->font()).horizontalAdvance(row->text());
        const QRect g = row->geometry();
        // The text is right-aligned, so it starts at g.right() + 1 - textWidth, with 8 px of room
        // on each side; for example, a right edge of 699 and text 120 wide give x 572 and width
        // 136.
        shpMistakeRow->setGeometry(g.right() + 1 - textWidth - 8, g.top(), textWidth + 16, g.height());
        shpMistakeRow->raise();
    }
    shpMistakeRow->setVisible(row != nullptr);

    QWidget* dot = nullptr;
    // NextProblem shows at most one product dot in 1..6, so the loop finds that one; a
    // whole-number product leaves no ring.
    for (int k = 1; k <= 6 && v.pointMarked; ++k) {
        if (v.shape5Visible[k])
            dot = Shape5[k];
    }
    if (dot) {
        // A 48-px ring centred on the dot.
        const int ring = 3 * kDotSize;
        const QRect d = dot->geometry();
        shpMistakePoint->setGeometry(d.x() + d.width() / 2 - ring / 2, d.y() + d.height() / 2 - ring / 2, ring, ring);
        shpMistakePoint->raise();
    }
    shpMistakePoint->setVisible(dot != nullptr);
}

void MainFrm::BuildStatusStrip()
{
    sPicture1 = Box(Picture2, u"sPicture1"_s, 0xFFFFFF);
    sPicture1->setGeometry(0, 0, Tw(15360), Tw(1440));
    const QFont small = GothicFont(12);
    const QFont value = GothicFont(14);
    // Every strip label is 26 px high, and y picks one of three rows.
    const auto label = [&](const QString& name, const QString& caption, int x, int y, int w, const QFont& f,
                           Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        QLabel* l = Text(sPicture1, name, caption, f, a);
        l->setGeometry(x, y, w, 26);
        return l;
    };
    const int row1 = 4;
    const int row2 = 36;
    const int row3 = 66;
    sLabel2 = label(u"sLabel2"_s, QString(), 8, row1, 220, GothicFont(16.8));
    sLabel14 = label(u"sLabel14"_s, QString(), 236, row1, 170, small);
    sLabel7 = label(u"sLabel7"_s, QString(), 410, row1, 220, value);
    sLabel8 = label(u"sLabel8"_s, QString(), 640, row1, 140, value);
    // Built, but kept hidden.
    sLabel3 = label(u"sLabel3"_s, u"レベル"_s, 600, row1, 40, small);
    sLabel3->hide();

    sLabel4 = label(u"sLabel4"_s, u"残り"_s, 8, row2, 40, small);
    sLabel9 = label(u"sLabel9"_s, QString(), 48, row2, 30, value, Qt::AlignRight | Qt::AlignVCenter);
    sLabel6 = label(u"sLabel6"_s, u"問"_s, 82, row2, 24, small);
    sLabel5 = label(u"sLabel5"_s, u"タイム"_s, 120, row2, 56, small);
    sLabel10 = label(u"sLabel10"_s, QString(), 176, row2, 56, value, Qt::AlignRight | Qt::AlignVCenter);
    sLabel16.resize(6);
    sLabel16[0] = label(Indexed(u"sLabel16"_s, 0), u"起動後"_s, 250, row2, 56, small);
    sLabel13 = label(u"sLabel13"_s, QString(), 306, row2, 40, value, Qt::AlignRight | Qt::AlignVCenter);
    sLabel16[1] = label(Indexed(u"sLabel16"_s, 1), u"分"_s, 350, row2, 24, small);
    sLabel16[2] = label(Indexed(u"sLabel16"_s, 2), u"本日"_s, 390, row2, 40, small);
    sLabel12 = label(u"sLabel12"_s, QString(), 430, row2, 36, value, Qt::AlignRight | Qt::AlignVCenter);
    sLabel16[3] = label(Indexed(u"sLabel16"_s, 3), u"回目"_s, 470, row2, 40, small);
    sLabel16[4] = label(Indexed(u"sLabel16"_s, 4), u"このレベル"_s, 520, row2, 84, small);
    sLabel11 = label(u"sLabel11"_s, QString(), 604, row2, 36, value, Qt::AlignRight | Qt::AlignVCenter);
    sLabel16[5] = label(Indexed(u"sLabel16"_s, 5), u"回目"_s, 644, row2, 40, small);

    // The time bar: the track stands for the whole time limit; the marks and the elapsed bar grow
    // from its left end.
    sShape5 = Box(sPicture1, u"sShape5"_s, 0xE0E0E0);
    sShape5->setGeometry(8, row3 + 4, 330, 18);
    sShape4 = Box(sPicture1, u"sShape4"_s, 0xFFC0C0);
    sShape3 = Box(sPicture1, u"sShape3"_s, 0xC0FFC0);
    sShape2 = Box(sPicture1, u"sShape2"_s, 0x0000FF);
    // The marks and the elapsed bar start at zero width at the track's left end. sShape4 and
    // sShape3 share the top half, with sShape3 drawn over sShape4, and the elapsed bar alone fills
    // the bottom half.
    for (QWidget* s : {sShape4, sShape3, sShape2})
        s->setGeometry(sShape5->x(), sShape5->y(), 0, 9);
    sShape2->setGeometry(sShape5->x(), sShape5->y() + 9, 0, 9);

    sLabel17.resize(3);
    // Indexes 0..9 stay null; only 10..39 are built and painted.
    sPicture3.assign(40, nullptr);
    // Three runs of ten cells follow their captions, 14 px apart; for example, the Pass cells
    // start at 770 + 44 + 2 = 816.
    const struct { int label; QString caption; int first; std::uint32_t colour; int x; int w; } groups[] = {
        {1, u"Best"_s, 10, 0x008000, 350, 44},
        {0, u"YourBest"_s, 20, 0xC0C000, 540, 80},
        {2, u"Pass"_s, 30, 0xC00000, 770, 44},
    };
    for (const auto& g : groups) {
        sLabel17[g.label] = label(Indexed(u"sLabel17"_s, g.label), g.caption, g.x, row3, g.w, small);
        for (int i = 0; i < 10; ++i) {
            QWidget* cell = Box(sPicture1, Indexed(u"sPicture3"_s, g.first + i), g.colour);
            cell->setGeometry(g.x + g.w + 2 + i * 14, row3 + 5, 12, 16);
            sPicture3[g.first + i] = cell;
        }
    }

    Command2 = new QPushButton(u"ギブアップ"_s, sPicture1);
    Command2->setObjectName(u"Command2"_s);
    Command2->setFont(GothicFont(14));
    // Placed so it ends 8 px before the 1024 edge.
    Command2->setGeometry(1024 - 8 - 200, 8, 200, 44);
}

void MainFrm::BuildOverlay()
{
    sPicture2 = Box(Picture2, u"sPicture2"_s, kPanelYellow);
    // Covers the whole panel and is raised over the controls built before it.
    sPicture2->setGeometry(0, 0, Picture2->width(), Picture2->height());
    lblsss1 = Text(sPicture2, u"lblsss1"_s, u"成績記録中"_s, GothicFont(36), Qt::AlignCenter);
    lblsss1->setGeometry(0, sPicture2->height() / 2 - 60, sPicture2->width(), 60);
    lblsss2 = Text(sPicture2, u"lblsss2"_s, u"時間切れ"_s, GothicFont(36), Qt::AlignCenter);
    SetColour(lblsss2, 0xFF0000);
    lblsss2->setGeometry(0, sPicture2->height() / 2 + 10, sPicture2->width(), 60);
    sPicture2->hide();
    sPicture2->raise();
}

void MainFrm::FormActivate()
{
    // Centred and focused on every activation; the run starts only on the first one.
    CentreInParent(Picture2);
    setFocus(Qt::ActiveWindowFocusReason);
    if (activated_)
        return;
    activated_ = true;
    // The track width times 15, in the twips that DrillView keeps widths in.
    run_->Activate(sShape5->width() * 15.0);
    Paint();
}

void MainFrm::Paint()
{
    // Copies the whole view each time, so calling it twice in a row changes nothing.
    const DrillView& v = run_->View();
    for (int i = 0; i < 4; ++i)
        Label1[i]->setText(v.label1Text[i]);
    Label1[2]->setVisible(v.partialProductsVisible);
    Label1[3]->setVisible(v.partialProductsVisible);
    Shape2->setVisible(v.shape2Visible);
    Label2->setText(v.label2Text);
    Label2->setVisible(v.label2Visible);
    Picture1->setVisible(v.picture1Visible);
    Picture3->setVisible(v.picture3Visible);
    Picture4->setVisible(v.picture4Visible);
    for (int i = 0; i < 3; ++i) {
        Label5[i]->setText(v.label5Text[i]);
        Label5[i]->setVisible(v.label5Visible[i]);
    }
    for (int k = 1; k <= 3; ++k) {
        Shape3[k]->setVisible(v.shape3Visible[k]);
        Shape4[k]->setVisible(v.shape4Visible[k]);
    }
    for (int k = 1; k <= 6; ++k)
        Shape5[k]->setVisible(v.shape5Visible[k]);
    Label3->setVisible(v.label3Visible);
    inputLabel->setText(v.inputText);
    PaintMistakeMarks();

    sLabel2->setText(v.sLabel2Text);
    // A new font on each paint, so the point size follows sLabel2PointSize.
    sLabel2->setFont(GothicFont(v.sLabel2PointSize));
    sLabel7->setText(v.sLabel7Text);
    sLabel8->setText(v.sLabel8Text);
    sLabel14->setText(v.sLabel14Text);
    sLabel9->setText(v.sLabel9Text);
    sLabel10->setText(v.sLabel10Text);
    sLabel13->setText(v.sLabel13Text);
    sLabel12->setText(v.sLabel12Text);
    sLabel11->setText(v.sLabel11Text);
    // Each bar is clamped between zero and the track's width.
    const auto bar = [this](QWidget* s, double twips) {
        s->resize(qBound(0, Tw(twips), sShape5->width()), s->height());
    };
    bar(sShape2, v.sShape2Width);
    bar(sShape3, v.sShape3Width);
    bar(sShape4, v.sShape4Width);
    for (int i = 10; i <= 39; ++i)
        sPicture3[i]->setVisible(v.cellVisible[i]);
    // Falls back to the plain caption until PrepareGiveUpButton has set one.
    Command2->setText(v.command2Caption.isEmpty() ? u"ギブアップ"_s : v.command2Caption);
    Command2->setEnabled(v.command2Enabled);

    sPicture2->setVisible(v.overlayVisible);
    lblsss1->setVisible(v.lblsss1Visible);
    lblsss2->setVisible(v.lblsss2Visible);

    // Changes the timer only when its state differs, because start() on a running QTimer restarts
    // its interval.
    if (v.tickEnabled && !sTimer1->isActive())
        sTimer1->start();
    else if (!v.tickEnabled && sTimer1->isActive())
        sTimer1->stop();
}

void MainFrm::LetEventsRunHere()
{
    // Paints first, so the controls match the view before events run.
    Paint();
    // A sound may follow at once (the worked solution, then the wrong-answer sound): painted now.
    PaintNowAndLetEventsRun(this);
}

void MainFrm::PauseStep()
{
    Paint();
    // A short real wait, so the pause lets the screen live without keeping a core busy.
    QEventLoop loop;
    // Quits the local loop after 4 ms; events are handled while it waits.
    QTimer::singleShot(4, &loop, &QEventLoop::quit);
    loop.exec();
}

bool MainFrm::HandleKey(QKeyEvent* event)
{
    // Up and Backspace go by key code. Other keys go by their text and must be a single ASCII
    // character; otherwise the key is left unhandled.
    if (event->key() == Qt::Key_Up) {
        run_->KeyDown(kKeyUp);
    } else if (event->key() == Qt::Key_Backspace) {
        run_->KeyPress(kKeyBackspace);
    } else {
        const QString text = event->text();
        if (text.size() != 1 || text.at(0).unicode() >= 128)
            return false;
        run_->KeyPress(text.at(0).unicode());
    }
    // Every handled key is followed by a repaint.
    Paint();
    return true;
}

void MainFrm::keyPressEvent(QKeyEvent* event)
{
    // Unhandled keys take QWidget's default path.
    if (!HandleKey(event))
        QWidget::keyPressEvent(event);
}

bool MainFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Keys that reach a control go to the form first, so a button never takes the space bar.
    if (event->type() == QEvent::KeyPress && watched != this) {
        // Consumed even when HandleKey declines it, so no child control acts on a key press.
        HandleKey(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the panel centred when the form is resized.
    CentreInParent(Picture2);
}
