/*
 * Checks an installation without changing it, except for a probe file that is made and removed
 * again. CheckInstallation resolves the data root, data folder and sound folder from the path
 * file, then runs seven checks in a fixed order over one heap-allocated AppState. Each check
 * appends one line per finding to a shared list. Some checks also fill the state as they load it,
 * such as the school-year month, the level criteria and the sound roles. An unreadable path file
 * or a missing data root ends the run as unreadable. Otherwise any finding marks the outcome as
 * findings, and an empty list leaves it sound.
 */
#include "install/installation_check.h"

#include "common/item_reader.h"
#include "common/leading_number.h"
#include "common/text_file.h"
#include "install/score_file_check.h"
#include "media/sound_cues.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "platform/system_error_text.h"
#include "results/criteria_table.h"
#include "results/store/score_store.h"
#include "selection/level_list.h"
#include "startup/app_state.h"
#include "startup/configuration.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <array>
#include <cerrno>
#include <memory>

namespace {

// 目標Time and 最低Time of a level in use: a run is timed against them and its limit is five times
// the lowest pass time, which must stay within what the clock and the record can show.
constexpr int kMinCriteriaSeconds = 1;
constexpr int kMaxCriteriaSeconds = 999;
// A roster line needs eight items, and the first is the pupil number. A short line still has its
// number checked and counted for duplicates.
constexpr int kRosterItemsPerLine = 8;

// The roles some screen plays, and the sounds played by their own file name.
constexpr std::array<int, 4> kPlayedRoles{kRoleCorrect2, kRoleWrong2, kRolePersonalBest2, kRoleFail1};
// These names are looked for as "<name>.wav" in the sound folder alongside every variant of the
// played roles. They are the same three names that WriteSoundsForRoleFile always writes.
const QStringList kFixedSounds{QStringLiteral("最高1"), QStringLiteral("合格"), QStringLiteral("警告1")};

// The first item must be a whole month from 1 to 12, and the second is the school's name, which
// must not be blank. The month is stored in the state whatever its value.
void CheckCommon(AppState& app, QStringList& findings)
{
    const QString path = app.paths.dataRoot + QStringLiteral("共通データ.txt");
    auto items = ReadConfigurationItems(path);
    if (!items.ok()) {
        findings << items.error().simplified();
        return;
    }
    // The value is a double, so a fraction is caught. For "4.5", the value 4.5 differs from its
    // int cast 4 and is reported. "13" fails the upper bound.
    const double month = LeadingNumber(items->at(0).text);
    if (month < 1 || month > 12 || month != static_cast<int>(month))
        findings << QStringLiteral("%1: 1 番目の項目（学年の始まる月）が「%2」です。1〜12 の月を書いてください。")
                        .arg(path, items->at(0).text);
    app.schoolYearStartMonth = month;
    if (items->at(1).text.trimmed().isEmpty())
        findings << QStringLiteral("%1: 2 番目の項目（塾の名前）が空です。").arg(path);
}

// LoadLevelCriteria fills app.criteria, which is indexed by level from 1. Only levels 1 to
// kLevelsInUse are range-checked here.
void CheckCriteria(AppState& app, QStringList& findings)
{
    const QString path = app.paths.dataFolder + QStringLiteral("タイム回数データ.txt");
    if (const Status loaded = LoadLevelCriteria(app); !loaded.ok()) {
        findings << loaded.error().simplified();
        return;
    }
    for (int level = 1; level <= kLevelsInUse; ++level) {
        const LevelCriteria& c = app.criteria[static_cast<size_t>(level)];
        // Pairing each field's name with its value lets both share one range test and one message.
        const std::pair<const char*, std::int32_t> fields[] = {{"目標Time", c.targetTime},
                                                               {"最低Time", c.lowestPassTime}};
        for (const auto& [name, value] : fields) {
            if (value < kMinCriteriaSeconds || value > kMaxCriteriaSeconds)
                findings << QStringLiteral("%1: レベル%2 の %3 が %4 秒です。%5〜%6 秒にしてください。")
                                .arg(path)
                                .arg(level)
                                .arg(QString::fromUtf8(name))
                                .arg(value)
                                .arg(kMinCriteriaSeconds)
                                .arg(kMaxCriteriaSeconds);
        }
    }
}

// Collects every file name the screens can play, then reports each one with no .wav file in the
// sound folder.
void CheckSounds(AppState& app, QStringList& findings)
{
    const QString path = app.paths.soundFolder + QStringLiteral("新音ファイル.txt");
    if (const Status loaded = LoadSoundRoles(app); !loaded.ok()) {
        findings << loaded.error().simplified();
        return;
    }
    QStringList wanted = kFixedSounds;
    for (const int role : kPlayedRoles) {
        const SoundCue& cue = app.soundRoles[static_cast<size_t>(role)];
        const int count = static_cast<int>(LeadingNumber(cue.countText));
        // A count outside 1 to 19 means the role names no file. For example, an empty or "0" count
        // gives 0, and that role's variants are not read. Variants are indexed from 1.
        if (count < 1 || count > 19) {
            findings << QStringLiteral("%1: 音の役割「%2」に音ファイルが決められていません。")
                            .arg(path, kSoundRoleNames[static_cast<size_t>(role)]);
            continue;
        }
        for (int j = 1; j <= count; ++j)
            wanted << cue.variants[static_cast<size_t>(j)].trimmed();
    }
    // A file shared by two roles, or by a role and a fixed sound, is checked and reported only
    // once.
    wanted.removeDuplicates();
    for (const QString& name : wanted) {
        const QString wav = app.paths.soundFolder + name + QStringLiteral(".wav");
        if (!QFileInfo(NativePath(wav)).isFile())
            findings << QStringLiteral("%1: 音ファイルがありません。").arg(wav);
    }
}

// Reads the roster line by line, reports lines with too few items and numbers that are not whole
// numbers from 0 to 9999, then lists every number found on more than one line.
void CheckRoster(const AppState& app, QStringList& findings)
{
    const QString path = app.paths.dataRoot + QStringLiteral("新名簿.txt");
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok()) {
        findings << bytes.error().simplified();
        return;
    }
    // Line by line, as the program reads it: a short line gets empty items, it does not take the
    // next line's.
    const QList<TextItem> items = SplitItems(DecodeDataText(bytes.value()));
    QMap<int, QList<int>> linesByNumber;
    for (qsizetype i = 0; i < items.size();) {
        const int line = items[i].line;
        const QString number = items[i].text;
        int count = 0;
        for (; i < items.size() && items[i].line == line; ++i)
            ++count;
        if (count < kRosterItemsPerLine)
            findings << QStringLiteral("%1: %2 行目の項目が %3 つしかありません（1 行に %4 項目が必要です）。")
                            .arg(path)
                            .arg(line)
                            .arg(count)
                            .arg(kRosterItemsPerLine);
        const double value = LeadingNumber(number);
        if (value < 0 || value > 9999 || value != static_cast<int>(value)) {
            findings << QStringLiteral("%1: %2 行目の番号「%3」は 0〜9999 の外です。").arg(path).arg(line).arg(number);
            continue;
        }
        // The map is ordered by number, so duplicates are reported in ascending number order. Each
        // number's lines are kept in file order.
        linesByNumber[static_cast<int>(value)] << line;
    }
    for (auto it = linesByNumber.cbegin(); it != linesByNumber.cend(); ++it) {
        if (it.value().size() < 2)
            continue;
        QStringList lines;
        for (const int line : it.value())
            lines << QString::number(line);
        findings << QStringLiteral("%1: 番号 %2 が %3 行目で重なっています。").arg(path).arg(it.key()).arg(lines.join(u','));
    }
}

