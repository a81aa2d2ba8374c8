// Qt's own buttons and dialogs speak Japanese once the program has installed Qt's translation:
// a teacher's question box must not say Yes/No.
#include "startup/gui/translations_gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

using namespace Qt::StringLiterals;

// Each data row checks that one standard button of a question box shows Japanese text.
class TestQtTranslation : public QObject {
    Q_OBJECT
private slots:
    void messageBoxButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("japanese");
        QTest::newRow("yes") << int(QMessageBox::Yes) << u"はい"_s;
        QTest::newRow("no") << int(QMessageBox::No) << u"いいえ"_s;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << u"キャンセル"_s;
    }
    void messageBoxButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, japanese);
        // The install returns false when the Japanese Qt catalogue cannot be loaded; the test then
        // fails with that message rather than comparing English text.
        QVERIFY2(InstallQtTranslations(*qApp), "qtbase_ja.qm not found in Qt's translations folder");
        QMessageBox box(QMessageBox::Question, u"注意"_s, u"保存しますか"_s,
                        QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
        // button() returns null for a button that is not in the box's set, hence the check below.
        QAbstractButton* b = box.button(QMessageBox::StandardButton(button));
        QVERIFY(b);
        // The test uses contains rather than equality, so extra characters around the word, such
        // as an accelerator, still pass.
        QVERIFY2(b->text().contains(japanese), qPrintable(b->text()));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qt_translation.moc"
