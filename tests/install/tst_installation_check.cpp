/*
 * Runs the installation check on a tree built by the fixture. A sound tree must give no findings
 * and the outcome kSound. Each named breakage is applied to a fresh tree and must give exactly one
 * single-line finding that holds the expected words, with the expected outcome. The keys of
 * Breakages() and the row names of brokenTree_data are the same strings, so the two lists must
 * change together; an unknown key gives an empty std::function, and calling it throws. Further
 * cases cover a lock held through another handle, many bad records folded into one line by
 * CheckScoreBytes, and a relative data root.
 */
#include "install_tree_fixture.h"

#include "install/installation_check.h"
#include "install/score_file_check.h"
#include "platform/file_lock.h"

#include <QTest>
#include <functional>
#include <limits>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Breakage = std::function<bool(InstallTreeFixture&)>;

// Hands the text to WriteCp932 and returns its result, so a breakage fails visibly if the file
// could not be written.
bool Replace(const QString& path, const QString& text) { return WriteCp932(path, text); }

bool Remove(const QString& path) { return QFile::remove(path); }

// Writes the score file with the given records, then appends raw tail bytes if there are any. It
// returns true only if both steps succeed. For "torn tail", two records are followed by 20 bytes
// of 1s, which the check reports as a cut of 20 bytes.
bool Records(InstallTreeFixture& t, const std::vector<ScoreRecord>& records, const QByteArray& tail = {})
{
    if (!WriteScoreRecords(t.scoreFile(), records).ok())
        return false;
    // With no tail the file is not reopened, and the records alone make up the file.
    if (tail.isEmpty())
        return true;
    QFile f(t.scoreFile());
    // Append mode keeps the records just written. A short write counts as failure, so the test
    // never runs on a tree that was only half broken.
    return f.open(QIODevice::Append) && f.write(tail) == tail.size();
}

