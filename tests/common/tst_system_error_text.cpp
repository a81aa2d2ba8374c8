/*
 * Checks that error numbers and system error texts come out as fixed Japanese messages.
 * SystemErrorText maps an errno value directly, and FileErrorText reaches the same message from
 * the strerror text or from a failed QFile. Errors outside the table fall back to a general
 * message with the system's own text in full-width brackets.
 */
#include "platform/system_error_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

class TestSystemErrorText : public QObject {
    Q_OBJECT
private slots:
    void commonErrorsInJapanese_data()
    {
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("expected");
        // Each row pairs an errno value with the message that both SystemErrorText and
        // FileErrorText must give.
        QTest::newRow("no space") << ENOSPC << QStringLiteral("ディスクの空きがありません");
        QTest::newRow("read-only") << EROFS << QStringLiteral("読み取り専用の場所です");
        QTest::newRow("no permission") << EACCES << QStringLiteral("アクセスする権限がありません");
        QTest::newRow("not found") << ENOENT << QStringLiteral("ファイルまたはフォルダが見つかりません");
        QTest::newRow("a folder") << EISDIR << QStringLiteral("フォルダです（ファイルではありません）");
        QTest::newRow("in use") << EBUSY << QStringLiteral("ほかのプログラムが使用中です");
    }
    void commonErrorsInJapanese()
    {
        QFETCH(int, errorNumber);
        QFETCH(QString, expected);
        QCOMPARE(SystemErrorText(errorNumber), expected);
        // Qt hands back only the system's text: it must come out the same.
        QCOMPARE(FileErrorText(QString::fromLocal8Bit(std::strerror(errorNumber))), expected);
    }

    void otherErrorsKeepTheSystemTextInBrackets()
    {
        const QString own = QString::fromLocal8Bit(std::strerror(EXDEV));
        // EXDEV is not in the table, so the general wording is followed by the strerror text in
        // full-width brackets.
        QCOMPARE(SystemErrorText(EXDEV), QStringLiteral("ファイルの操作に失敗しました（%1）").arg(own));
        // A text that says nothing useful, or no text at all, gives the general wording with no
        // brackets.
        QCOMPARE(FileErrorText(QStringLiteral("Unknown error")), QStringLiteral("ファイルの操作に失敗しました"));
        QCOMPARE(FileErrorText(QString()), QStringLiteral("ファイルの操作に失敗しました"));
    }

    // Real failures of QFile, not made-up texts.
    void realFileFailures()
    {
        // Writes to /dev/full are buffered, so write() succeeds and the disk-full error only shows
        // up at flush().
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("/dev/full is not there");
        full.write("x");
        QVERIFY(!full.flush());
        QCOMPARE(FileErrorText(full), QStringLiteral("ディスクの空きがありません"));

        QTemporaryDir dir;
        // The parent folder does not exist, so opening fails as not found. The English system text
        // must not leak into the message.
        QFile missing(dir.filePath(QStringLiteral("無い/ファイル.txt")));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(FileErrorText(missing), QStringLiteral("ファイルまたはフォルダが見つかりません"));
        QVERIFY(!FileErrorText(missing).contains(QLatin1String("No such")));
    }
};

QTEST_GUILESS_MAIN(TestSystemErrorText)
#include "tst_system_error_text.moc"
