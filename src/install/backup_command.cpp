/*
 * Copies an installation's data into a new dated folder. BackupInstallation reads the path file to
 * find the data root, picks a folder name that is not taken yet, and then copies the score file,
 * the path file, the common and roster files, the sound folder and every other file of the
 * program's data folder, in that order. Each copy goes through Copier. Copier reads the source,
 * under the whole-file lock for names in kLockedFiles, writes it, reads it back, compares it and
 * adds to the shared report. The first failure removes the new folder and returns its reason;
 * notes record things the user should know without failing the backup.
 */
#include "install/backup_command.h"

#include "common/text_file.h"
#include "common/whole_file_save.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "platform/system_error_text.h"
#include "results/store/score_store.h"
#include "startup/configuration.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cerrno>

namespace {

// Files that other PCs append to under the whole-file lock: read under it, so that a record or a
// line being written is either wholly in the copy or not at all.
const QStringList kLockedFiles{QStringLiteral("成績累積データ.dat"), QStringLiteral("ミス記録.csv"),
                               QStringLiteral("成績変更記録.csv")};

// The whole file, read while holding its lock.
Result<QByteArray> ReadUnderLock(const QString& path, int lockWaitMs)
{
    using R = Result<QByteArray>;
    const int fd = OpenDataFile(NativePath(path), OpenFlag::ReadWrite);
    // A negative descriptor carries the error number negated, which is why OsErrorText gets -fd.
    if (fd < 0)
        return R::Failure(QStringLiteral("%1 を開けません（%2）。").arg(path, OsErrorText(-fd)));
    if (const int err = LockWholeFileWithin(fd, lockWaitMs); err != 0) {
        // The file is closed before every failure return after a successful open, so no descriptor
        // is left open.
        CloseFile(fd);
        // The wait is reported in whole seconds, rounded up: 10000 ms gives 10, and 1500 ms gives
        // 2.
        if (err == ETIMEDOUT)
            return R::Failure(QStringLiteral("%1 は %2 秒待っても ほかのパソコンが使っています。しばらくしてからもう一度してください。")
                                  .arg(path)
                                  .arg((lockWaitMs + 999) / 1000));
        return R::Failure(QStringLiteral("%1 をロックできません（%2）。").arg(path, OsErrorText(err)));
    }
    QByteArray bytes;
    const qint64 size = FileLength(fd);
    // An empty file is never read: got starts equal to size, so zero bytes pass the check below. A
    // negative size also skips the read and is caught by the size < 0 test.
    qint64 got = size;
    if (size > 0) {
        bytes.resize(size);
        got = ReadAt(fd, bytes.data(), size, 0);
    }
    // The file is unlocked and closed before the read is judged, so both happen on every path once
    // the lock is held.
    UnlockWholeFile(fd);
    CloseFile(fd);
    // The error number comes from a negative size, else from a negative read result, else EIO for
    // a short read (100 bytes read of 120, for example).
    if (size < 0 || got != size)
        return R::Failure(QStringLiteral("%1 を読めません（%2）。").arg(path, OsErrorText(size < 0 ? int(-size) : int(got < 0 ? -got : EIO))));
    return bytes;
}

class Copier {
public:
    Copier(BackupReport& report, int lockWaitMs) : report_(report), lockWaitMs_(lockWaitMs) {}

    // Writes `bytes` as `to` and reads it back: the copy must be the same bytes.
    Status Put(const QString& to, const QByteArray& bytes)
    {
        // mkpath also creates every missing parent folder of the copy.
        if (!QDir().mkpath(QFileInfo(to).absolutePath()))
            return Status::Failure(QStringLiteral("%1 を作れません。").arg(QFileInfo(to).absolutePath()));
        if (Status saved = SaveWholeFile(to, bytes); !saved.ok())
            return saved;
        auto back = ReadWholeFile(to);
        if (!back.ok())
            return Status::Failure(back.error());
        // Only a copy that reads back byte for byte identical counts; the report's files and bytes
        // grow after this check and not before.
        if (back.value() != bytes)
            return Status::Failure(QStringLiteral("%1 を読み返すと写す前と違います。").arg(to));
        ++report_.files;
        report_.bytes += bytes.size();
        return {};
    }

    Status Copy(const QString& from, const QString& to, bool locked)
    {
        auto bytes = locked ? ReadUnderLock(from, lockWaitMs_) : ReadWholeFile(from);
        if (!bytes.ok())
            return Status::Failure(bytes.error().simplified());
        return Put(to, bytes.value());
    }

