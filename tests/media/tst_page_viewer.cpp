/*
 * Tests the page viewer's text decoding, address handling and display. DecodePageText turns page
 * bytes into text by a declared charset or, when there is none, by the bytes themselves.
 * PageAddressToPath turns a plain path, a backslashed path or a file URL into a local path.
 * PageViewer::Navigate loads a file and shows it with its relative images. It records the file in
 * CurrentFile and clears both page and file when the file is missing. Pages are written into
 * temporary folders in CP932 or UTF-8.
 */
#include "common/cp932.h"
#include "media/page_text.h"
#include "media/page_viewer_widget.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

namespace {

// Turns test text into CP932 bytes for pages that carry no UTF-8 declaration.
QByteArray Cp932(const QString& text) { return EncodeCp932(text).value(); }

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestPageViewer : public QObject {
    Q_OBJECT
private slots:
    void decoding_data();
    void decoding();
    void addressToPath_data();
    void addressToPath();
    void showsPageWithTableAndImage();
    void linkIsNotFollowed();
    void missingFileShowsEmptyPage();
};

void TestPageViewer::decoding_data()
{
    // The wave dash, the circled one and 髙 must come back whichever encoding carries them.
    const QString body = QStringLiteral("<p>がんばろう～①髙</p>");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("utf-8 with meta") << (QByteArray("<html><head><meta charset=\"utf-8\"></head><body>") + body.toUtf8())
                                     << QStringLiteral("がんばろう～①髙");
    QTest::newRow("utf-8 without meta") << (QByteArray("<html><body>") + body.toUtf8())
                                        << QStringLiteral("がんばろう～①髙");
    // The page declares Shift_JIS but holds CP932 bytes, and the same characters are still
    // expected.
    QTest::newRow("cp932 with http-equiv meta")
        << (QByteArray("<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\"></head><body>")
            + Cp932(body))
        << QStringLiteral("がんばろう～①髙");
    // With no declaration, the encoding must be told from the bytes alone.
    QTest::newRow("cp932 without meta") << (QByteArray("<html><body>") + Cp932(body)) << QStringLiteral("がんばろう～①髙");
    // A page that says UTF-8 is read as UTF-8 even if a stray byte is wrong.
    QTest::newRow("declared utf-8 wins") << (QByteArray("<meta charset=utf-8><p>") + QStringLiteral("名前").toUtf8() + "\xff")
                                         << QStringLiteral("名前");
}

void TestPageViewer::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // Checked with contains because the decoded text keeps the markup around the body.
    const QString text = DecodePageText(bytes);
    QVERIFY2(text.contains(expected), qPrintable(text));
}

void TestPageViewer::addressToPath_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << QStringLiteral("/data/prog/PageName.htm") << QStringLiteral("/data/prog/PageName.htm");
    // Backslashes become slashes.
    QTest::newRow("backslashes") << QStringLiteral("/data\\prog\\PageName.htm") << QStringLiteral("/data/prog/PageName.htm");
    QTest::newRow("file url") << QStringLiteral("file:///data/prog/ケタワザ.swf") << QStringLiteral("/data/prog/ケタワザ.swf");
    // Percent escapes in a file URL are decoded.
    QTest::newRow("file url escaped") << QStringLiteral("file:///data/my%20prog/a.htm") << QStringLiteral("/data/my prog/a.htm");
}

void TestPageViewer::addressToPath()
{
    QFETCH(QString, address);
    QFETCH(QString, path);
    QCOMPARE(PageAddressToPath(address), path);
}

void TestPageViewer::showsPageWithTableAndImage()
{
    QTemporaryDir dir;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/img")));
    QVERIFY(img.save(dir.path() + QStringLiteral("/img/dot.png")));
    const QString page = dir.path() + QStringLiteral("/PageName.htm");
    // The page is CP932 with no charset, and its image path is relative.
    Write(page, QByteArray("<html><body><table><tr><td>") + Cp932(QStringLiteral("今週の目標")) +
                    "</td></tr></table><img src=\"img/dot.png\"></body></html>");

    PageViewer viewer;
    // A file URL is given, yet CurrentFile reports the plain path.
    viewer.Navigate(QStringLiteral("file://") + page);
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("今週の目標")));
    QCOMPARE(viewer.CurrentFile(), page);
    // The relative image is found beside the page.
    const QVariant res = viewer.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("img/dot.png")));
    QVERIFY(res.isValid());
    QCOMPARE(res.value<QImage>().size(), QSize(4, 4));
}

void TestPageViewer::linkIsNotFollowed()
{
    QTemporaryDir dir;
    const QString page = dir.path() + QStringLiteral("/a.htm");
    Write(page, QStringLiteral("<html><body><a href=\"b.htm\">つぎへ</a></body></html>").toUtf8());
    Write(dir.path() + QStringLiteral("/b.htm"), QByteArray("<html><body>SECOND</body></html>"));

    PageViewer viewer;
    viewer.resize(400, 200);
    // Shown so the keyboard can move focus to the link.
    viewer.show();
    viewer.Navigate(page);
    QVERIFY(!viewer.openLinks());
    QVERIFY(!viewer.openExternalLinks());
    QSignalSpy clicked(&viewer, &QTextBrowser::anchorClicked);
    // Clicking the link in the page leaves the page where it is.
    viewer.setFocus();
    // Tab moves to the link and Return activates it, which must emit anchorClicked exactly once.
    QTest::keyClick(&viewer, Qt::Key_Tab);
    QTest::keyClick(&viewer, Qt::Key_Return);
    QCOMPARE(clicked.size(), 1);
    // Lets any queued handling of the click run before the page is checked.
    QTest::qWait(0);
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("つぎへ")));
    QVERIFY(!viewer.toPlainText().contains(QStringLiteral("SECOND")));
    // source() stays empty after Navigate and the click.
    QCOMPARE(viewer.source(), QUrl());
}

void TestPageViewer::missingFileShowsEmptyPage()
{
    QTemporaryDir dir;
    const QString page = dir.path() + QStringLiteral("/a.htm");
    Write(page, QByteArray("<p>first</p>"));
    PageViewer viewer;
    viewer.Navigate(page);
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("first")));
    // A missing file clears both the text and CurrentFile rather than keeping the previous page.
    viewer.Navigate(dir.path() + QStringLiteral("/missing.htm"));
    QCOMPARE(viewer.toPlainText(), QString());
    QCOMPARE(viewer.CurrentFile(), QString());
}

QTEST_MAIN(TestPageViewer)
#include "tst_page_viewer.moc"
