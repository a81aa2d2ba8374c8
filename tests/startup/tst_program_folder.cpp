// The program folder a run takes its path file and data folder name from: the executable's own
// folder, or the one the packaged launcher names in the environment.
#include "data_tree_fixture.h"

#include "startup/app_state.h"
#include "results/program_configuration.h"
#include "startup/program_folder.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void resolves_data()
    {
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("expected");
        const QString cwd = QDir::currentPath();
        QTest::newRow("not named: the executable's folder")
            << u"/usr/lib/ketawaza"_s << QString() << u"/usr/lib/ketawaza"_s;
        QTest::newRow("blank counts as not named") << u"/usr/lib/ketawaza"_s << u"  "_s << u"/usr/lib/ketawaza"_s;
        QTest::newRow("named folder wins") << u"/usr/lib/ketawaza"_s << u"/srv/juku/ケタワザ"_s
                                           << u"/srv/juku/ケタワザ"_s;
        // A trailing separator would leave an empty last component, and so an empty data folder name.
        QTest::newRow("trailing separator dropped") << u"/usr/lib/ketawaza"_s << u"/srv/juku/ケタワザ/"_s
                                                    << u"/srv/juku/ケタワザ"_s;
        QTest::newRow("dot segments cleaned") << u"/usr/lib/ketawaza"_s << u"/srv/juku/./x/../ケタワザ"_s
                                              << u"/srv/juku/ケタワザ"_s;
        QTest::newRow("relative name taken from the current folder")
            << u"/usr/lib/ketawaza"_s << u"juku/ケタワザ"_s << cwd + u"/juku/ケタワザ"_s;
        QTest::newRow("name with spaces kept inside") << u"/opt/k"_s << u" /srv/my juku/ケタワザ "_s
                                                      << u"/srv/my juku/ケタワザ"_s;
    }
    void resolves()
    {
        QFETCH(QString, executableFolder);
        QFETCH(QString, named);
        QFETCH(QString, expected);
        QCOMPARE(ResolveProgramFolder(executableFolder, named), expected);
    }

    // The launcher names the school's program folder with a trailing separator, as a shell user
    // types it; the run must still find the path file beside it and the data folder of its name.
    void namedFolderLeadsToItsInstallation()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        const QString folder = ResolveProgramFolder(u"/usr/lib/ketawaza"_s, tree.programFolder() + u"/"_s);
        auto app = std::make_unique<AppState>();
        const Status st = LoadConfiguration(*app, folder);
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(app->paths.programFolderName, u"ケタワザ"_s);
        QCOMPARE(app->paths.dataFolder, tree.dataRoot() + u"ケタワザ/"_s);
        QCOMPARE(app->criteria[2].lowestPassTime, 120);
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_program_folder.moc"