// Both pages must exist as plain files in the data folder. A folder with the same name does not
// count.
void CheckPages(const AppState& app, QStringList& findings)
{
    for (const QString& name : {QStringLiteral("PageName.htm"), QStringLiteral("PageSeisekisita.htm")}) {
        const QString page = app.paths.dataFolder + name;
        if (!QFileInfo(NativePath(page)).isFile())
            findings << QStringLiteral("%1: 画面に出すページがありません。").arg(page);
    }
}

// A missing score file is not a finding here, but an existing one is read whole and checked record
// by record against today. A leftover temp copy and any non-empty spool file are reported too.
void CheckScoreFile(const AppState& app, const QDate& today, QStringList& findings)
{
    const QString shown = app.paths.dataFolder + QStringLiteral("成績累積データ.dat");
    const QString native = NativePath(shown);
    if (QFileInfo::exists(native)) {
        auto bytes = ReadWholeFile(shown);
        if (!bytes.ok())
            findings << bytes.error().simplified();
        else
            findings << CheckScoreBytes(shown, bytes.value(), today);
    }
    const QString temp = app.paths.dataFolder + QStringLiteral("成績累積データtemp.dat");
    if (QFileInfo::exists(NativePath(temp)))
        findings << QStringLiteral("%1: 記録を消す途中の写しが残っています。次に記録を書くときに戻すか脇へ移します。").arg(temp);
    for (const QString& spool : SpoolFilePaths(app)) {
        const QFileInfo info(spool);
        // The record count is the size divided by the record size, so a trailing partial record is
        // not counted.
        if (info.isFile() && info.size() > 0)
            findings << QStringLiteral("%1: 送れなかった記録が %2 件、このパソコンで待っています（次の起動か次の記録で移ります）。")
                            .arg(spool)
                            .arg(info.size() / kScoreRecordSize);
    }
}

