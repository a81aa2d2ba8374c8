// The teacher's print screen through the real hub window: open it from the teacher panel, choose,
// create, and find the file the message names.
#include "hub/gui/report_printer_gui.h"
#include "hub/seisekitime1_form.h"
#include "printing/print_panel_form.h"
#include "startup/gui/screen_gui.h"
#include "support/fake_navigator.h"
#include "printing/pdf_tools.h"
#include "printing/report_school.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A machine without a printer, whatever this one has: the pages go to PDF files.
class NoPrinter final : public ReportPrinter {
public:
    // An empty printer name and a Print that always fails leave WritePdf as the only route. It
    // hands the steps to QtReportPrinter, so the files are real PDFs that pdfinfo and pdftotext
    // can read.
    QString PrinterName() const override { return {}; }
    Status Print(const std::vector<DrawStep>&) override { return Status::Failure(u"no printer"_s); }
    Status WritePdf(const QString& path, const std::vector<DrawStep>& steps) override
    {
        return QtReportPrinter(u"test"_s).WritePdf(path, steps);
    }
};

// The path is taken to be the message's last line, and only when there are at least two lines. A
// one-line message such as a refusal gives an empty string, on which PdfPages returns -1.
QString PathInMessage(const QString& message)
{
    const QStringList lines = message.split(u'\n');
    return lines.size() >= 2 ? lines.last() : QString();
}

} // namespace

