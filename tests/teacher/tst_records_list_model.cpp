// The records manager's list as the teacher meets it: the lines the model gives the view, the
// record number each line carries, and the selected line kept in view when the list is read again
// after a change.
#include "support/fake_navigator.h"
#include "teacher/frm_data_form.h"
#include "teacher/records_fixture.h"
#include "teacher/records_list_model.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// The current line is the one selected, and the whole of it is in view.
void VerifySelectedInView(QAbstractItemView* list, int row)
{
    const QModelIndex current = list->currentIndex();
    QCOMPARE(current.row(), row);
    QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(list->selectionModel()->selectedIndexes().constFirst().row(), row);
    const QRect shown = list->visualRect(current);
    QVERIFY2(list->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("line at y %1, view height %2").arg(shown.y()).arg(list->viewport()->height())));
}

// Stops the test at the first line that is not selected and shown.
} // namespace

#define VERIFY_SELECTED_IN_VIEW(list, row)   \
    do {                                     \
        VerifySelectedInView(list, row);     \
        if (QTest::currentTestFailed())      \
            return;                          \
    } while (false)

class TestRecordsListModel : public QObject {
    Q_OBJECT
private:
    static QAbstractItemView* ListOf(QWidget& form)
    {
        auto* list = form.findChild<QAbstractItemView*>(QStringLiteral("List1"));
        if (!list)
            qFatal("no List1");
        return list;
    }

    static QString LineAt(QAbstractItemView* list, int row)
    {
        return list->model()->index(row, 0).data().toString();
    }