// A probe file shows whether the folder takes new files and whether its file system honours the
// whole-file lock (a share mounted without byte-range locks fails here, not in the middle of a run).
void CheckFolderWritable(const AppState& app, QStringList& findings)
{
    // The folder must exist before anything is probed. Without it, the lock and score checks are
    // skipped.
    const QString folder = app.paths.dataFolder;
    if (!QFileInfo(NativePath(folder)).isDir()) {
        findings << QStringLiteral("%1: データフォルダがありません。").arg(folder);
        return;
    }
    // The process id in the name keeps two checks on one machine apart. Exclusive creation means
    // an existing file of that name is never reused.
    const QString probe = NativePath(folder) + QStringLiteral("点検_%1.tmp").arg(QCoreApplication::applicationPid());
    // A negative result is the error number negated, hence -fd for the message text.
    const int fd = OpenDataFile(probe, OpenFlag::ReadWrite | OpenFlag::Create | OpenFlag::Exclusive, 0644);
    if (fd < 0) {
        findings << QStringLiteral("%1: データフォルダに書き込めません（%2）。").arg(folder, OsErrorText(-fd));
        return;
    }
    // The write and the lock are both tried before anything is reported. The lock is released only
    // if it was taken, and the probe is closed and removed in every case after it was created.
    const bool wrote = WriteAt(fd, "0", 1, 0) == 0;
    const int lockError = LockWholeFileWithin(fd, kCheckLockWaitMs);
    if (lockError == 0)
        UnlockWholeFile(fd);
    CloseFile(fd);
    RemoveFile(probe);
    if (!wrote)
        findings << QStringLiteral("%1: データフォルダに書き込めません（ディスクがいっぱいかもしれません）。").arg(folder);
    // A folder that cannot lock its files cannot be expected to lock the score file either, so the
    // check stops here.
    if (lockError != 0) {
        findings << QStringLiteral("%1: データフォルダのファイルをロックできません（%2）。共有フォルダの接続のしかたを見直してください。")
                        .arg(folder, OsErrorText(lockError));
        return;
    }
    // The score file is only locked and released at once, never read or written. A missing file
    // was already accepted by CheckScoreFile.
    const QString score = NativePath(folder) + QStringLiteral("成績累積データ.dat");
    if (!QFileInfo::exists(score))
        return;
    const int scoreFd = OpenDataFile(score, OpenFlag::ReadWrite);
    if (scoreFd < 0) {
        findings << QStringLiteral("%1成績累積データ.dat: 書き込めません（%2）。").arg(folder, OsErrorText(-scoreFd));
        return;
    }
    const int scoreLock = LockWholeFileWithin(scoreFd, kCheckLockWaitMs);
    if (scoreLock == 0)
        UnlockWholeFile(scoreFd);
    CloseFile(scoreFd);
    // ETIMEDOUT means the lock was held for the whole wait. With kCheckLockWaitMs at 3000, the
    // message says 3 seconds.
    if (scoreLock == ETIMEDOUT)
        findings << QStringLiteral("%1成績累積データ.dat: %2 秒待ってもロックが解けません（ほかのパソコンが使い続けています）。")
                        .arg(folder)
                        .arg(kCheckLockWaitMs / 1000);
    else if (scoreLock != 0)
        findings << QStringLiteral("%1成績累積データ.dat: ロックできません（%2）。").arg(folder, OsErrorText(scoreLock));
}

} // namespace

