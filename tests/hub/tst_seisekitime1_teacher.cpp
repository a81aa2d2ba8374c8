// The hub form as the teacher meets it: the teacher panel, its printing, and data folders that
// cannot be written or reached.
#include "seisekitime1_fixture.h"

class TestSeisekitime1Teacher : public QObject, public Seisekitime1Fixture {
    Q_OBJECT

private slots:
    // Each test gets its own temporary data folder, made before SetUp so that the fixture can use
    // it.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        SetUp();
    }

    void teacherPanel()
    {
        // With this name as the pupil, the teacher controls Command8 and Command24(1) are shown.
        app_->pupilName = u"先生"_s;
        QFile common(dir_->filePath(u"共通データ.txt"_s));
        QVERIFY(common.open(QIODevice::WriteOnly));
        common.write("4\r\nschool\r\n0\r\n1\r\nfifth item\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
        common.close();
        auto form = Open();
        auto* command8 = Find<QPushButton>(form.get(), u"Command8"_s);
        QVERIFY(command8->isVisibleTo(form.get()));
        QVERIFY(Find<QPushButton>(form.get(), u"Command24(1)"_s)->isVisibleTo(form.get()));
        QTest::mouseClick(command8, Qt::LeftButton);
        QVERIFY(Find<QWidget>(form.get(), u"Picture7"_s)->isVisibleTo(form.get()));
        QCOMPARE(Find<QLineEdit>(form.get(), u"Text2"_s)->text(), u"fifth item"_s);

        // No level starts while the teacher panel is open.
        navigator_.calls.clear();
        QTest::keyClick(form.get(), '1');
        // Neither the key nor a direct Command4_Click(1) reaches the navigator while the teacher
        // panel is open.
        form->Command4_Click(1);
        QCOMPARE(navigator_.calls, QStringList{});

        // Command15 writes ステップ原.dat in the data folder, and every one of its 79992 bytes is
        // expected to be zero.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command15"_s), Qt::LeftButton);
        QFile step(dir_->filePath(u"ステップ原.dat"_s));
        QVERIFY(step.open(QIODevice::ReadOnly));
        const QByteArray bytes = step.readAll();
        QCOMPARE(bytes.size(), 79992);
        QCOMPARE(bytes.count('\0'), 79992);

        // Closing the panel with Command12 is enough for the next key to start level 1, with no
        // activation in between.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command12"_s), Qt::LeftButton);
        QVERIFY(!Find<QWidget>(form.get(), u"Picture7"_s)->isVisibleTo(form.get()));
        QTest::keyClick(form.get(), '1');
        QCOMPARE(navigator_.calls, QStringList{u"StartDrillRun"_s});

        // FormActivate re-arms the form after that start. Each of the two teacher buttons then
        // opens its screen and unloads the hub.
        form->FormActivate();
        navigator_.calls.clear();
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command10(1)"_s), Qt::LeftButton);
        QCOMPARE(navigator_.calls, (QStringList{u"ShowCriteriaEditor"_s, u"UnloadHub"_s}));
        navigator_.calls.clear();
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command10(0)"_s), Qt::LeftButton);
        QCOMPARE(navigator_.calls, (QStringList{u"ShowRecordsManager"_s, u"UnloadHub"_s}));
        QCOMPARE(shell_.messages.size(), 0);
    }

    void dataFolderThatCannotBeWrittenIsShownToTheTeacher_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("writable: nothing shown") << true;
        QTest::newRow("missing folder") << false;
    }
    void dataFolderThatCannotBeWrittenIsShownToTheTeacher()
    {
        QFETCH(bool, writable);
        app_->pupilName = u"先生"_s;
        // This folder does not exist under the temporary folder, and the warning must name its
        // path.
        if (!writable)
            app_->paths.dataFolder = dir_->path() + u"/なくなったフォルダ/"_s;
        auto form = Open();
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command8"_s), Qt::LeftButton);
        auto* warning = Find<QLabel>(form.get(), u"DataFolderWarning"_s);
        QCOMPARE(warning->isVisibleTo(form.get()), !writable);
        if (!writable)
            QVERIFY2(warning->text().contains(app_->paths.dataFolder), qPrintable(warning->text()));
    }

    // Runs wait on this PC while the shared folder is away: the page says so plainly and shows no
    // figures built from those runs alone; once the folder is back, the next look at it moves them
    // into the score file and shows the full figures.
    void unreachableFolderSaidPlainlyThenMerged()
    {
        QTemporaryDir programFolder;
        // The program folder holds the spool of unsent runs, so it is kept apart from the data
        // folder that is moved away below.
        app_->paths.appFolder = programFolder.path() + u"/"_s;
        const QString folder = app_->paths.dataFolder;
        const QString away = dir_->path() + u"_away"_s;
        auto form = Open();
        auto* mark = Find<QLabel>(form.get(), u"UnsentMark"_s);
        QVERIFY(!mark->isVisibleTo(form.get()));

        ScoreRecord r;
        r.playDate = DateSerial(clock_.Today());
        r.pupilNumber = kPupil;
        r.level = 1;
        r.seconds = 50;
        QFile spool(programFolder.filePath(u"未送信成績.dat"_s));
        QVERIFY(spool.open(QIODevice::WriteOnly));
        // Two of the viewer's level-1 runs on today's date, at 50 and 51 seconds, wait in the
        // spool.
        spool.write(EncodeScoreRecord(r));
        r.seconds = 51;
        spool.write(EncodeScoreRecord(r));
        spool.close();

        // Renaming the data folder makes it unreachable without deleting it, so it can be put back
        // afterwards.
        QVERIFY(QDir().rename(dir_->path(), away));
        form->FormActivate();
        QVERIFY(mark->isVisibleTo(form.get()));
        // The mark counts the spooled records, here 2.
        QCOMPARE(mark->text(), u"未送信 2件"_s);
        auto* line = Find<QLabel>(form.get(), u"DataReachLine"_s);
        QVERIFY(line->isVisibleTo(form.get()));
        QCOMPARE(line->text(), u"共有フォルダが見つかりません。今日の成績はこのパソコンに保存しています。"_s);
        // These figures stay empty rather than being built from the two spooled runs alone.
        for (const QString& name : {u"Label14(1)"_s, u"Label15(1)"_s, u"Label8(1)"_s, u"Label2(1)"_s, u"Label18"_s})
            QVERIFY2(Find<QLabel>(form.get(), name)->text().isEmpty(), qPrintable(name));
        QVERIFY(!Find<QListView>(form.get(), u"List5(1)"_s)->isVisibleTo(form.get()));
        QVERIFY(!Find<QPushButton>(form.get(), u"Command3(1)"_s)->isEnabled());

        QVERIFY(QDir().rename(away, dir_->path()));
        // With the folder back, this activation moves both spooled runs into the score file, and 2
        // runs at 10 points each give 2回/20点.
        form->FormActivate();
        QVERIFY(!line->isVisibleTo(form.get()));
        QVERIFY(!mark->isVisibleTo(form.get()));
        QCOMPARE(Find<QLabel>(form.get(), u"Label14(1)"_s)->text(), u"2回/20点"_s);
        QVERIFY(Find<QListView>(form.get(), u"List5(1)"_s)->isVisibleTo(form.get()));
        QVERIFY(Find<QPushButton>(form.get(), u"Command3(1)"_s)->isEnabled());
        const auto stored = ReadRecentScoreRecords(ScoreFile(), kLoadWindow);
        QVERIFY2(stored.ok(), qPrintable(stored.error()));
        QCOMPARE(stored->size(), size_t(2));
        // The data folder path is unchanged after the outage.
        QCOMPARE(app_->paths.dataFolder, folder);
    }

    void teacherPanelWithoutCommonFile()
    {
        app_->pupilName = u"先生"_s;
        // No 共通データ.txt is written in this test, so opening the panel leaves Text2 empty and gives
        // one message that names the file.
        auto form = Open();
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command8"_s), Qt::LeftButton);
        QCOMPARE(Find<QLineEdit>(form.get(), u"Text2"_s)->text(), QString());
        QCOMPARE(shell_.messages.size(), 1);
        QVERIFY(shell_.messages.at(0).text.contains(u"共通データ.txt"_s));
    }

    // The teacher's "印刷" before any pupil was chosen prints nothing and says why.
    void teacherPrintNeedsAPupil()
    {
        app_->pupilName = u"先生"_s;
        auto form = Open();
        RecordingPrinter printer;
        form->Panel().SetReportPrinter(&printer);
        auto* print = Find<QPushButton>(form.get(), u"Command24(1)"_s);
        QVERIFY(print->isVisibleTo(form.get()));
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(printer.calls.isEmpty());
        QCOMPARE(shell_.messages.size(), 1);
        QVERIFY2(shell_.messages[0].text.contains(u"生徒が選ばれていません"_s), qPrintable(shell_.messages[0].text));
        // GraphPupil 0 is the state before any pupil is chosen, and the refused print leaves it
        // that way.
        QCOMPARE(form->Panel().GraphPupil(), 0);
    }
};

QTEST_MAIN(TestSeisekitime1Teacher)
#include "tst_seisekitime1_teacher.moc"
