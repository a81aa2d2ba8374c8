#include "media/explanation_page.h"
#include "media/frm_browser_form.h"
#include "startup/app_state.h"
#include "startup/data_tree_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>

namespace {

QString MovieAddress(const QTemporaryDir& dir)
{
    return QStringLiteral("file:///") + dir.path() + QStringLiteral("/ケタワザ.swf");
}

} // namespace

class TestExplanationViewer : public QObject {
    Q_OBJECT
private slots:
    void madePageWorksAnExampleOfTheLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("level 1") << 1
            << QStringList{QStringLiteral("6.8 × 0.47"), QStringLiteral("476"), QStringLiteral("272"),
                           QStringLiteral("1+2=3こ"), QStringLiteral("3.196")};
        QTest::newRow("level 2") << 2
            << QStringList{QStringLiteral("3.45 × 2.7"), QStringLiteral("2415"), QStringLiteral("690"),
                           QStringLiteral("2+1=3こ"), QStringLiteral("9.315")};
    }

    void madePageWorksAnExampleOfTheLevel()
    {
        QFETCH(int, level);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        const ExplanationPage page = MakeExplanationPage(MovieAddress(dir), level);
        QVERIFY(page.pageFile.isEmpty());
        QVERIFY(page.html.contains(QStringLiteral("ケタワザ.swf")));
        QVERIFY(page.html.contains(QStringLiteral("再生できません")));
        QTextDocument doc;
        doc.setHtml(page.html);
        const QString text = doc.toPlainText();
        for (const QString& s : shown)
            QVERIFY2(text.contains(s), qPrintable(s));
    }

    void aPageBesideTheMovieIsShownInstead()
    {
        QTemporaryDir dir;
        QVERIFY(WriteBytes(dir.path() + QStringLiteral("/ケタワザ.html"), "<html><body>ok</body></html>"));
        const ExplanationPage page = MakeExplanationPage(MovieAddress(dir), 1);
        QCOMPARE(page.pageFile, dir.path() + QStringLiteral("/ケタワザ.html"));
        QVERIFY(MakeExplanationPage(QString(), 1).html.isEmpty());
    }

    void viewerShowsTheMadePageAndCloses_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("解説終わり") << false;
        QTest::newRow("Esc") << true;
    }

    void viewerShowsTheMadePageAndCloses()
    {
        QFETCH(bool, byEscape);
        QTemporaryDir dir;
        auto app = std::make_unique<AppState>();
        app->explanationUrl[1] = MovieAddress(dir);
        app->selectedExplanationUrl = app->explanationUrl[1];
        frmBrowser viewer(*app);
        viewer.open();
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.StartingAddress, app->explanationUrl[1]);
        auto* page = viewer.findChild<QTextBrowser*>(QStringLiteral("brwWebBrowser"));
        QVERIFY(page);
        QVERIFY(page->toPlainText().contains(QStringLiteral("3.196")));
        QVERIFY(!page->openExternalLinks());
        QVERIFY(!page->openLinks());
        if (byEscape)
            QTest::keyClick(&viewer, Qt::Key_Escape);
        else
            QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!viewer.isVisible());
    }
};

QTEST_MAIN(TestExplanationViewer)
#include "tst_explanation_viewer.moc"