// The ways a school's tree goes wrong, by name. Each must give exactly one line.
QHash<QString, Breakage> Breakages()
{
    using T = InstallTreeFixture;
    // One plausible record (pupil 11, level 1, 80 seconds, dated today), captured by value into
    // the lambdas. Placing it beside the bad record fixes the record number the finding must name,
    // e.g. 2 when the bad one comes second.
    const ScoreRecord good = T::Run(11, 1, 80);
    return {
        {u"no path file"_s, [](T& t) { return Remove(t.pathFile()); }},
        {u"path file short"_s, [](T& t) { return Replace(t.pathFile(), u"\"%1\"\n"_s.arg(t.dataRoot())); }},
        {u"data root away"_s, [](T& t) { return Replace(t.pathFile(), T::PathFileText(t.root() + u"/gone/"_s)); }},
        {u"root without separator"_s, [](T& t) {
             // The files are then looked for beside the folder, where this tree also has them.
             const QString bare = t.dataRoot().chopped(1);
             // bare drops the trailing slash, so names are formed by plain concatenation. A root
             // of "/t/data/" gives "/t/data共通データ.txt". Copying and renaming the files there keeps
             // them findable, so the missing separator is what the check reports. The && chain
             // stops at the first failed step and returns false.
             return Replace(t.pathFile(), T::PathFileText(bare)) && QFile::copy(t.commonFile(), bare + u"共通データ.txt"_s) &&
                    QFile::copy(t.rosterFile(), bare + u"新名簿.txt"_s) && QDir().rename(t.dataFolder(), bare + u"ケタワザ"_s) &&
                    QDir().rename(t.soundFolder(), bare + u"音フォルダ"_s);
         }},
        {u"no common file"_s, [](T& t) { return Remove(t.commonFile()); }},
        {u"month 13"_s, [](T& t) { return Replace(t.commonFile(), u"13,\"01234塾\",0,0\n0,0,0,0,0,0\n"_s); }},
        {u"no criteria"_s, [](T& t) { return Remove(t.criteriaFile()); }},
        {u"target time 0"_s, [](T& t) {
             // A header row, then one row per level. Only the first field of the level-1 row is 0,
             // and the expected finding reads it as level 1's target time.
             return Replace(t.criteriaFile(), u"h,h,h,h,h,h,h,h,h,,,\n0,90,100,5,1,20,400,7,1,,,\n80,120,100,5,1,20,400,7,1,,,\n"_s);
         }},
        {u"lowest time 1000"_s, [](T& t) {
             // Compared with the rows above, only level 2's second field changes, from 120 to
             // 1000; the expected finding names it as the lowest time.
             return Replace(t.criteriaFile(), u"h,h,h,h,h,h,h,h,h,,,\n60,90,100,5,1,20,400,7,1,,,\n80,1000,100,5,1,20,400,7,1,,,\n"_s);
         }},
        {u"no sound roles"_s, [](T& t) { return Remove(t.soundFile()); }},
        {u"played role without file"_s, [](T& t) {
             // Three roles are listed, each with a file. The role the expected finding names is
             // not among them.
             return Replace(t.soundFile(), u"間違い音2,machigai,*\n自己最高音2,jikosaikou,*\n不合格音1,fugoukaku,*\n"_s);
         }},
        {u"wave file missing"_s, [](T& t) { return Remove(t.soundFolder() + u"machigai.wav"_s); }},
        {u"no roster"_s, [](T& t) { return Remove(t.rosterFile()); }},
        {u"number twice"_s, [](T& t) {
             return Replace(t.rosterFile(), T::RosterText() + u"12,2016,0,0,\"山﨑 奏太\",0,\"\",\"\"\n"_s);
         }},
        {u"number too large"_s, [](T& t) {
             // 10000 is one past the range 0 to 9999 that the finding quotes.
             return Replace(t.rosterFile(), T::RosterText() + u"10000,2016,0,0,\"山田\",0,\"\",\"\"\n"_s);
         }},
        {u"roster line short"_s, [](T& t) { return Replace(t.rosterFile(), T::RosterText() + u"13,2016,0,0,\"山田\"\n"_s); }},
        {u"page missing"_s, [](T& t) { return Remove(t.dataFolder() + u"PageName.htm"_s); }},
        {u"date in the future"_s, [good](T& t) {
             // 30 days past the date the check is given, and set between two good records, so only
             // record 2 is flagged.
             return Records(t, {good, T::Run(11, 1, 80, QDate::currentDate().addDays(30)), good});
         }},
        {u"date not a number"_s, [good](T& t) {
             ScoreRecord r = good;
             // A NaN date fails every ordered comparison; the expected finding counts it under the
             // same line as a future date.
             r.playDate = std::numeric_limits<double>::quiet_NaN();
             return Records(t, {good, r});
         }},
        {u"clock past midnight"_s, [good](T& t) {
             ScoreRecord r = good;
             // Run uses 0.5 for the clock; 1.5 goes above 1.
             r.playClock = 1.5;
             return Records(t, {r});
         }},
        {u"pupil negative"_s, [good](T& t) { return Records(t, {good, T::Run(-3, 1, 80)}); }},
        {u"level 0 and 101"_s, [good](T& t) { return Records(t, {T::Run(11, 0, 80), good, T::Run(11, 101, 80)}); }},
        {u"seconds above 99999"_s, [good](T& t) { return Records(t, {good, T::Run(11, 1, 100000)}); }},
        {u"torn tail"_s, [good](T& t) { return Records(t, {good, good}, QByteArray(20, '\1')); }},
        {u"leftover copy"_s, [](T& t) { return WriteBytes(t.dataFolder() + u"成績累積データtemp.dat"_s, QByteArray(44, '\0')); }},
        {u"waiting spool"_s, [good](T& t) {
             // Two encoded records in the spool file beside the program, so the finding counts 2
             // waiting records.
             return WriteBytes(t.programFolder() + u"/未送信成績.dat"_s, EncodeScoreRecord(good) + EncodeScoreRecord(good));
         }},
        {u"folder read-only"_s, [](T& t) {
             // Owner read and execute only: the folder can be listed and entered but not written.
             // brokenTree puts write permission back after the check, so the temporary tree can be
             // deleted.
             return QFile::setPermissions(t.dataFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         }},
    };
}

} // namespace