InstallationCheck CheckInstallation(const QString& programFolder, const QDate& today)
{
    InstallationCheck check;
    // The state holds the roster and statistics tables: too large for the stack.
    auto app = std::make_unique<AppState>();
    SetProgramIdentity(*app);
    DataPaths& paths = app->paths;
    // The program folder is given a trailing slash so that names can be appended to it directly.
    paths.appFolder = programFolder.endsWith(u'/') ? programFolder : programFolder + u'/';
    auto pathItems = ReadConfigurationItems(PathFilePath(programFolder));
    if (!pathItems.ok()) {
        check.outcome = InstallationCheck::kUnreadable;
        check.findings << pathItems.error().simplified();
        return check;
    }
    // dataRoot is resolved from the path file's first item relative to the program folder. The
    // data folder is that root plus the program folder's name, so ".../data/" and "ケタワザ" give
    // ".../data/ケタワザ/".
    paths.dataRoot = ResolveDataRoot(programFolder, pathItems->at(0).text);
    paths.programFolderName = ProgramFolderName(programFolder);
    paths.dataFolder = paths.dataRoot + paths.programFolderName + u'/';
    paths.soundFolder = paths.dataRoot + QStringLiteral("音フォルダ") + u'/';
    // Both paths are copied into the result before the root is tested, so an unreadable report
    // still names them.
    check.dataRoot = paths.dataRoot;
    check.dataFolder = paths.dataFolder;
    if (!QFileInfo(NativePath(paths.dataRoot)).isDir()) {
        check.outcome = InstallationCheck::kUnreadable;
        check.findings << QStringLiteral("%1: パスデータ.txt が名前を書いているデータのフォルダがありません。").arg(paths.dataRoot);
        return check;
    }
    // Without a trailing separator, names are joined straight on. For example, "data" followed by
    // "共通データ.txt" becomes "data共通データ.txt". This is a finding, not a stop.
    if (const QString written = pathItems->at(0).text; !written.endsWith(u'/') && !written.endsWith(u'\\'))
        check.findings << QStringLiteral("%1: データのフォルダ「%2」の終わりに / がありません。ファイルの名前がそのままつながります。")
                              .arg(PathFilePath(programFolder), written);
    CheckCommon(*app, check.findings);
    CheckCriteria(*app, check.findings);
    CheckSounds(*app, check.findings);
    CheckRoster(*app, check.findings);
    CheckPages(*app, check.findings);
    CheckScoreFile(*app, today, check.findings);
    CheckFolderWritable(*app, check.findings);
    // Outcome stays sound only when no check added a line.
    if (!check.findings.isEmpty())
        check.outcome = InstallationCheck::kFindings;
    return check;
}
