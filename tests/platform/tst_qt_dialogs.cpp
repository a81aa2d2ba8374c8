// The message boxes and the save dialog as the program really shows them: with the toolkit's
// Japanese translation loaded, through QtShell and the save-file helper, inspected while open.
#include "platform/gui/qt_shell.h"
#include "platform/gui/save_file_dialog_gui.h"
#include "startup/gui/translations_gui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace {

// A button's text as the user reads it: without the mnemonic ("はい(&Y)" reads はい).
QString Shown(const QString& text)
{
    // Drops a "(&X)" mnemonic suffix first, then any remaining '&' marker, so "はい(&Y)" and "&Yes"
    // read はい and Yes.
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    t.remove(u'&');
    return t;
}

// Runs `inspect` on the modal window once it is open.
void WhenModalOpens(std::function<void(QWidget*)> inspect)
{
    // A zero-time single shot runs once the event loop turns, which happens inside the modal
    // dialog's own loop; it must therefore be armed before the blocking call that opens the
    // dialog. A QVERIFY failing inside this lambda only leaves the lambda, but the failure is
    // still recorded.
    QTimer::singleShot(0, qApp, [inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        inspect(modal);
    });
}

} // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Loaded once for all cases; without it the buttons would show untranslated text.
        QVERIFY2(InstallQtTranslations(*qApp), "the toolkit's Japanese translation is not installed");
    }

    void questionsOfferTheSafeAnswerFirst_data()
    {
        QTest::addColumn<QuestionButtons>("buttons");
        QTest::addColumn<SafeAnswer>("safe");
        QTest::addColumn<QString>("positive");
        QTest::addColumn<QString>("negative");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        const int enter = Qt::Key_Return;
        const int escape = Qt::Key_Escape;
        const QString yes = QStringLiteral("はい");
        const QString no = QStringLiteral("いいえ");
        const QString ok = QStringLiteral("OK");
        const QString cancel = QStringLiteral("キャンセル");
        // With No as the safe answer, the negative button is the default, so Enter and Escape both
        // give false; with Yes as the safe answer both give true.
        QTest::newRow("delete: Enter cancels") << QuestionButtons::OkCancel << SafeAnswer::No << ok << cancel << enter << false;
        QTest::newRow("delete: Escape cancels") << QuestionButtons::OkCancel << SafeAnswer::No << ok << cancel << escape << false;
        QTest::newRow("overwrite: Enter says no") << QuestionButtons::YesNo << SafeAnswer::No << yes << no << enter << false;
        QTest::newRow("overwrite: Escape says no") << QuestionButtons::YesNo << SafeAnswer::No << yes << no << escape << false;
        QTest::newRow("unsaved edits: Enter saves") << QuestionButtons::YesNo << SafeAnswer::Yes << yes << no << enter << true;
        QTest::newRow("unsaved edits: Escape saves") << QuestionButtons::YesNo << SafeAnswer::Yes << yes << no << escape << true;
    }

    void questionsOfferTheSafeAnswerFirst()
    {
        QFETCH(QuestionButtons, buttons);
        QFETCH(SafeAnswer, safe);
        QFETCH(QString, positive);
        QFETCH(QString, negative);
        QFETCH(int, key);
        QFETCH(bool, answer);
        QStringList seen;
        QString defaultText;
        // Armed before Ask, which does not return until the box is closed.
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("注意"));
            QCOMPARE(box->text(), QStringLiteral("本当に消去しますか"));
            // Compared as sorted lists, so the check does not depend on the platform's button
            // order.
            for (QAbstractButton* b : box->buttons())
                seen.append(Shown(b->text()));
            QVERIFY(box->defaultButton());
            defaultText = Shown(box->defaultButton()->text());
            QTest::keyClick(box, Qt::Key(key));
        });
        QtShell shell;
        const bool got = shell.Ask(QStringLiteral("注意"), QStringLiteral("本当に消去しますか"), buttons, safe);
        seen.sort();
        QStringList expected{positive, negative};
        expected.sort();
        QCOMPARE(seen, expected);
        QCOMPARE(defaultText, safe == SafeAnswer::Yes ? positive : negative);
        QCOMPARE(got, answer);
    }

    void theOtherAnswerIsAClickAway()
    {
        WhenModalOpens([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            // Clicking OK still answers true, even though Cancel is the default.
            box->button(QMessageBox::Ok)->click();
        });
        QtShell shell;
        QVERIFY(shell.AskOkCancel(QStringLiteral("注意"), QStringLiteral("本当に消去しますか")));
    }

    void messagesHaveAJapaneseButton()
    {
        QString text;
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->buttons().size(), 1);
            text = Shown(box->buttons().constFirst()->text());
            box->buttons().constFirst()->click();
        });
        QtShell shell;
        shell.ShowMessage(QStringLiteral("注意"), QStringLiteral("ギブアップできるのはあと0回です"), MessageIcon::Information);
        // The single button must read "OK" once translated.
        QCOMPARE(text, QStringLiteral("OK"));
    }

    void saveDialogSpeaksJapaneseAndShowsItsColumnsWhole()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A long file name that the column-width check below must fit whole.
        const QString longName = dir.filePath(QStringLiteral("成績累積データ_すべての記録_20261212_100000.csv"));
        QFile file(longName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a,b\r\n");
        file.close();

        std::unique_ptr<QFileDialog> dialog(MakeSaveFileDialog(nullptr, QStringLiteral("CSV出力"),
                                                               dir.filePath(QStringLiteral("成績.csv")),
                                                               QStringLiteral("CSV ファイル (*.csv)")));
        // Only the toolkit's own dialog has child widgets that can be looked up and inspected.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        // The file system model fills in the background, so this waits until the one file is
        // listed.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);

        // No English left on the labels and buttons the teacher reads.
        QStringList texts;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                texts.append(Shown(l->text()));
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisible() && !b->text().isEmpty())
                texts.append(Shown(b->text()));
        QHeaderView* header = view->header();
        for (int i = 0; i < header->count(); ++i)
            texts.append(view->model()->headerData(i, Qt::Horizontal).toString());
        // At least six texts, so the English check below is not passed by an empty scan.
        QVERIFY2(texts.size() >= 6, qPrintable(texts.join(u'|')));
        const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
        for (const QString& t : texts) {
            QString withoutFilter = t;
            // CSV legitimately appears in the filter text, so it is removed first; two-letter
            // words such as OK pass the three-letter pattern.
            withoutFilter.remove(QStringLiteral("CSV"));
            QVERIFY2(!english.match(withoutFilter).hasMatch(), qPrintable(QStringLiteral("English: ") + t));
        }
        QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join(u'|')));

        // Every column is as wide as its heading and its entry, the long name included.
        QVERIFY2(dialog->width() >= 800, qPrintable(QString::number(dialog->width())));
        const QFontMetrics headerFont(header->font());
        int shownColumns = 0;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            ++shownColumns;
            const QString heading = view->model()->headerData(i, Qt::Horizontal).toString();
            const QModelIndex cell = view->model()->index(0, i, view->rootIndex());
            // A column needs the larger of its heading width in the header font and its first
            // entry's size hint.
            const int needed = std::max(headerFont.horizontalAdvance(heading), view->sizeHintForIndex(cell).width());
            QVERIFY2(header->sectionSize(i) >= needed,
                     qPrintable(QStringLiteral("%1 (%2): %3 < %4").arg(heading, cell.data().toString())
                                    .arg(header->sectionSize(i)).arg(needed)));
        }
        QCOMPARE(shownColumns, 4);
        // The headers together must fit the viewport, so no horizontal scrolling is needed.
        QVERIFY2(header->length() <= view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(view->viewport()->width())));
        dialog->reject();
    }

    // Saving over a file asks first, in Japanese, and Enter keeps the file.
    void overwriteAsksWithNoAsTheAnswerOfEnter()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString existing = dir.filePath(QStringLiteral("成績.csv"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        std::unique_ptr<QFileDialog> dialog(
            MakeSaveFileDialog(nullptr, QStringLiteral("CSV出力"), existing, QStringLiteral("CSV ファイル (*.csv)")));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QStringList buttons;
        QString defaultText;
        QString question;
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            question = box->text();
            for (QAbstractButton* b : box->buttons())
                buttons.append(Shown(b->text()));
            QVERIFY(box->defaultButton());
            defaultText = Shown(box->defaultButton()->text());
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Accepting over an existing file opens the overwrite question modally; the inspector
        // armed above answers it with Enter.
        QMetaObject::invokeMethod(dialog.get(), "accept");
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
        QCOMPARE(defaultText, QStringLiteral("いいえ"));
        QVERIFY2(question.contains(QStringLiteral("成績.csv")), qPrintable(question));
        // Four letters or more here, so the CSV extension in the file name is not counted as
        // English.
        QVERIFY2(!QRegularExpression(QStringLiteral("[A-Za-z]{4,}")).match(question).hasMatch(), qPrintable(question));
        // Answering no keeps the save dialog open.
        QVERIFY(dialog->isVisible());   // not accepted: the file is kept
        dialog->reject();
    }
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qt_dialogs.moc"