class TestInstallationCheck : public QObject {
    Q_OBJECT
private slots:
    // The second record's 5000 seconds lies inside the 0 to 99999 range, so it must not be
    // flagged.
    void soundTreeHasNoFinding()
    {
        InstallTreeFixture tree;
        QVERIFY(tree.BuildAll());
        QVERIFY(WriteScoreRecords(tree.scoreFile(), {InstallTreeFixture::Run(11, 1, 80), InstallTreeFixture::Run(12, 2, 5000)}).ok());
        // The date passed in is the reference against which future-dated records are judged.
        const InstallationCheck check = CheckInstallation(tree.programFolder(), QDate::currentDate());
        QCOMPARE(check.findings, QStringList());
        QCOMPARE(check.outcome, InstallationCheck::kSound);
        QCOMPARE(check.dataFolder, tree.dataFolder());
        // The probe file is gone again.
        QCOMPARE(QDir(tree.dataFolder()).entryList({u"*.tmp"_s}), QStringList());
    }

    // The expected words are compared after QString::simplified(), so the "\n" in some rows
    // becomes one space. That matches a finding that puts the path and its message on one line.
    void brokenTree_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("named");  // the finding's own words, in exactly one line
        const int findings = InstallationCheck::kFindings;
        const int unreadable = InstallationCheck::kUnreadable;
        const auto row = [](const char* name, int outcome, const QString& named) {
            QTest::newRow(name) << QString::fromUtf8(name) << outcome << named;
        };
        // Breakages of the path file itself (missing, too few fields, data root absent) give
        // kUnreadable; every row from the missing separator on gives kFindings.
        row("no path file", unreadable, u"パスデータ.txt\nが見つかりません"_s);
        row("path file short", unreadable, u"項目が足りません"_s);
        row("data root away", unreadable, u"gone/: パスデータ.txt が名前を書いているデータのフォルダがありません"_s);
        // kFindings rather than kUnreadable, because the files are still found beside the bare
        // folder name.
        row("root without separator", findings, u"の終わりに / がありません"_s);
        row("no common file", findings, u"共通データ.txt\nが見つかりません"_s);
        row("month 13", findings, u"学年の始まる月）が「13」"_s);
        row("no criteria", findings, u"タイム回数データ.txt\nが見つかりません"_s);
        row("target time 0", findings, u"レベル1 の 目標Time が 0 秒"_s);
        row("lowest time 1000", findings, u"レベル2 の 最低Time が 1000 秒"_s);
        row("no sound roles", findings, u"新音ファイル.txt\nが見つかりません"_s);
        row("played role without file", findings, u"音の役割「正解音2」に音ファイルが決められていません"_s);
        row("wave file missing", findings, u"machigai.wav: 音ファイルがありません"_s);
        row("no roster", findings, u"新名簿.txt\nが見つかりません"_s);
        row("number twice", findings, u"番号 12 が 2,4 行目で重なっています"_s);
        row("number too large", findings, u"4 行目の番号「10000」は 0〜9999 の外"_s);
        row("roster line short", findings, u"4 行目の項目が 5 つしかありません"_s);
        row("page missing", findings, u"PageName.htm: 画面に出すページがありません"_s);
        // Three different breakages share this text and differ only in the record number.
        row("date in the future", findings, u"日付か時刻があり得ない記録が 1 件あります（記録番号 2）"_s);
        row("date not a number", findings, u"日付か時刻があり得ない記録が 1 件あります（記録番号 2）"_s);
        row("clock past midnight", findings, u"日付か時刻があり得ない記録が 1 件あります（記録番号 1）"_s);
        row("pupil negative", findings, u"生徒番号が 0〜9999 の外にある記録が 1 件あります（記録番号 2）"_s);
        // Two bad records make a single line that counts 2 and lists both numbers.
        row("level 0 and 101", findings, u"レベルが 1〜100 の外にある記録が 2 件あります（記録番号 1, 3）"_s);
        row("seconds above 99999", findings, u"タイムが 0〜99999 秒の外にある記録が 1 件あります（記録番号 2）"_s);
        row("torn tail", findings, u"最後の記録が途中で切れています（20 バイト"_s);
        row("leftover copy", findings, u"成績累積データtemp.dat: 記録を消す途中の写しが残っています"_s);
        row("waiting spool", findings, u"未送信成績.dat: 送れなかった記録が 2 件"_s);
        row("folder read-only", findings, u"データフォルダに書き込めません"_s);
    }
    // Builds a fresh tree for each row and breaks it. Permissions are restored before any check
    // that could return early, so the temporary folder can always be removed.
    void brokenTree()
    {
        QFETCH(QString, breakage);
        QFETCH(int, outcome);
        QFETCH(QString, named);
        // The superuser is not held back by permission bits, so this row would give no finding.
        if (breakage == u"folder read-only"_s && ::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        InstallTreeFixture tree;
        QVERIFY(tree.BuildAll());
        // The breakage's own result is checked, so a row never passes on a tree that was not
        // broken.
        QVERIFY(Breakages().value(breakage)(tree));
        const InstallationCheck check = CheckInstallation(tree.programFolder(), QDate::currentDate());
        QFile::setPermissions(tree.dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // One line says it, and nothing else is said: a fault is named once.
        const QString wanted = QString(named).simplified();
        // Exactly one finding, so a single breakage is never reported twice.
        QVERIFY2(check.findings.size() == 1 && check.findings.first().contains(wanted),
                 qPrintable(check.findings.join(u'\n')));
        // The finding must be one line even where the expected words held a line break.
        QVERIFY(!check.findings.first().contains(u'\n'));
        QCOMPARE(int(check.outcome), outcome);
    }

    // Another PC holding the score file's lock is said after a bounded wait, not waited for.
    void lockHeldElsewhere()
    {
        InstallTreeFixture tree;
        QVERIFY(tree.BuildAll());
        QVERIFY(WriteScoreRecords(tree.scoreFile(), {InstallTreeFixture::Run(11, 1, 80)}).ok());
        LockedFile other;
        // 0 means the other handle holds the lock for the whole check.
        QCOMPARE(other.Open(tree.scoreFile(), false), 0);
        const InstallationCheck check = CheckInstallation(tree.programFolder(), QDate::currentDate());
        QCOMPARE(check.findings.size(), 1);
        QVERIFY2(check.findings.first().contains(u"ロックが解けません"_s), qPrintable(check.findings.first()));
        QCOMPARE(check.outcome, InstallationCheck::kFindings);
    }

    // Many bad records make one line that names the first few.
    void manyBadRecordsOneLine()
    {
        // Forty records, all at level 0, outside 1 to 100.
        std::vector<ScoreRecord> records;
        for (int i = 0; i < 40; ++i)
            records.push_back(InstallTreeFixture::Run(11, 0, 80));
        QByteArray bytes;
        for (const ScoreRecord& r : records)
            bytes += EncodeScoreRecord(r);
        // Checks raw bytes without a tree; the name is used only in the message.
        const QStringList lines = CheckScoreBytes(u"x.dat"_s, bytes, QDate::currentDate());
        // Only the first five record numbers are listed, then an ellipsis, while the count says
        // 40. The whole line must match, including its closing punctuation.
        QCOMPARE(lines, QStringList{u"x.dat: レベルが 1〜100 の外にある記録が 40 件あります（記録番号 1, 2, 3, 4, 5, …）。"_s});
    }

    // A tree moved as a whole, its path file naming the data root relative to its own folder.
    void relativeRootIsSound()
    {
        InstallTreeFixture tree;
        QVERIFY(tree.BuildAll());
        // The result must still be the fixture's absolute data folder, so the relative form leads
        // back into the same tree.
        QVERIFY(WriteCp932(tree.pathFile(), InstallTreeFixture::PathFileText(u"../data/"_s)));
        const InstallationCheck check = CheckInstallation(tree.programFolder(), QDate::currentDate());
        QCOMPARE(check.findings, QStringList());
        QCOMPARE(check.dataFolder, tree.dataFolder());
    }
};

// The check needs no GUI, so no widget application is created.
QTEST_GUILESS_MAIN(TestInstallationCheck)
#include "tst_installation_check.moc"
