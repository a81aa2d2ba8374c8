#include "results/store/score_temp_restore.h"

#include "platform/clock.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "platform/system_error_text.h"
#include "results/store/temp_copy_judge.h"
#include "startup/app_state.h"
#include "startup/fatal.h"

#include <QFileInfo>

#include <cerrno>

namespace scoreio {

namespace {

// The first free name "成績累積データtemp_yyyyMMdd_HHmmss[_n].dat" beside the copy.
QString AsideName(const ScorePaths& p, const QDateTime& now)
{
    const QString stem = p.temp.left(p.temp.size() - 4) + now.toString(QStringLiteral("_yyyyMMdd_HHmmss"));
    QString name = stem + QStringLiteral(".dat");
    for (int n = 2; PathExists(name) && n < 1000; ++n)
        name = stem + QStringLiteral("_%1.dat").arg(n);
    return name;
}

// The copy is left as it is and the operation goes on; said once.
QString CannotSettleNotice(const ScorePaths& p, const QString& what, int err)
{
    return QStringLiteral("先生へ：成績ファイル\n%1\nの控え\n%2\nが残っていますが、%3（%4）。\n"
                          "成績ファイルはそのまま使います。控えはこのパソコンでは片付けられないので、手で確かめてください。")
        .arg(p.shown, p.shownTemp, what, OsErrorText(err));
}

// A copy the file must not be restored from: moved aside, never deleted.
void MoveAside(const ScorePaths& p, const QDateTime& now, QString& notice)
{
    const QString aside = AsideName(p, now);
    if (const int err = RenameFile(p.temp, aside); err != 0) {
        notice = CannotSettleNotice(p, QStringLiteral("別の名前に移せません"), err);
        return;
    }
    SyncFolder(p.folder);
    notice = QStringLiteral("先生へ：成績ファイル\n%1\nの控え\n%2\nが残っていましたが、このプログラムの消去が途中で止まって"
                            "残したものではないため、成績ファイルには戻していません。\n控えは\n%3\nとして残してあります。"
                            "成績ファイルはそのままです。")
                 .arg(p.shown, p.shownTemp, QFileInfo(aside).fileName());
}

} // namespace

Status MakeSafetyCopy(int mainFd, qint64 wholeLength, const ScorePaths& p)
{
    const auto noCopy = [&](const QString& path, int err) {
        return Status::Failure(QStringLiteral("成績ファイルの控え\n%1\nを作れません（%2）。レコードは消去していません。")
                                   .arg(path, OsErrorText(err)));
    };
    // A copy that is there already is one that could neither be put back nor moved aside.
    if (PathExists(p.temp))
        return noCopy(p.shownTemp, EEXIST);
    const int copyFd = OpenDataFile(p.scratch, OpenFlag::Write | OpenFlag::Create | OpenFlag::Truncate);
    if (copyFd < 0)
        return noCopy(p.scratch, -copyFd);
    int err = CopyBytes(mainFd, copyFd, wholeLength, "copying");
    if (err == 0)
        err = SyncFile(copyFd);
    CloseFile(copyFd);
    bool renamed = false;
    if (err == 0) {
        err = RenameFile(p.scratch, p.temp);
        renamed = err == 0;
    }
    if (err == 0)
        err = SyncFolder(p.folder);
    if (err != 0) {
        RemoveFile(p.scratch);
        if (renamed)
            RemoveFile(p.temp);
        return noCopy(p.shownTemp, err);
    }
    return {};
}

Status RestoreFromTempCopy(int mainFd, const ScorePaths& p)
{
    const int tempFd = OpenDataFile(p.temp, OpenFlag::Read);
    if (tempFd < 0)
        return Status::Failure(QStringLiteral("成績ファイルの控え\n%1\nを読めません（%2）。")
                                   .arg(p.shownTemp, OsErrorText(-tempFd)));
    const qint64 length = FileLength(tempFd);
    int err = length < 0 ? static_cast<int>(-length) : CopyBytes(tempFd, mainFd, length, "restoring");
    CloseFile(tempFd);
    if (err == 0)
        err = TruncateFile(mainFd, length);
    if (err == 0)
        err = SyncFile(mainFd);
    if (err != 0)
        return Status::Failure(QStringLiteral("成績ファイル\n%1\nを控えから元に戻せません（%2）。控え %3 は残してあります。")
                                   .arg(p.shown, OsErrorText(err), p.shownTemp));
    PausePoint("restored");
    // The file holds everything the copy holds; a copy that cannot go is at least emptied.
    DiscardCopy(p);
    return {};
}

int DiscardCopy(const ScorePaths& p)
{
    int err = RemoveFile(p.temp);
    if (err == 0)
        return SyncFolder(p.folder);
    // A folder where files can be written but not removed: an empty copy can never be put back
    // over later records, and is removed quietly when it can be.
    const int fd = OpenDataFile(p.temp, OpenFlag::Write);
    if (fd < 0)
        return err;
    err = TruncateFile(fd, 0);
    if (err == 0)
        err = SyncFile(fd);
    CloseFile(fd);
    return err;
}

Status SettleLeftoverCopy(int mainFd, const ScorePaths& p, const QDateTime& now, QString& notice)
{
    // An unfinished copy: the delete stopped before it changed the file. Nothing ever reads it.
    if (PathExists(p.scratch))
        RemoveFile(p.scratch);
    if (!PathExists(p.temp))
        return {};

    const qint64 mainLength = FileLength(mainFd);
    if (mainLength < 0)
        return Status::Failure(ReadError(p, static_cast<int>(-mainLength)));
    const int tempFd = OpenDataFile(p.temp, OpenFlag::Read);
    if (tempFd < 0) {
        notice = CannotSettleNotice(p, QStringLiteral("読めません"), -tempFd);
        return {};
    }
    const qint64 tempLength = FileLength(tempFd);
    if (tempLength < 0) {
        CloseFile(tempFd);
        notice = CannotSettleNotice(p, QStringLiteral("読めません"), static_cast<int>(-tempLength));
        return {};
    }
    // Judged by what the two files hold, not by their lengths alone.
    const CopyJudgement judged = JudgeLeftoverCopy(
        mainLength, [mainFd](char* data, qint64 size, qint64 offset) { return ReadAt(mainFd, data, size, offset); },
        tempLength, [tempFd](char* data, qint64 size, qint64 offset) { return ReadAt(tempFd, data, size, offset); });
    CloseFile(tempFd);
    if (judged.readError != 0) {
        if (judged.errorInScoreFile)
            return Status::Failure(ReadError(p, judged.readError));
        notice = CannotSettleNotice(p, QStringLiteral("読めません"), judged.readError);
        return {};
    }
    switch (judged.verdict) {
    case CopyVerdict::OwnDelete:
        return RestoreFromTempCopy(mainFd, p);
    case CopyVerdict::Empty:
        // Holds nothing, so nothing can be lost by removing it (or by leaving it where it cannot be).
        if (RemoveFile(p.temp) == 0)
            SyncFolder(p.folder);
        return {};
    case CopyVerdict::Foreign:
        break;
    }
    MoveAside(p, now, notice);
    return {};
}

Status OpenLocked(LockedFile& file, const ScorePaths& p, bool create, const QDateTime& now, QString& notice)
{
    // A file that is missing while its copy exists was lost in a delete; the copy recreates it.
    const bool mustCreate = create || PathExists(p.temp);
    if (const int err = file.Open(p.main, mustCreate); err != 0)
        return Status::Failure(OpenError(p, err));
    return SettleLeftoverCopy(file.fd(), p, now, notice);
}

Status SettleIfCopyLeft(const ScorePaths& p, const QDateTime& now, QString& notice)
{
    if (!PathExists(p.temp) && !PathExists(p.scratch))
        return {};
    if (!PathExists(p.main) && !PathExists(p.temp))
        return {};
    LockedFile file;
    return OpenLocked(file, p, false, now, notice);
}

QDateTime NowOf(const AppState& app) { return app.clock ? app.clock->Now() : QDateTime::currentDateTime(); }

} // namespace scoreio
