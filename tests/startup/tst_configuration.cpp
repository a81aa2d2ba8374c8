/*
 * Qt Test cases for LoadConfiguration and its helpers. Most cases build a complete installation
 * with DataTreeFixture, optionally break or rewrite one file, then load into a fresh AppState from
 * the program folder. They then check the resulting paths, settings, criteria and sound roles, or
 * check that the error names the offending file and a given phrase. SplitSchoolItem,
 * ProgramFolderName and ResolveDataRoot are tested on strings alone. A final case compares
 * snapshots of the whole tree to show that loading writes nothing.
 */
#include "data_tree_fixture.h"

#include "media/sound_cues.h"
#include "startup/app_state.h"
#include "results/program_configuration.h"

#include <QDirIterator>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Names, sizes and modification times of every file under a folder.
QStringList Snapshot(const QString& folder)
{
    QStringList out;
    // Folders are listed as well as files, so a newly created folder shows up, not only a changed
    // file.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // Modification time to the millisecond catches a file rewritten with the same content and
        // size.
        out << u"%1 %2 %3"_s.arg(fi.filePath()).arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
    }
    // Sorting makes the snapshot independent of the order in which the iterator walks the tree.
    out.sort();
    return out;
}

} // namespace

class TestConfiguration : public QObject {
    Q_OBJECT
private slots:
    // In these rows, an item that starts with a digit and has at least five characters gives its
    // first five characters as the code, even with letters among them as in 12ab3, unless all five
    // are zeros. 00000塾 and the two-character 3組 stay whole as the name.
    void schoolItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("code and name") << u"01234塾"_s << u"01234"_s << u"塾"_s;
        QTest::newRow("zeros are no code") << u"00000塾"_s << QString() << u"00000塾"_s;
        QTest::newRow("number stops at letter") << u"12ab3塾"_s << u"12ab3"_s << u"塾"_s;
        QTest::newRow("plain name") << u"ケタワザ塾"_s << QString() << u"ケタワザ塾"_s;
        QTest::newRow("short name") << u"塾"_s << QString() << u"塾"_s;
        QTest::newRow("short name starting with a digit") << u"3組"_s << QString() << u"3組"_s;
        QTest::newRow("code only") << u"12345"_s << u"12345"_s << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("long name after code") << u"98765ケタワザ学習塾 本校"_s << u"98765"_s << u"ケタワザ学習塾 本校"_s;
    }
    void schoolItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QString, name);
        const SchoolItem split = SplitSchoolItem(item);
        QCOMPARE(split.code, code);
        QCOMPARE(split.name, name);
    }

    void programFolderName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("unix") << u"/opt/juku/ケタワザ"_s << u"ケタワザ"_s;
        QTest::newRow("trailing separator") << u"/opt/juku/ケタワザ/"_s << u"ケタワザ"_s;
        QTest::newRow("windows") << u"C:\\progs\\drill1"_s << u"drill1"_s;
        QTest::newRow("no separator") << u"drill1"_s << u"drill1"_s;
    }
    void programFolderName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(ProgramFolderName(folder), name);
    }

    void loadsCompleteTree()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        auto app = std::make_unique<AppState>();
        const Status st = LoadConfiguration(*app, tree.programFolder());
        QVERIFY2(st.ok(), qPrintable(st.error()));
        // The program folder gains a trailing separator. dataFolder is the data root plus the
        // program folder's own name, so this program reads its criteria from the fixture's ケタワザ
        // data folder.
        QCOMPARE(app->paths.appFolder, tree.programFolder() + u"/"_s);
        QCOMPARE(app->paths.dataRoot, tree.dataRoot());
        QCOMPARE(app->paths.programFolderName, u"ケタワザ"_s);
        QCOMPARE(app->paths.dataFolder, tree.dataRoot() + u"ケタワザ/"_s);
        QCOMPARE(app->paths.soundFolder, tree.dataRoot() + u"音フォルダ/"_s);
        // The month 4 and the item 01234ケタワザ塾 come from the first line of the common file, with
        // the item split into code and name.
        QCOMPARE(app->schoolYearStartMonth, 4.0);
        QCOMPARE(app->schoolCode, u"01234"_s);
        QCOMPARE(app->schoolName, u"ケタワザ塾"_s);
        QCOMPARE(app->includeFlaggedPupils, 0.0);
        QCOMPARE(app->programTitle, u"ケタワザ筆算"_s);
        QCOMPARE(app->allLevelsOpen, 1);
        // criteria is indexed by level from 1. Level 2 is the second data line after the header,
        // 80,120,…,1.5.
        QCOMPARE(app->criteria[2].lowestPassTime, 120);
        QCOMPARE(app->criteria[2].pointMultiplier, 1.5f);
        // 正解音2 gives the count text 2. Variants are indexed from 1, so fugoukaku, the first file
        // name of 不合格音1, is variants[1].
        QCOMPARE(app->soundRoles[kRoleCorrect2].countText, u"2"_s);
        QCOMPARE(app->soundRoles[kRoleFail1].variants[1], u"fugoukaku"_s);
    }

    // The path file names the root with Windows separators; here they are separators too.
    void dataRootWithBackslashes()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        QString root = tree.dataRoot();
        // Rewrites only the path file, turning every separator of the data root into a backslash.
        root.replace(u'/', u'\\');
        QVERIFY(WriteCp932(tree.pathFile(), DataTreeFixture::PathFileText(root)));
        auto app = std::make_unique<AppState>();
        const Status st = LoadConfiguration(*app, tree.programFolder());
        QVERIFY2(st.ok(), qPrintable(st.error()));
        // dataRoot keeps the backslashes as written, and the criteria still load, so lookups treat
        // them as separators.
        QCOMPARE(app->paths.dataRoot, root);
        QCOMPARE(app->paths.dataFolder, root + u"ケタワザ/"_s);
        QCOMPARE(app->criteria[1].targetTime, 60);
    }

    // The path file's first item: absolute roots as written, relative ones from the path file's
    // folder (the program folder's parent), so a tree moved as a whole finds its own data.
    void dataRootResolved_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("resolved");
        // The parent of the program folder passed below; relative roots resolve against it.
        const QString parent = u"/srv/school/progs"_s;
        QTest::newRow("absolute") << u"/srv/juku/data/"_s << u"/srv/juku/data/"_s;
        QTest::newRow("absolute without separator") << u"/srv/juku/data"_s << u"/srv/juku/data"_s;
        QTest::newRow("drive letter") << u"D:\\juku\\data\\"_s << u"D:\\juku\\data\\"_s;
        QTest::newRow("share") << u"\\\\server\\juku\\"_s << u"\\\\server\\juku\\"_s;
        QTest::newRow("empty stays empty") << QString() << QString();
        QTest::newRow("beside the program folder") << u"data/"_s << parent + u"/data/"_s;
        QTest::newRow("dot") << u"./data/"_s << parent + u"/data/"_s;
        // ../data/ climbs from /srv/school/progs to /srv/school/data/.
        QTest::newRow("up one") << u"../data/"_s << u"/srv/school/data/"_s;
        // A relative root written with backslashes comes out with slashes once resolved, while an
        // absolute root is kept exactly as written.
        QTest::newRow("Windows separators") << u"..\\共有\\データ\\"_s << u"/srv/school/共有/データ/"_s;
        QTest::newRow("relative without separator") << u"data"_s << parent + u"/data"_s;
    }
    void dataRootResolved()
    {
        QFETCH(QString, written);
        QFETCH(QString, resolved);
        QCOMPARE(ResolveDataRoot(u"/srv/school/progs/ケタワザ"_s, written), resolved);
        // The same program folder with a trailing separator must resolve identically.
        QCOMPARE(ResolveDataRoot(u"/srv/school/progs/ケタワザ/"_s, written), resolved);
    }

    // A whole tree copied elsewhere reads its own copy of the data, not the original's.
    void relativeRootFollowsTheTree()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        // A relative root, resolved from the progs folder, points at the data folder beside it.
        QVERIFY(WriteCp932(tree.pathFile(), DataTreeFixture::PathFileText(u"../data/"_s)));
        QTemporaryDir moved;
        QVERIFY(moved.isValid());
        // Both folders move into a second temporary folder, so the old paths no longer exist.
        QVERIFY(QDir().rename(tree.root() + u"/progs"_s, moved.path() + u"/progs"_s));
        QVERIFY(QDir().rename(tree.root() + u"/data"_s, moved.path() + u"/data"_s));
        auto app = std::make_unique<AppState>();
        const Status st = LoadConfiguration(*app, moved.path() + u"/progs/ケタワザ"_s);
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(app->paths.dataRoot, moved.path() + u"/data/"_s);
        QCOMPARE(app->paths.dataFolder, moved.path() + u"/data/ケタワザ/"_s);
        QCOMPARE(app->criteria[1].targetTime, 60);
    }

    void oddButReadable_data()
    {
        QTest::addColumn<QString>("commonText");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("schoolName");
        QTest::addColumn<double>("month");
        QTest::newRow("no final line end") << u"4,\"01234ケタワザ塾\",0,0\n0,0,0,0,0,0"_s << false << u"ケタワザ塾"_s << 4.0;
        // An opening quote with no closing one runs to the line end, so the name takes in ,0,0.
        // The second line then carries eight items, which keeps the total at ten.
        QTest::newRow("unbalanced quote ends at line end")
            << u"4,\"ケタワザ塾,0,0\n0,0,0,0,0,0,0,0\n"_s << false << u"ケタワザ塾,0,0"_s << 4.0;
        QTest::newRow("saved as UTF-8") << u"4,\"01234ケタワザ塾\",0,0\n0,0,0,0,0,0\n"_s << true << u"ケタワザ塾"_s << 4.0;
        // A month that is not a number reads as 0 instead of failing the load.
        QTest::newRow("non-numeric month") << u"四月,ケタワザ塾,0,0\n0,0,0,0,0,0\n"_s << false << u"ケタワザ塾"_s << 0.0;
        // Items separated by line ends count the same as items separated by commas.
        QTest::newRow("one item a line") << u"4\n01234ケタワザ塾\n0\n0\n0\n0\n0\n0\n0\n0\n"_s << false << u"ケタワザ塾"_s << 4.0;
    }
    void oddButReadable()
    {
        QFETCH(QString, commonText);
        QFETCH(bool, utf8);
        QFETCH(QString, schoolName);
        QFETCH(double, month);
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        // The UTF-8 row bypasses the CP932 writer and writes the text's bytes as they are.
        if (utf8)
            QVERIFY(WriteBytes(tree.commonFile(), commonText.toUtf8()));
        else
            QVERIFY(WriteCp932(tree.commonFile(), commonText));
        auto app = std::make_unique<AppState>();
        const Status st = LoadConfiguration(*app, tree.programFolder());
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(app->schoolName, schoolName);
        QCOMPARE(app->schoolYearStartMonth, month);
    }

    void failure_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("named");   // relative to the temporary folder
        QTest::addColumn<QString>("phrase");
        QTest::newRow("path file missing") << u"remove path"_s << u"/progs/パスデータ.txt"_s << u"見つかりません"_s;
        // The short path file holds the root and eight zeros on one line: nine items, against ten
        // in the complete one.
        QTest::newRow("path file short") << u"short path"_s << u"/progs/パスデータ.txt"_s << u"項目が足りません"_s;
        QTest::newRow("common file missing") << u"remove common"_s << u"/data/共通データ.txt"_s << u"見つかりません"_s;
        // Likewise, the short common file has 4 + 5 = 9 items against ten.
        QTest::newRow("common file short") << u"short common"_s << u"/data/共通データ.txt"_s << u"項目が足りません"_s;
        QTest::newRow("common file empty") << u"empty common"_s << u"/data/共通データ.txt"_s << u"項目が足りません"_s;
        // A folder in place of the common file is reported as a folder, not as missing.
        QTest::newRow("common name is a folder") << u"folder common"_s << u"/data/共通データ.txt"_s << u"フォルダ"_s;
        QTest::newRow("criteria missing") << u"remove criteria"_s << u"/data/ケタワザ/タイム回数データ.txt"_s << u"見つかりません"_s;
        QTest::newRow("sound roles missing") << u"remove sound"_s << u"/data/音フォルダ/新音ファイル.txt"_s << u"見つかりません"_s;
        // Without a trailing separator the root is joined to the file name as it stands, so the
        // lookup goes to <tmp>/data共通データ.txt.
        QTest::newRow("root without separator") << u"root no slash"_s << u"/data共通データ.txt"_s << u"見つかりません"_s;
        // Accepted silently before, these stopped a pupil mid-run.
        QTest::newRow("criteria garbage") << u"garbage criteria"_s << u"/data/ケタワザ/タイム回数データ.txt"_s
                                          << u"レベル1 の 目標Time が 0"_s;
        QTest::newRow("criteria with no lowest time") << u"zero lowest"_s << u"/data/ケタワザ/タイム回数データ.txt"_s
                                                      << u"レベル2 の 最低Time が -5"_s;
        // From 1000 s a finished run could reach 5000 s and read as abandoned; five times a huge value
        // wrapped the drill's time limit.
        QTest::newRow("lowest time 1000") << u"lowest 1000"_s << u"/data/ケタワザ/タイム回数データ.txt"_s
                                          << u"レベル2 の 最低Time が 1000"_s;
        QTest::newRow("lowest time 500000000") << u"lowest huge"_s << u"/data/ケタワザ/タイム回数データ.txt"_s
                                               << u"レベル2 の 最低Time が 500000000"_s;
        QTest::newRow("target time 1000") << u"target 1000"_s << u"/data/ケタワザ/タイム回数データ.txt"_s
                                          << u"レベル1 の 目標Time が 1000"_s;
        // The garbage rows write raw bytes, bypassing the CP932 writer. The errors then name level
        // 1's target time as 0, or the role 正解音2.
        QTest::newRow("sound roles garbage") << u"garbage sound"_s << u"/data/音フォルダ/新音ファイル.txt"_s << u"「正解音2」"_s;
        // A played role whose list reaches * right after its name has no file to play, and the
        // error names that role.
        QTest::newRow("played role with no file") << u"empty role"_s << u"/data/音フォルダ/新音ファイル.txt"_s
                                                  << u"「間違い音2」"_s;
    }
    void failure()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, named);
        QFETCH(QString, phrase);
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        if (breakage == u"remove path")
            QVERIFY(QFile::remove(tree.pathFile()));
        else if (breakage == u"short path")
            QVERIFY(WriteCp932(tree.pathFile(), u"\"%1\",0,0,0,0,0,0,0,0\n"_s.arg(tree.dataRoot())));
        else if (breakage == u"remove common")
            QVERIFY(QFile::remove(tree.commonFile()));
        else if (breakage == u"short common")
            QVERIFY(WriteCp932(tree.commonFile(), u"4,\"01234塾\",0,0\n0,0,0,0,0\n"_s));
        else if (breakage == u"empty common")
            QVERIFY(WriteBytes(tree.commonFile(), QByteArray()));
        else if (breakage == u"folder common")
            QVERIFY(QFile::remove(tree.commonFile()) && QDir().mkpath(tree.commonFile()));
        else if (breakage == u"remove criteria")
            QVERIFY(QFile::remove(tree.criteriaFile()));
        else if (breakage == u"remove sound")
            QVERIFY(QFile::remove(tree.soundFile()));
        else if (breakage == u"garbage criteria")
            QVERIFY(WriteBytes(tree.criteriaFile(), QByteArray("\x81\x40zz\r\n!!\r\n")));
        else if (breakage == u"zero lowest")
            QVERIFY(WriteCp932(tree.criteriaFile(), DataTreeFixture::CriteriaText().replace(u"80,120,"_s, u"80,-5,"_s)));
        else if (breakage == u"lowest 1000")
            QVERIFY(WriteCp932(tree.criteriaFile(), DataTreeFixture::CriteriaText().replace(u"80,120,"_s, u"80,1000,"_s)));
        else if (breakage == u"lowest huge")
            QVERIFY(WriteCp932(tree.criteriaFile(), DataTreeFixture::CriteriaText().replace(u"80,120,"_s, u"80,500000000,"_s)));
        else if (breakage == u"target 1000")
            QVERIFY(WriteCp932(tree.criteriaFile(), DataTreeFixture::CriteriaText().replace(u"\n60,90,"_s, u"\n1000,90,"_s)));
        else if (breakage == u"garbage sound")
            QVERIFY(WriteBytes(tree.soundFile(), QByteArray("\x81\x40zz\r\n!!\r\n")));
        else if (breakage == u"empty role")
            QVERIFY(WriteCp932(tree.soundFile(), DataTreeFixture::SoundText().replace(u"間違い音2,machigai,*"_s, u"間違い音2,*"_s)));
        else if (breakage == u"root no slash")
            QVERIFY(WriteCp932(tree.pathFile(), DataTreeFixture::PathFileText(tree.root() + u"/data"_s)));
        else
            QFAIL("unknown breakage");

        auto app = std::make_unique<AppState>();
        const Status st = LoadConfiguration(*app, tree.programFolder());
        QVERIFY(!st.ok());
        // named is appended to the fixture root, so the error must carry the full path.
        QVERIFY2(st.error().contains(tree.root() + named), qPrintable(st.error()));
        QVERIFY2(st.error().contains(phrase), qPrintable(st.error()));
    }

    // A path file written on Windows names a drive that cannot exist here.
    void driveLetterRoot()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        QVERIFY(WriteCp932(tree.pathFile(), DataTreeFixture::PathFileText(u"D:\\juku\\data\\"_s)));
        auto app = std::make_unique<AppState>();
        const Status st = LoadConfiguration(*app, tree.programFolder());
        QVERIFY(!st.ok());
        QVERIFY2(st.error().contains(u"D:\\juku\\data\\共通データ.txt"_s), qPrintable(st.error()));
        QVERIFY2(st.error().contains(u"見つかりません"_s), qPrintable(st.error()));
    }

    void writesNothing()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        // The snapshots before and after the load must match in every name, size and modification
        // time.
        const QStringList before = Snapshot(tree.root());
        auto app = std::make_unique<AppState>();
        QVERIFY(LoadConfiguration(*app, tree.programFolder()).ok());
        QCOMPARE(Snapshot(tree.root()), before);
    }
};

QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