// init builds a fresh PrintSchool and hub before every slot, and cleanup destroys the hub. Because
// of this, each test starts with no recorded messages and with the teacher panel already open.
class TestPrintPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<PrintSchool> school_;
    FakeNavigator navigator_;
    NoPrinter printer_;
    std::unique_ptr<seisekitime1> hub_;

    // A missing control is logged by name and comes back as null. Most callers verify it, but some
    // dereference it directly.
    template <class T>
    T* Find(const QString& name)
    {
        T* w = hub_->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    // Only a visible button is clicked, and through a real mouse event, so its clicked signal
    // fires as it would for a user.
    void Click(const QString& name)
    {
        auto* b = Find<QAbstractButton>(name);
        QVERIFY(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // setCurrentIndex alone does not emit activated, which Qt raises only for user interaction. It
    // is emitted by hand so that handlers connected to activated run.
    void Choose(const QString& combo, const QString& text)
    {
        auto* c = Find<QComboBox>(combo);
        QVERIFY(c && c->isVisible());
        const int i = c->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void init()
    {
        school_ = std::make_unique<PrintSchool>();
        QVERIFY(school_->Build({PrintSchool::Run(21, 1, 30, QDate(2026, 12, 3))}));
        school_->app.pupilName = u"先生"_s;
        school_->app.pupilId = 21;
        // The callback attaches the print buttons to the hub. The PrintPanel child is looked up
        // only after construction and FormActivate.
        hub_ = std::make_unique<seisekitime1>(school_->app, navigator_,
                                              [](QWidget& hub, AppState& app) { AttachPrintButtons(&hub, app); });
        hub_->show();
        hub_->FormActivate();
        // The printer must be swapped in before any PrintCreate click; the findChild result is
        // used without a null check.
        hub_->findChild<PrintPanel*>(u"PrintPanel"_s)->SetPrinter(&printer_);
        Click(u"Command8"_s);   // the teacher panel
        QVERIFY(Find<QWidget>(u"Picture7"_s)->isVisible());
    }
    void cleanup() { hub_.reset(); }

    // The two new buttons sit inside the teacher panel and cover none of its other controls.
    void buttonsFitTheTeacherPanel()
    {
        QWidget* panel = Find<QWidget>(u"Picture7"_s);
        // Only direct children are compared, because geometry() is relative to the parent and only
        // siblings share the buttons' coordinates.
        const QList<QWidget*> controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QString& name : {u"Command41"_s, u"Command42"_s}) {
            auto* b = Find<QPushButton>(name);
            QVERIFY(b->isVisible());
            QVERIFY(panel->rect().contains(b->geometry()));
            for (QWidget* other : controls) {
                // The button itself and hidden controls are skipped, so only visible overlaps
                // count.
                if (other != b && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(b->geometry()), qPrintable(other->objectName()));
            }
        }
        QCOMPARE(Find<QPushButton>(u"Command41"_s)->text(), u"プリント作成"_s);
        QCOMPARE(Find<QPushButton>(u"Command42"_s)->text(), u"保護者レポート"_s);
    }

    void sheetsForAGroup()
    {
        Click(u"Command41"_s);
        QVERIFY(Find<QWidget>(u"PrintPanel"_s)->isVisible());
        // The month choice is shown only for reports, never for sheets.
        QVERIFY(!Find<QWidget>(u"PrintMonth"_s)->isVisible());
        Choose(u"PrintLevel"_s, u"レベル２"_s);
        Choose(u"PrintCount"_s, u"20"_s);
        Choose(u"PrintGroup"_s, u"小５"_s);
        // Picking a group is expected to switch the audience radio to PrintForGroup by itself.
        QVERIFY(Find<QRadioButton>(u"PrintForGroup"_s)->isChecked());
        Click(u"PrintAim"_s);
        QVERIFY(Find<QCheckBox>(u"PrintAim"_s)->isChecked());
        Click(u"PrintCreate"_s);

        // Exactly one message comes back, with the saved path on its last line.
        QCOMPARE(school_->shell.messages.size(), 1);
        const QString message = school_->shell.messages.first().text;
        QVERIFY2(message.startsWith(u"プリンターが設定されていないため、プリントをPDFファイルに保存しました。"_s), qPrintable(message));
        const QString path = PathInMessage(message);
        QVERIFY2(path.startsWith(school_->app.paths.dataFolder) && QFile::exists(path), qPrintable(path));
        QVERIFY(QFileInfo(path).fileName().startsWith(u"プリント_"_s));
        // Two pupils of 小５, two sheet pages and two key pages each, level 2's three-digit problems.
        QCOMPARE(PdfPages(path), 8);
        const QString text = PdfText(path);
        QVERIFY(text.contains(u"髙橋 一郎"_s) && text.contains(u"佐藤 花子"_s));
        QVERIFY(text.contains(u"レベル２"_s));
        // Problem (20) must exist and be followed by a decimal number and "×", so the count of 20
        // reached the page.
        QVERIFY(QRegularExpression(u"\\(20\\) [0-9.]+ × "_s).match(text).hasMatch());

        Click(u"PrintBack"_s);
        QVERIFY(!Find<QWidget>(u"PrintPanel"_s)->isVisible());
        QVERIFY(Find<QWidget>(u"Picture7"_s)->isVisible());
    }

    void blankSheetByDefault()
    {
        Click(u"Command41"_s);
        // With no audience chosen, the blank sheet is the default. It has two pages and a name
        // field without any pupil's name.
        QVERIFY(Find<QRadioButton>(u"PrintForBlank"_s)->isChecked());
        Click(u"PrintCreate"_s);
        QCOMPARE(school_->shell.messages.size(), 1);
        const QString path = PathInMessage(school_->shell.messages.first().text);
        QCOMPARE(PdfPages(path), 2);
        const QString text = PdfText(path);
        QVERIFY(!text.contains(u"髙橋"_s));
        QVERIFY(text.contains(u"なまえ"_s));
    }

    void reportOfOnePupil()
    {
        Click(u"Command42"_s);
        QVERIFY(Find<QWidget>(u"PrintMonth"_s)->isVisible());
        QVERIFY(!Find<QWidget>(u"PrintForBlank"_s)->isVisible());
        QVERIFY(!Find<QWidget>(u"PrintAim"_s)->isVisible());
        Choose(u"PrintMonth"_s, u"2026年12月"_s);
        // The teacher's own roster line is offered to nobody.
        QCOMPARE(Find<QComboBox>(u"PrintPupil"_s)->findText(u"9999：先生"_s), -1);
        // Three entries, the number of listed pupils in the fixture roster.
        QCOMPARE(Find<QComboBox>(u"PrintPupil"_s)->count(), 3);
        Choose(u"PrintPupil"_s, u"21：髙橋 一郎"_s);
        QVERIFY(Find<QRadioButton>(u"PrintForPupil"_s)->isChecked());
        Click(u"PrintCreate"_s);
        QCOMPARE(school_->shell.messages.size(), 1);
        const QString path = PathInMessage(school_->shell.messages.first().text);
        // The report's file name carries the chosen month as yyyy-MM.
        QVERIFY2(QFileInfo(path).fileName().startsWith(u"保護者レポート_2026-12_"_s), qPrintable(path));
        QCOMPARE(PdfPages(path), 1);
        QVERIFY(PdfText(path).contains(u"髙橋 一郎 さん"_s));
    }

    void groupWithoutPupilsIsRefused()
    {
        Click(u"Command42"_s);
        // No roster line belongs to 中３, so creating a report is refused with a 注意 message and
        // exactly the text checked below.
        Choose(u"PrintGroup"_s, u"中３"_s);
        Click(u"PrintCreate"_s);
        QCOMPARE(school_->shell.messages.size(), 1);
        QCOMPARE(school_->shell.messages.first().title, u"注意"_s);
        QCOMPARE(school_->shell.messages.first().text, u"「中３」の生徒は名簿にいません。"_s);
    }
};

QTEST_MAIN(TestPrintPanel)
#include "tst_print_panel.moc"