    static int RecordAt(QAbstractItemView* list, int row)
    {
        return list->model()->index(row, 0).data(RecordsListModel::kRecordNumberRole).toInt();
    }

private slots:
    // Lines as the list shows them: a record of level 0 is left out, another school's record ends
    // in "他塾", a pupil without a roster line has blank name and grade, a damaged time of day
    // shows blanks; each line carries its record number.
    void linesOfASmallFile()
    {
        RecordsFixture f;
        f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(12, 0, 22),
                        RecordsFixture::Rec(99, 2, 33, 39910.0, 0.5, "99999"),
                        RecordsFixture::Rec(12, 1, 99999, 39909.0, std::numeric_limits<double>::quiet_NaN())});
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        QAbstractItemView* list = ListOf(form);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("総レコード数:4"));
        const QStringList expected{
            QStringLiteral("   1 2009/04/06　 10:30:00ﾚﾍﾞﾙ1　   11秒 　  12 山田太郎　　 小３++ケタワザ塾"),
            QStringLiteral("   3 2009/04/07　 12:00:00ﾚﾍﾞﾙ2　   33秒 　  99 　　　　　　 ++他塾"),
            QStringLiteral("   4 2009/04/06　         ﾚﾍﾞﾙ1　99999秒 　  12 山田太郎　　 小３++ケタワザ塾"),
        };
        QCOMPARE(list->model()->rowCount(), expected.size());
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(LineAt(list, row), expected[row]);
        QCOMPARE(RecordAt(list, 0), 1);
        QCOMPARE(RecordAt(list, 1), 3);
        QCOMPARE(RecordAt(list, 2), 4);
        QVERIFY(!list->model()->index(3, 0).data().isValid());
        // The first line is selected when the form opens.
        VERIFY_SELECTED_IN_VIEW(list, 0);
    }

    // A line far down the list is opened, changed or deleted: the list is read again, and the line
    // that stands where it stood is selected, carries its own record number and is in view.
    void theChangedLineStaysSelectedAndInView_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("selected");     // the line selected afterwards
        QTest::addColumn<int>("shownTime");    // the time its line shows
        QTest::newRow("rewrite far down") << false << 250 << 250 << 777;
        QTest::newRow("delete far down") << true << 250 << 250 << 252;
        QTest::newRow("delete the first line") << true << 0 << 0 << 2;
        QTest::newRow("delete the last line") << true << 299 << 298 << 299;
    }
    void theChangedLineStaysSelectedAndInView()
    {
        QFETCH(bool, deleting);
        QFETCH(int, row);
        QFETCH(int, selected);
        QFETCH(int, shownTime);
        RecordsFixture f;
        std::vector<ScoreRecord> records;
        for (int i = 1; i <= 300; ++i)
            records.push_back(RecordsFixture::Rec(12, 1, i));   // record i takes i seconds
        f.WriteRecords(records);
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        QAbstractItemView* list = ListOf(form);
        QCOMPARE(list->model()->rowCount(), 300);

        // Chosen from the keyboard as the teacher would: End or Down to the line, Enter to open it.
        if (row == 299) {
            QTest::keyClick(list, Qt::Key_End);
        } else {
            list->setCurrentIndex(list->model()->index(row, 0));
            list->scrollTo(list->currentIndex());
        }
        VERIFY_SELECTED_IN_VIEW(list, row);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(form.Manager().HasOpenRecord());
        QCOMPARE(form.Manager().OpenRecordNumber(), row + 1);
        if (deleting) {
            f.shell.answers = {true};
            form.Command3_Click();
        } else {
            auto* time = form.findChild<QLineEdit*>(QStringLiteral("Text1(1)"));
            time->setText(QString::number(shownTime));
            form.Command2_Click();
        }
        // Only the question before a delete; no warning.
        QCOMPARE(f.shell.messages.size(), deleting ? 1 : 0);

        QCOMPARE(list->model()->rowCount(), deleting ? 299 : 300);
        VERIFY_SELECTED_IN_VIEW(list, selected);
        QCOMPARE(RecordAt(list, selected), selected + 1);
        const QString line = LineAt(list, selected);
        QVERIFY2(line.startsWith(QStringLiteral("%1 ").arg(selected + 1, 4)), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("　%1秒 ").arg(shownTime, 5)), qPrintable(line));
        // The lines on either side still carry their own numbers.
        if (selected > 0)
            QCOMPARE(RecordAt(list, selected - 1), selected);
        if (selected + 1 < list->model()->rowCount())
            QCOMPARE(RecordAt(list, selected + 1), selected + 2);
        // The next key moves on from the selected line, not from the top of the list.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), std::max(0, selected - 1));
    }

    // The view itself: a click picks the line under the mouse, a click below the last line picks
    // none, Page Down moves by the lines in view and keeps the line shown.
    void clicksAndPagesPickTheLineUnderThem()
    {
        RecordsFixture f;
        std::vector<ScoreRecord> records;
        for (int i = 1; i <= 100; ++i)
            records.push_back(RecordsFixture::Rec(12, 1, i));
        f.WriteRecords(records);
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        QAbstractItemView* list = ListOf(form);
        const QRect third = list->visualRect(list->model()->index(2, 0));
        QVERIFY(third.height() > 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        VERIFY_SELECTED_IN_VIEW(list, 2);

        QTest::keyClick(list, Qt::Key_PageDown);
        const int paged = list->currentIndex().row();
        QVERIFY2(paged > 10 && paged < 99, qPrintable(QString::number(paged)));
        VERIFY_SELECTED_IN_VIEW(list, paged);
        QTest::keyClick(list, Qt::Key_Home);
        VERIFY_SELECTED_IN_VIEW(list, 0);
        QCOMPARE(list->indexAt(list->visualRect(list->model()->index(5, 0)).center()).row(), 5);

        // With three lines the view has room below them.
        RecordsFixture small;
        small.WriteRecords({RecordsFixture::Rec(12, 1, 1), RecordsFixture::Rec(12, 1, 2), RecordsFixture::Rec(12, 1, 3)});
        FrmData few(*small.app, nav);
        few.show();
        few.FormActivate();
        QAbstractItemView* short3 = ListOf(few);
        const QPoint below(10, short3->visualRect(short3->model()->index(2, 0)).bottom() + 20);
        QVERIFY(short3->viewport()->rect().contains(below));
        QVERIFY(!short3->indexAt(below).isValid());
        short3->selectionModel()->clear();
        QTest::mouseClick(short3->viewport(), Qt::LeftButton, {}, below);
        QVERIFY(short3->selectionModel()->selectedIndexes().isEmpty());
    }
};

QTEST_MAIN(TestRecordsListModel)
#include "tst_records_list_model.moc"
