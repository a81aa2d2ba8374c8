/*
 * Checks the explanation page made for a multiplication level and the viewer window that shows it.
 * MakeExplanationPage takes a movie address and a level. It returns either the path of an HTML
 * page beside the movie or generated HTML that works one example in a table. The tests read that
 * HTML as plain text to check its words, then lay it out in the frmBrowser viewer to find decimal
 * points by cell position. The viewer is built on an AppState whose explanationUrl for the level
 * and selectedExplanationUrl name the movie, and after open() its QTextBrowser brwWebBrowser holds
 * the page.
 */
#include "media/explanation_page.h"
#include "media/frm_browser_form.h"
#include "startup/app_state.h"
#include "startup/data_tree_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <memory>

namespace {

// The .swf itself is never written by these tests, so the address only gives a folder and a base
// name.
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
        // 6.8 × 0.47 is worked as 68 × 7 = 476 and 68 × 4 = 272. One plus two digits after the
        // point gives 3, so 3196 becomes 3.196.
        QTest::newRow("level 1") << 1
            << QStringList{QStringLiteral("6.8 × 0.47"), QStringLiteral("476"), QStringLiteral("272"),
                           QStringLiteral("1+2=3こ"), QStringLiteral("3.196")};
        // 345 × 7 = 2415 and 345 × 2 = 690. Two plus one digits after the point gives 3, so 3.45 ×
        // 2.7 = 9.315.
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
        // No page lies beside the movie, so pageFile is empty and the html is the generated one.
        QVERIFY(page.pageFile.isEmpty());
        // A page for a child: nothing about the movie, its file or its format.
        for (const char* word : {"swf", "SWF", "ケタワザ.", "動画", "再生", "ムービー", "ファイル"})
            QVERIFY2(!page.html.contains(QString::fromUtf8(word)), word);
        // The text is checked after QTextDocument parses the html, so tags between the digits do
        // not hide them.
        QTextDocument doc;
        doc.setHtml(page.html);
        const QString text = doc.toPlainText();
        for (const QString& s : shown)
            QVERIFY2(text.contains(s), qPrintable(s));
    }

    // Laid out in the viewer, every decimal point stands in the row of its digits, between the
    // two digits it separates, and no cell of the working breaks onto a second line.
    void pointsStandBetweenTheirDigits_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("rows");   // the digit rows as read across, point included
        // The rows read across: both factors, both partial products and the product, where each
        // point is a cell of its own.
        QTest::newRow("level 1") << 1
            << QStringList{QStringLiteral("6.8"), QStringLiteral("0.47"), QStringLiteral("476"),
                           QStringLiteral("272"), QStringLiteral("3.196")};
        QTest::newRow("level 2") << 2
            << QStringList{QStringLiteral("3.45"), QStringLiteral("2.7"), QStringLiteral("2415"),
                           QStringLiteral("690"), QStringLiteral("9.315")};
    }
    void pointsStandBetweenTheirDigits()
    {
        QFETCH(int, level);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        auto app = std::make_unique<AppState>();
        // explanationUrl is indexed by level, and the viewer shows the selected address.
        app->explanationUrl[size_t(level)] = MovieAddress(dir);
        app->selectedExplanationUrl = app->explanationUrl[size_t(level)];
        frmBrowser viewer(*app);
        viewer.open();
        auto* browser = viewer.findChild<QTextBrowser*>(QStringLiteral("brwWebBrowser"));
        QVERIFY(browser);
        QTextDocument* doc = browser->document();
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        // Lets the layout run before any sizes are read.
        QCoreApplication::processEvents();
        QVERIFY(layout->documentSize().width() > 0);   // the whole page laid out at the viewer's width
        // The working is taken as the first table among the document's top-level frames.
        QTextTable* table = nullptr;
        for (QTextFrame* f : doc->rootFrame()->childFrames()) {
            if ((table = qobject_cast<QTextTable*>(f)))
                break;
        }
        QVERIFY(table);
        // Selects from the cell's first to its last cursor position and trims the result, so a
        // cell reads as one string.
        const auto cellText = [&](int r, int c) {
            QTextCursor cur = table->cellAt(r, c).firstCursorPosition();
            cur.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return cur.selectedText().trimmed();
        };
        // The layout rectangle of the cell's first block, used to compare positions of
        // neighbouring cells.
        const auto cellRect = [&](int r, int c) {
            return layout->blockBoundingRect(table->cellAt(r, c).firstCursorPosition().block());
        };
        QStringList read;
        int points = 0;
        for (int r = 0; r < table->rows(); ++r) {
            QString across;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.column() != c)
                    continue;   // inside a spanned cell
                const QTextBlock block = cell.firstCursorPosition().block();
                // Only non-empty cells are checked for wrapping.
                if (!block.text().trimmed().isEmpty())
                    QVERIFY2(block.layout()->lineCount() == 1,
                             qPrintable(QStringLiteral("row %1, cell %2 \"%3\" wraps").arg(r).arg(c).arg(block.text())));
                // The digit and point cells lie between the sign cell and the hint cell.
                if (c == 0 || c == table->columns() - 1)
                    continue;
                const QString text = cellText(r, c);
                across += text;
                if (text != QStringLiteral("."))
                    continue;
                ++points;
                // A point cell lies between two digit cells, on their line and between them.
                QVERIFY(c > 1 && c < table->columns() - 2);
                QVERIFY(cellText(r, c - 1).size() == 1 && cellText(r, c - 1).at(0).isDigit());
                QVERIFY(cellText(r, c + 1).size() == 1 && cellText(r, c + 1).at(0).isDigit());
                const QRectF point = cellRect(r, c);
                const QRectF before = cellRect(r, c - 1);
                const QRectF after = cellRect(r, c + 1);
                // The point's vertical centre must lie inside each neighbour's rectangle.
                QVERIFY2(point.center().y() > before.top() && point.center().y() < before.bottom(),
                         "the point is not on its digits' line");
                QVERIFY2(point.center().y() > after.top() && point.center().y() < after.bottom(),
                         "the point is not on its digits' line");
                // One pixel of overlap is allowed at either edge for rounding.
                QVERIFY(point.left() >= before.right() - 1 && point.right() <= after.left() + 1);
            }
            // Rows with nothing in the middle columns add no entry.
            if (!across.isEmpty())
                read << across;
        }
        QCOMPARE(read, rows);
        QCOMPARE(points, 3);   // both factors and the product
    }

    void aPageBesideTheMovieIsShownInstead()
    {
        QTemporaryDir dir;
        QVERIFY(WriteBytes(dir.path() + QStringLiteral("/ケタワザ.html"), "<html><body>ok</body></html>"));
        const ExplanationPage page = MakeExplanationPage(MovieAddress(dir), 1);
        // A page with the movie's base name and .html is used in place of the made one.
        QCOMPARE(page.pageFile, dir.path() + QStringLiteral("/ケタワザ.html"));
        // With no address there is nothing to make, so the html is empty.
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
        // StartingAddress keeps the movie address even though the viewer shows the made page.
        QCOMPARE(viewer.StartingAddress, app->explanationUrl[1]);
        auto* page = viewer.findChild<QTextBrowser*>(QStringLiteral("brwWebBrowser"));
        QVERIFY(page);
        QVERIFY(page->toPlainText().contains(QStringLiteral("3.196")));
        // Links open neither in the viewer nor outside it.
        QVERIFY(!page->openExternalLinks());
        QVERIFY(!page->openLinks());
        // Either the Escape key or the Command1 button must hide the viewer.
        if (byEscape)
            QTest::keyClick(&viewer, Qt::Key_Escape);
        else
            QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!viewer.isVisible());
    }
};

QTEST_MAIN(TestExplanationViewer)
#include "tst_explanation_viewer.moc"