    // Every regular file directly in `from` (matching `filters`, all when empty).
    Status CopyFolder(const QString& from, const QString& to, const QStringList& filters = {})
    {
        // A name-sorted listing of plain and hidden files only; empty filters match every name,
        // and subfolders are never entered. The first failed copy ends the loop and is returned.
        const QFileInfoList files = QDir(from).entryInfoList(filters, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& file : files) {
            if (!file.isFile())
                continue;
            if (Status copied = Copy(file.filePath(), to + u'/' + file.fileName(), kLockedFiles.contains(file.fileName()));
                !copied.ok())
                return copied;
        }
        return {};
    }

private:
    BackupReport& report_;
    int lockWaitMs_;
};

// Two backups in the same second do not collide: the second gets the stem plus "_2", the next
// "_3", and so on.
QString FreeFolder(const QString& targetDir, const QDateTime& now)
{
    const QString stem = targetDir + QStringLiteral("/ケタワザ_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString folder = stem;
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = stem + QStringLiteral("_%1").arg(n);
    return folder;
}

} // namespace

Result<BackupReport> BackupInstallation(const QString& programFolder, const QString& targetDir, const QDateTime& now,
                                        int lockWaitMs)
{
    using R = Result<BackupReport>;
    const QString pathFile = PathFilePath(programFolder);
    auto items = ReadConfigurationItems(pathFile);
    if (!items.ok())
        return R::Failure(items.error());
    // The first item of the path file names the data root; the program's own data folder is that
    // root with the program folder's name appended.
    const QString dataRoot = NativePath(ResolveDataRoot(programFolder, items->at(0).text));
    const QString programName = ProgramFolderName(programFolder);
    const QString dataFolder = dataRoot + programName;
    if (!QFileInfo(dataFolder).isDir())
        return R::Failure(QStringLiteral("%1 がありません。").arg(dataFolder));
    // Made absolute so the folder in the report does not depend on the working directory.
    const QString target = QDir(targetDir).absolutePath();
    if (!QDir().mkpath(target))
        return R::Failure(QStringLiteral("%1 を作れません。").arg(target));

    BackupReport report;
    report.folder = FreeFolder(target, now);
    Copier copier(report, lockWaitMs);
    const QString data = report.folder + QStringLiteral("/data");
    // The score file first: its snapshot is the part that matters most and the one others change.
    const QString score = dataFolder + QStringLiteral("/成績累積データ.dat");
    // Any failure deletes the partly written backup, so a folder left behind is always a complete
    // one.
    const auto fail = [&](const Status& why) {
        QDir(report.folder).removeRecursively();
        return R::Failure(why.error() + QStringLiteral("\nバックアップは作れませんでした。"));
    };
    // A missing score file is not an error: scoreRecords stays 0 and the backup goes on.
    if (QFileInfo::exists(score)) {
        auto bytes = ReadUnderLock(score, lockWaitMs);
        if (!bytes.ok())
            return fail(Status::Failure(bytes.error()));
        // Records are counted by whole record size. With 3 × kScoreRecordSize + 7 bytes, that is 3
        // records and a note of 7 trailing bytes, which are still copied.
        report.scoreRecords = static_cast<int>(bytes->size() / kScoreRecordSize);
        if (bytes->size() % kScoreRecordSize != 0)
            report.notes << QStringLiteral("成績累積データ.dat の最後の %1 バイトは途中で切れた記録です（そのまま写しました）。")
                                .arg(bytes->size() % kScoreRecordSize);
        // The bytes read under the lock are written as they are, so the records counted above are
        // the ones in the copy.
        if (Status put = copier.Put(data + u'/' + programName + QStringLiteral("/成績累積データ.dat"), bytes.value()); !put.ok())
            return fail(put);
    }
    if (Status s = copier.Copy(pathFile, report.folder + QStringLiteral("/パスデータ.txt"), false); !s.ok())
        return fail(s);
    // Only the common configuration and the roster files (新名簿*.txt) are taken from the data root
    // itself.
    if (Status s = copier.CopyFolder(dataRoot, data, {QStringLiteral("共通データ.txt"), QStringLiteral("新名簿*.txt")}); !s.ok())
        return fail(s);
    if (Status s = copier.CopyFolder(dataRoot + QStringLiteral("音フォルダ"), data + QStringLiteral("/音フォルダ")); !s.ok())
        return fail(s);
    // Every other file of the data folder (the score file is in already).
    const QFileInfoList files = QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!file.isFile() || file.fileName() == QStringLiteral("成績累積データ.dat"))
            continue;
        // The temporary copy gets a note but is still copied like any other file.
        if (file.fileName() == QStringLiteral("成績累積データtemp.dat"))
            report.notes << QStringLiteral("記録を消す途中の写し 成績累積データtemp.dat もそのまま写しました。");
        if (Status s = copier.Copy(file.filePath(), data + u'/' + programName + u'/' + file.fileName(),
                                   kLockedFiles.contains(file.fileName()));
            !s.ok())
            return fail(s);
    }
    return report;
}
