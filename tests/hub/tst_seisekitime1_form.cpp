/*
 * Drives the hub form seisekitime1 through its child widgets, found by object name, and checks the
 * texts, colours, visibility and navigator calls that result. Each test starts from a fresh
 * temporary folder made in init before SetUp, records runs with AddRuns, and then opens the form
 * with Open. FormActivate refreshes the labels and lists and arms the keys. A key that starts a
 * level asks the navigator for a drill and leaves the keys disarmed until the next activation. The
 * reports, overview and chart panels are reached through Reports(), Overview() and Panel(), and
 * their lists through ListLines.
 */
#include "seisekitime1_fixture.h"

class TestSeisekitime1Form : public QObject, public Seisekitime1Fixture {
    Q_OBJECT

private slots:
    // A fresh temporary folder for each test keeps the score file, page and roster written by one
    // test away from the next. The folder has to exist before SetUp runs.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        SetUp();
    }

    void textsAfterActivate()
    {
        AddRuns(23, kPupil, 1, 30);        // 20 points each
        AddRuns(2, kPupil, 1, 50, 3);      // 10 points each, three days ago
        AddRuns(4, kPupil + 1, 2, 30);     // somebody else
        // After Open, the labels below already reflect the runs added above, with no further
        // activation.
        auto form = Open();

        // Label28(0) gives ◎ for ten runs and ○ for one, so today's 23 level-1 runs show as two ◎
        // and three ○. A level that has runs is expected in green.
        QCOMPARE(Find<QLabel>(form.get(), u"Label2(1)"_s)->text(), u"◎◎○○○"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label2(1)"_s)->palette().color(QPalette::Window), QColor(0, 255, 0));
        // The other pupil's four level-2 runs are not the viewer's, so the level-2 marks stay
        // empty and grey.
        QCOMPARE(Find<QLabel>(form.get(), u"Label2(2)"_s)->text(), QString());
        QCOMPARE(Find<QLabel>(form.get(), u"Label2(2)"_s)->palette().color(QPalette::Window), QColor(128, 128, 128));
        // Label19 counts all 25 of the viewer's level-1 runs in the period, including the
        // three-day-old ones, and is expected in blue.
        QCOMPARE(Find<QLabel>(form.get(), u"Label19(1)"_s)->text(), u"◎◎○○○○○"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label19(1)"_s)->palette().color(QPalette::Window), QColor(0, 0, 255));
        // Today's total is 23 runs × 20 points = 460. Level 2, with no runs by the viewer, shows
        // dashes: five for today and six for the period.
        QCOMPARE(Find<QLabel>(form.get(), u"Label14(1)"_s)->text(), u"23回/460点"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label14(2)"_s)->text(), u"-----"_s);
        // The period adds the two older runs: 460 + 2 × 10 = 480 over 25 runs, the same as the
        // seven-day line.
        QCOMPARE(Find<QLabel>(form.get(), u"Label15(1)"_s)->text(), u"25回/480点"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label15(2)"_s)->text(), u"------"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label8(1)"_s)->text(), u"最近7日=25回 / 480点"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label7(2)"_s)->text(), u"目標=60秒 5回/100点(×1)"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label7(2)"_s)->palette().color(QPalette::Window), QColor(224, 224, 224));
        // Level 2's number, caption, tooltip and start button all carry the level number. The &2
        // in the button text makes 2 its accelerator.
        QCOMPARE(Find<QLabel>(form.get(), u"Label1(2)"_s)->text(), u"2"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label3(2)"_s)->text(), u"レベル2"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label3(2)"_s)->toolTip(), u"レベル2"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label9(2)"_s)->text(), u"2"_s);
        QCOMPARE(Find<QPushButton>(form.get(), u"Command4(2)"_s)->text(), u"ｽﾀｰﾄ(&2)"_s);
        QCOMPARE(Find<QPushButton>(form.get(), u"Command3(2)"_s)->text(), u"成績表示"_s);
        // In this fixture the explanation button is shown for level 1 only.
        QCOMPARE(Find<QPushButton>(form.get(), u"Command30(1)"_s)->isVisibleTo(form.get()), true);
        QCOMPARE(Find<QPushButton>(form.get(), u"Command30(2)"_s)->isVisibleTo(form.get()), false);
        QVERIFY(Find<QListView>(form.get(), u"List5(2)"_s)->isVisibleTo(form.get()));
        // Column 0 exists but is hidden, and with two levels no third column is made at all.
        QVERIFY(!Find<QWidget>(form.get(), u"Picture15(0)"_s)->isVisibleTo(form.get()));
        QVERIFY(!form->findChild<QWidget*>(u"Picture15(3)"_s));

        // Only the viewer's 23 runs today are counted; the other pupil's four are left out.
        QCOMPARE(Find<QLabel>(form.get(), u"Label18"_s)->text(), u"本日総回数＝23回"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label17"_s)->text(), u"起動後25分"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label12"_s)->text(), u"山田花子 小５"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label13"_s)->text(), u"7:みどり塾"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label11"_s)->text(), u"ケタワザ筆算"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label11"_s)->font().pointSize(), 24);
        QCOMPARE(Find<QLabel>(form.get(), u"Label28(0)"_s)->text(), u"◎＝10回　○＝1回"_s);
        QCOMPARE(Find<QRadioButton>(form.get(), u"Option1(1)"_s)->text(), u"累計順"_s);
        QCOMPARE(Find<QRadioButton>(form.get(), u"Option1(2)"_s)->text(), u"本日順"_s);
        // Option2(1) is checked on opening, and that choice gives Option1 the captions checked
        // above.
        QVERIFY(Find<QRadioButton>(form.get(), u"Option2(1)"_s)->isChecked());
        // Command8 is the teacher's button and stays hidden for a pupil.
        QCOMPARE(Find<QPushButton>(form.get(), u"Command8"_s)->isVisibleTo(form.get()), false);
        QCOMPARE(Find<QPushButton>(form.get(), u"Command1"_s)->text(), u"戻る(0)"_s);
        QVERIFY(Find<QPushButton>(form.get(), u"Command1"_s)->isEnabled());

        // Two columns share the width and need no scroll bar.
        QCOMPARE(Find<QWidget>(form.get(), u"Picture15(1)"_s)->width(), Tw(7296));
        QCOMPARE(Find<QScrollBar>(form.get(), u"HScroll1"_s)->isVisibleTo(form.get()), false);

        QCOMPARE(Find<QWidget>(form.get(), u"Picture2"_s)->isVisibleTo(form.get()), false);
        // One activation leaves the keys armed once. Opening the hub unloads name selection and
        // shows no message.
        QCOMPARE(form->KeysArmed(), 1);
        QCOMPARE(navigator_.calls, QStringList{u"UnloadNameSelection"_s});
        QCOMPARE(shell_.messages.size(), 0);
    }

    void pageAndChoiceBoxes()
    {
        // WebBrowser2 is expected to load this page file from the temporary folder.
        QFile page(dir_->filePath(u"PageSeisekisita.htm"_s));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>hello</body></html>");
        page.close();
        // The grade filter set before opening becomes Combo1's current entry, out of its 12.
        app_->gradeFilter = u"小５"_s;
        auto form = Open();
        auto* browser = Find<PageViewer>(form.get(), u"WebBrowser2"_s);
        QCOMPARE(QFileInfo(browser->CurrentFile()).fileName(), u"PageSeisekisita.htm"_s);
        // The browser is 2% wider than Picture3, with the product truncated to an int as the cast
        // does.
        QCOMPARE(browser->width(), static_cast<int>(Find<QWidget>(form.get(), u"Picture3"_s)->width() * 1.02));
        auto* combo1 = Find<QComboBox>(form.get(), u"Combo1"_s);
        QCOMPARE(combo1->count(), 12);
        QCOMPARE(combo1->currentText(), u"小５"_s);
        auto* combo2 = Find<QComboBox>(form.get(), u"Combo2"_s);
        QCOMPARE(combo2->count(), 5);
        QCOMPARE(combo2->itemText(0), u"　　　今週の全成績"_s);
        QCOMPARE(combo2->currentText(), u"　　１ヶ月間の全成績"_s);
        // With the one-month entry current, DateRange reports 3.
        QCOMPARE(form->Reports().DateRange(), 3);
    }

    void optionButtons()
    {
        auto form = Open();
        auto* option1_1 = Find<QRadioButton>(form.get(), u"Option1(1)"_s);
        auto* option1_2 = Find<QRadioButton>(form.get(), u"Option1(2)"_s);
        auto* option1_3 = Find<QRadioButton>(form.get(), u"Option1(3)"_s);
        // A line left from an earlier listing.
        auto* rows = qobject_cast<ReportListModel*>(Find<QListView>(form.get(), u"List5(1)"_s)->model());
        QVERIFY(rows);
        GradeTableRow old;
        old.level = 1;
        old.pupil = kPupil;
        old.seconds = 40;
        // An own-times row is put straight into the model, so the test can see the next option
        // empty the list.
        rows->SetRows(ReportRows::Table(ReportRows::Kind::OwnTimes, {old}));
        QCOMPARE(ListLines(form.get(), u"List5(1)"_s).size(), 1);

        // Option2(0) gives Option1 the best and today-only captions and empties List5(1) without
        // hiding it. The back button stays enabled and no wait overlay appears.
        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option2(0)"_s), Qt::LeftButton);
        QCOMPARE(option1_1->text(), u"BEST表示"_s);
        QCOMPARE(option1_2->text(), u"本日のみ"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label5"_s)->text(), u"ベスト成績"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label9(1)"_s)->text(), u"今日"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label10(2)"_s)->text(), u"今まで"_s);
        QCOMPARE(ListLines(form.get(), u"List5(1)"_s), QStringList{});
        QVERIFY(Find<QListView>(form.get(), u"List5(1)"_s)->isVisibleTo(form.get()));
        QVERIFY(Find<QPushButton>(form.get(), u"Command1"_s)->isEnabled());
        QVERIFY(!Find<QWidget>(form.get(), u"Picture2"_s)->isVisibleTo(form.get()));

        // Option2(1) switches to the points captions, and the heading follows whether the total or
        // today's order is chosen.
        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option2(1)"_s), Qt::LeftButton);
        QCOMPARE(option1_1->text(), u"合計累計"_s);
        QCOMPARE(option1_2->text(), u"合計本日"_s);
        QCOMPARE(option1_3->text(), u"すべて"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label5"_s)->text(), u"獲得ポイント（今まで順位）"_s);
        QTest::mouseClick(option1_2, Qt::LeftButton);
        QCOMPARE(Find<QLabel>(form.get(), u"Label5"_s)->text(), u"獲得ポイント（今日の順位）"_s);

        // A date range counts only while all results are chosen.
        auto* combo2 = Find<QComboBox>(form.get(), u"Combo2"_s);
        // Entry 4 is ignored here because Option1(3) is not chosen, so the range stays at 3. Once
        // Option1(3) is chosen, the same entry gives 5.
        form->Reports().Combo2_Click(4);
        QCOMPARE(form->Reports().DateRange(), 3);
        QTest::mouseClick(option1_3, Qt::LeftButton);
        QVERIFY(combo2->isVisibleTo(form.get()));
        form->Reports().Combo2_Click(4);
        QCOMPARE(form->Reports().DateRange(), 5);

        // The next activation puts the captions back without touching the headings.
        form->FormActivate();
        QCOMPARE(option1_1->text(), u"累計順"_s);
        QCOMPARE(option1_2->text(), u"本日順"_s);
        // Option1(1) is checked again, while Label9(1) keeps the heading set by Option2(0).
        QVERIFY(option1_1->isChecked());
        QCOMPARE(Find<QLabel>(form.get(), u"Label9(1)"_s)->text(), u"今日"_s);
    }

    void refreshShowsNewRuns()
    {
        auto form = Open();
        // A fresh open with no runs shows 0 runs today and dashes for the level-1 totals.
        QCOMPARE(Find<QLabel>(form.get(), u"Label18"_s)->text(), u"本日総回数＝0回"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label14(1)"_s)->text(), u"-----"_s);
        // A run comes back from the drill: every line of the column follows, marks included.
        AddRuns(10, kPupil, 1, 30);
        // The clock moves 120 seconds before the activation. Label17 therefore reads 27 minutes,
        // two more than the 25 seen on a fresh open.
        clock_.Advance(120);
        form->FormActivate();
        // Ten runs make exactly one ◎ and no ○, and 10 × 20 gives 200 points.
        QCOMPARE(Find<QLabel>(form.get(), u"Label2(1)"_s)->text(), u"◎"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label2(1)"_s)->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(Find<QLabel>(form.get(), u"Label19(1)"_s)->text(), u"◎"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label8(1)"_s)->text(), u"最近7日=10回 / 200点"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label14(1)"_s)->text(), u"10回/200点"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label18"_s)->text(), u"本日総回数＝10回"_s);
        QCOMPARE(Find<QLabel>(form.get(), u"Label17"_s)->text(), u"起動後27分"_s);
    }

    void keys_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<char>("key");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("currentLevel");
        // A digit key starts the level of that number. A key past the level count, such as 5 with
        // four levels, does nothing and leaves currentLevel at 0.
        QTest::newRow("1 starts level 1") << 2 << '1' << QStringList{u"StartDrillRun"_s} << 1;
        QTest::newRow("2 starts level 2") << 2 << '2' << QStringList{u"StartDrillRun"_s} << 2;
        QTest::newRow("5 with 4 levels") << 4 << '5' << QStringList{} << 0;
        // 'a' starts level 10 when there are ten levels.
        QTest::newRow("a with 10 levels") << 10 << 'a' << QStringList{u"StartDrillRun"_s} << 10;
        // '0' returns to name selection and starts no level.
        QTest::newRow("0 goes back") << 2 << '0' << QStringList{u"ShowNameSelection"_s} << 0;
    }
    void keys()
    {
        QFETCH(int, levels);
        QFETCH(char, key);
        QFETCH(QStringList, calls);
        QFETCH(int, currentLevel);
        SetLevels(levels);
        auto form = Open();
        // Clearing drops the UnloadNameSelection call made on opening, so only the calls caused by
        // the key are compared.
        navigator_.calls.clear();
        QTest::keyClick(form.get(), key);
        QCOMPARE(navigator_.calls, calls);
        QCOMPARE(app_->currentLevel, currentLevel);
        if (!calls.isEmpty()) {
            // The wait overlay stays up and the keys stay disarmed until the next refresh.
            QCOMPARE(form->KeysArmed(), 0);
            QVERIFY(Find<QWidget>(form.get(), u"Picture2"_s)->isVisibleTo(form.get()));
            // A second press of the same key adds no further call.
            QTest::keyClick(form.get(), key);
            QCOMPARE(navigator_.calls, calls);
        }
    }

    void keysReachTheFormFromAList()
    {
        auto form = Open();
        navigator_.calls.clear();
        // A key pressed while a list has the focus still reaches the form.
        QTest::keyClick(Find<QListView>(form.get(), u"List5(2)"_s), '2');
        QCOMPARE(navigator_.calls, QStringList{u"StartDrillRun"_s});
        QCOMPARE(app_->currentLevel, 2);
    }

    void keysBeforeTheRefreshDoNothing()
    {
        // Built and shown without Open, the form has had no refresh, so its keys are not armed and
        // currentLevel stays 0.
        auto form = std::make_unique<seisekitime1>(*app_, navigator_);
        form->show();
        QTest::keyClick(form.get(), '1');
        QCOMPARE(navigator_.calls, QStringList{});
        QCOMPARE(app_->currentLevel, 0);
    }

    void startButtonsAndOverview()
    {
        auto form = Open();
        navigator_.calls.clear();
        // Command4(n) starts level n, just as the key n does.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command4(2)"_s), Qt::LeftButton);
        QCOMPARE(navigator_.calls, QStringList{u"StartDrillRun"_s});
        QCOMPARE(app_->currentLevel, 2);

        // FormActivate runs between the starts, as it would on return from a drill, before the
        // next way in is tried.
        form->FormActivate();
        navigator_.calls.clear();
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command33"_s), Qt::LeftButton);
        auto* list6 = Find<QListWidget>(form.get(), u"List6"_s);
        QVERIFY(Find<QWidget>(form.get(), u"Picture4"_s)->isVisibleTo(form.get()));
        // List6 has one row per level; row 1 is level 2, as the double click below shows.
        QCOMPARE(list6->count(), 2);
        QVERIFY(list6->item(1)->text().contains(u"レベル2"_s));
        list6->setCurrentRow(1);
        form->Overview().List6_DblClick();
        QCOMPARE(navigator_.calls, QStringList{u"StartDrillRun"_s});
        QCOMPARE(app_->currentLevel, 2);
        // Command32 closes the overview again.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command32"_s), Qt::LeftButton);
        QVERIFY(!Find<QWidget>(form.get(), u"Picture4"_s)->isVisibleTo(form.get()));

        form->FormActivate();
        navigator_.calls.clear();
        // Clicking the level caption starts level 1 and, unlike the start button, also unloads the
        // hub.
        QTest::mouseClick(Find<QLabel>(form.get(), u"Label3(1)"_s), Qt::LeftButton);
        QCOMPARE(navigator_.calls, (QStringList{u"StartDrillRun"_s, u"UnloadHub"_s}));
        QCOMPARE(app_->currentLevel, 1);
    }

    void overPracticeOverlay()
    {
        AddRuns(30, kPupil, 1, 30);
        AddRuns(30, kPupil, 2, 30);
        // Level 2, the final level, is run too often but not cleared.
        app_->criteria[2].clearPoints = 100000;
        auto form = Open();
        // Level 1 keeps its criteria, and its column is expected to carry the overlay text after
        // thirty runs.
        auto* text1 = Find<QLineEdit>(form.get(), u"Text1(1)"_s);
        QVERIFY(text1->isVisibleTo(form.get()));
        QCOMPARE(text1->text(), u"やりすぎ禁止"_s);
        // The last level never carries the overlay.
        QVERIFY(!Find<QLineEdit>(form.get(), u"Text1(2)"_s)->isVisibleTo(form.get()));
    }

    void scrollingColumns()
    {
        // With five levels, four columns fit in view, so the scroll bar runs from 1 to 5 − 4 + 1 =
        // 2.
        SetLevels(5);
        auto form = Open();
        auto* scroll = Find<QScrollBar>(form.get(), u"HScroll1"_s);
        QVERIFY(scroll->isVisibleTo(form.get()));
        QCOMPARE(scroll->minimum(), 1);
        QCOMPARE(scroll->maximum(), 2);
        auto* column1 = Find<QWidget>(form.get(), u"Picture15(1)"_s);
        auto* column2 = Find<QWidget>(form.get(), u"Picture15(2)"_s);
        // When scrolling, each column is Tw(3456) wide, narrower than in the two-column layout,
        // and the columns sit side by side.
        QCOMPARE(column1->width(), Tw(3456));
        QCOMPARE(column1->x(), 0);
        QCOMPARE(column2->x(), Tw(3456));
        // Scrolling to 2 makes column 2 the first visible column, at x 0.
        scroll->setValue(2);
        QCOMPARE(form->FirstVisibleColumn(), 2);
        QCOMPARE(column2->x(), 0);
        // The column scrolled away on the left is out of sight.
        QVERIFY(column1->x() >= column1->parentWidget()->width());
        // An activation keeps the scrolled position.
        form->FormActivate();
        // FirstVisibleColumn stays at 2 through the activation.
        QCOMPARE(form->FirstVisibleColumn(), 2);
        QCOMPARE(column2->x(), 0);
    }

    void explanationButton()
    {
        auto form = Open();
        // Command30(1) asks the navigator for the explanation and records level 1's address as the
        // selected one.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command30(1)"_s), Qt::LeftButton);
        QCOMPARE(navigator_.calls.last(), u"ShowExplanation"_s);
        QCOMPARE(app_->selectedExplanationUrl, app_->explanationUrl[1]);
    }

    void rankingsAndTablesFromTheOptions()
    {
        // Three pupils: the viewer and a classmate in year 5, and a pupil in year 3.
        const QString roster = u"7,2015,0,0,\"山田花子\",0,\"\",\"\"\r\n8,2015,0,0,\"佐藤一郎\",0,\"\",\"\"\r\n"
                               u"9,2017,0,0,\"鈴木次郎\",0,\"\",\"\"\r\n"_s;
        QFile file(dir_->filePath(u"新名簿.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The roster file is read as CP932, so the text is encoded before it is written.
        file.write(EncodeCp932(roster).value());
        file.close();
        QVERIFY(LoadRoster(*app_).ok());
        AddRuns(1, kPupil, 1, 40);
        AddRuns(1, 8, 1, 40);
        AddRuns(1, 9, 1, 55);
        // Pupil 9 has a level-1 run today and a level-2 run three days ago.
        AddRuns(1, 9, 2, 30, 3);
        app_->gradeFilter = u"全学年"_s;
        auto form = Open();
        auto* option1_2 = Find<QRadioButton>(form.get(), u"Option1(2)"_s);
        auto check = [&](const QString& list, const QStringList& lines) {
            QCOMPARE(ListLines(form.get(), list), lines);
            QVERIFY(option1_2->isEnabled());
            QVERIFY(Find<QRadioButton>(form.get(), u"Option2(2)"_s)->isEnabled());
            QVERIFY(Find<QPushButton>(form.get(), u"Command1"_s)->isEnabled());
            QVERIFY(!Find<QWidget>(form.get(), u"Picture2"_s)->isVisibleTo(form.get()));
        };

        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option2(0)"_s), Qt::LeftButton);
        // Equal times share a rank and the next rank is skipped: 40, 40 and 55 seconds rank 1, 1
        // and 3. Only the viewer's line carries the viewer mark at both ends.
        check(u"List5(1)"_s, {u"1●山田花子　    40 ●"_s, u"1⑤佐藤一郎　    40 　"_s, u"3③鈴木次郎　    55 　"_s});
        // Pupil 9's three-day-old level-2 run still ranks 1, and the two pupils without a level-2
        // run follow unranked.
        check(u"List5(2)"_s, {u"1③鈴木次郎　    30 　"_s, u"--●山田花子　------ ●"_s, u"--⑤佐藤一郎　------ 　"_s});

        auto* combo1 = Find<QComboBox>(form.get(), u"Combo1"_s);
        combo1->setCurrentText(u"小３"_s);
        // setCurrentText does not emit activated, so the test emits it to run the filter as a
        // user's choice would.
        emit combo1->activated(combo1->currentIndex());
        // Filtered to grade 3, only pupil 9 is left. Filtered back to grade 5, level 2 has only
        // the two unranked lines.
        check(u"List5(1)"_s, {u"3③鈴木次郎　    55 　"_s});
        combo1->setCurrentText(u"小５"_s);
        emit combo1->activated(combo1->currentIndex());
        check(u"List5(2)"_s, {u"--●山田花子　------ ●"_s, u"--⑤佐藤一郎　------ 　"_s});

        // Today's results of the group, with the display score of each time.
        QTest::mouseClick(option1_2, Qt::LeftButton);
        QCOMPARE(Find<QLabel>(form.get(), u"Label5"_s)->text(), u"本日の成績"_s);
        // Each 40-second run today is expected with 6 display points, and TableKind reports 2 for
        // this table.
        check(u"List5(1)"_s, {u"  40秒 10:00●山田花子　●6"_s, u"  40秒 10:00⑤佐藤一郎　⑤6"_s});
        QCOMPARE(form->Reports().TableKind(), 2);

        // Points today, most first.
        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option2(1)"_s), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(form.get(), u"Label5"_s)->text(), u"獲得ポイント（今日の順位）"_s);
        // Both grade-5 pupils have 10 points, both today and in total, so they share rank 1. No
        // grade-5 pupil has a level-2 run today.
        check(u"List5(1)"_s, {u"1●山田花子　 10/   10"_s, u"1⑤佐藤一郎　 10/   10"_s});
        check(u"List5(2)"_s, {});

        // All results of the date range, points first in the points display.
        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option1(3)"_s), Qt::LeftButton);
        // The range table puts points first: 6 for 40 seconds. Back on all grades, pupil 9's
        // three-day-old 30-second run shows 11 points.
        check(u"List5(1)"_s, {u"    6 12/12●山田花子　●40秒"_s, u"    6 12/12⑤佐藤一郎　⑤40秒"_s});
        combo1->setCurrentText(u"全学年"_s);
        emit combo1->activated(combo1->currentIndex());
        check(u"List5(2)"_s, {u"   11 12/09③鈴木次郎　③30秒"_s});

        // The viewer's own times, then the chart of them.
        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option2(2)"_s), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(form.get(), u"Label5"_s)->text(), u"個人別ﾀｲﾑ"_s);
        // Own times list only the viewer's single run. List2 lists every roster pupil with grade
        // and number.
        check(u"List5(1)"_s, {u"2026/12/12 10:00:00  40秒"_s});
        check(u"List5(2)"_s, {});
        QCOMPARE(ListLines(form.get(), u"List2"_s),
                 (QStringList{u"小5 / 山田花子/7"_s, u"小5 / 佐藤一郎/8"_s, u"小3 / 鈴木次郎/9"_s}));
        auto* command17 = Find<QPushButton>(form.get(), u"Command17"_s);
        QVERIFY(command17->isVisibleTo(form.get()));
        // Command17 opens the chart for the viewer. The chart's text steps are read to tell whose
        // chart was drawn.
        QTest::mouseClick(command17, Qt::LeftButton);
        QVERIFY(Find<QWidget>(form.get(), u"Picture11"_s)->isVisibleTo(form.get()));
        QCOMPARE(form->Panel().GraphPupil(), kPupil);
        auto texts = [&] {
            QStringList t;
            for (const DrawStep& s : Find<ChartWidget>(form.get(), u"Picture12"_s)->Steps())
                if (s.kind == DrawStep::Kind::Text)
                    t << s.text;
            return t;
        };
        QVERIFY(texts().contains(u"山田花子"_s));
        QVERIFY(texts().contains(u"ケタワザ筆算 レベル2"_s));

        // Another pupil chosen from the list; then the report printed without a printer.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command25"_s), Qt::LeftButton);
        auto* list2 = Find<QListView>(form.get(), u"List2"_s);
        QVERIFY(list2->isVisibleTo(form.get()));
        // Row 2 of List2 is pupil 9, and Command24(0) redraws the chart for the selected pupil.
        list2->selectionModel()->select(list2->model()->index(2, 0), QItemSelectionModel::Select);
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command24(0)"_s), Qt::LeftButton);
        QCOMPARE(form->Panel().GraphPupil(), 9);
        QVERIFY(texts().contains(u"鈴木次郎"_s));
        QVERIFY(!texts().contains(u"山田花子"_s));

        RecordingPrinter printer;
        form->Panel().SetReportPrinter(&printer);
        // With no printer name, the report goes to a PDF in the temporary folder, named from the
        // fixture's clock, and one message gives the file name. With a name set, it prints and
        // names the printer.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command21(1)"_s), Qt::LeftButton);
        QCOMPARE(printer.calls.size(), 1);
        QVERIFY(printer.calls[0].startsWith(u"WritePdf "_s + dir_->path() + u"/成績グラフ_20261212_100000"_s));
        QCOMPARE(shell_.messages.size(), 1);
        QVERIFY(shell_.messages[0].text.contains(u"成績グラフ_20261212_100000.pdf"_s));
        printer.name = u"事務室のプリンター"_s;
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command21(1)"_s), Qt::LeftButton);
        QCOMPARE(printer.calls.last(), u"Print"_s);
        QCOMPARE(shell_.messages.last().text, u"プリンター「事務室のプリンター」に印刷しました。"_s);

        // Command18 closes the chart.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command18"_s), Qt::LeftButton);
        QVERIFY(!Find<QWidget>(form.get(), u"Picture11"_s)->isVisibleTo(form.get()));
        // Any option hides the graph button again.
        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option2(0)"_s), Qt::LeftButton);
        QVERIFY(!command17->isVisibleTo(form.get()));
    }

    void columnsScrolledIntoViewGetTheirLines()
    {
        SetLevels(6);
        app_->gradeFilter = u"全学年"_s;
        // The roster is filled in app_ directly rather than from a file, with both pupils in one
        // cohort year.
        app_->roster.schoolYear = 2026;
        for (int p : {7, 8}) {
            app_->roster.pupilNumberByLine.push_back(p);
            app_->roster.pupilNameByNumber[static_cast<size_t>(p)] = p == 7 ? u"山田花子"_s : u"佐藤一郎"_s;
            app_->roster.cohortYearByNumber[static_cast<size_t>(p)] = 2015;
        }
        app_->roster.rosterCount = 2;
        // Only pupil 8 has a run: level 6 at 33 seconds.
        AddRuns(1, 8, 6, 33);
        auto form = Open();
        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option2(0)"_s), Qt::LeftButton);
        QCOMPARE(ListLines(form.get(), u"List5(1)"_s), (QStringList{u"--●山田花子　------ ●"_s, u"--⑤佐藤一郎　------ 　"_s}));
        // Level 6 lies beyond the four columns in view: its lines come with the scroll bar.
        Find<QScrollBar>(form.get(), u"HScroll1"_s)->setValue(3);
        QCOMPARE(ListLines(form.get(), u"List5(6)"_s), (QStringList{u"1⑤佐藤一郎　    33 　"_s, u"--●山田花子　------ ●"_s}));
        // A new listing replaces what was waiting for columns out of view.
        Find<QScrollBar>(form.get(), u"HScroll1"_s)->setValue(1);
        QTest::mouseClick(Find<QRadioButton>(form.get(), u"Option1(2)"_s), Qt::LeftButton);
        Find<QScrollBar>(form.get(), u"HScroll1"_s)->setValue(3);
        // The new today table reaches List5(6) once that column comes into view, with 9 display
        // points for 33 seconds. Level 5 has no run, so List5(5) stays empty.
        QCOMPARE(ListLines(form.get(), u"List5(6)"_s), (QStringList{u"  33秒 10:00⑤佐藤一郎　⑤9"_s}));
        QCOMPARE(ListLines(form.get(), u"List5(5)"_s), QStringList{});
    }

    void scoreFileErrorEndsTheProgram()
    {
        // A folder where the score file should be cannot be read as records.
        QVERIFY(QDir(dir_->path()).mkdir(u"成績累積データ.dat"_s));
        auto form = Open();
        // The failed read ends the program with 1 after a single message. The keys are left
        // unarmed, so the key below starts nothing.
        QCOMPARE(shell_.endedWith, 1);
        QVERIFY(app_->programEnded);
        QCOMPARE(shell_.messages.size(), 1);
        QCOMPARE(form->KeysArmed(), 0);
        QTest::keyClick(form.get(), '1');
        QVERIFY(!navigator_.calls.contains(u"StartDrillRun"_s));
    }
};

QTEST_MAIN(TestSeisekitime1Form)
#include "tst_seisekitime1_form.moc"
