/*
 * Runs the records manager's work on the score file. Fill rebuilds the shared list and the pupil
 * chooser, and Open rereads one listed record and keeps its bytes in seen_. Rewrite and Delete
 * then change that record only if the store still finds those bytes, writing the change-record
 * line through a callback. Each file access runs with a LockWaitLimit, whose timeout is kept in
 * lastTimedOut_ and turned into a wait message. Finish shapes the outcome's message and closes the
 * record, so each write needs a fresh Open.
 */
#include "teacher/records_manager.h"

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "results/data_reach.h"
#include "results/store/score_store.h"
#include "startup/app_state.h"
#include "teacher/change_audit.h"

namespace {

// The change is on disk; only its line in the change record is missing.
QString ChangeMadeText(AuditAction action, int n, const QString& why)
{
    // %1 is the record number, %2 the verb for a delete or a change, %3 the change-record file
    // name and %4 the reason the line was not written.
    return QStringLiteral("レコード %1 を%2しました。\nただし、変更記録（%3）には書き込めませんでした。\n%4")
        .arg(n)
        .arg(action == AuditAction::Delete ? QStringLiteral("消去") : QStringLiteral("変更"), kAuditFileName, why);
}

} // namespace

QString RecordsManager::LockWaitText(const QString& what) const
{
    // The limit is shown in whole seconds by integer division: 10000 ms reads as 10, and 2500 ms
    // as 2.
    return QStringLiteral("ほかのパソコンが成績ファイルに記録中のまま %1 秒たちました。\n%2\n"
                          "しばらくしてから、もう一度してください。")
        .arg(lockWaitMs_ / 1000)
        .arg(what);
}

Status RecordsManager::Fill(const ListProgress& progress)
{
    Close();
    // The old rows go first: a list of millions is not held twice while the new one is read.
    list_ = std::make_shared<const RecordsList>();
    // A roster that fails to load leaves the chooser empty and keeps its message, while the
    // records are still listed.
    const auto pupils = LoadPupilChoices(app_);
    pupils_ = pupils.ok() ? pupils.value() : std::vector<PupilChoice>{};
    rosterMessage_ = pupils.ok() ? QString() : pupils.error();
    // A folder that is not there would read as an empty score file.
    if (!DataFolderReachable(app_)) {
        list_ = std::make_shared<const RecordsList>();
        return Status::Failure(DataFolderUnreachableDetail(app_));
    }
    LockWaitLimit limit(lockWaitMs_, lockWaiting_);
    auto list = BuildRecordsList(app_, progress);
    // TimedOut is read right after the build, so a wait that ran out is reported with the wait
    // text rather than the build's own error.
    lastTimedOut_ = limit.TimedOut();
    if (!list.ok()) {
        list_ = std::make_shared<const RecordsList>();
        if (lastTimedOut_)
            return Status::Failure(LockWaitText(QStringLiteral("一覧を読めませんでした。")));
        return Status::Failure(list.error());
    }
    list_ = std::make_shared<const RecordsList>(std::move(list.value()));
    return {};
}

Status RecordsManager::Open(int row)
{
    Close();
    if (row < 0 || row >= list_->Size())
        return Status::Failure(QStringLiteral("一覧の行を選んでください。"));
    const int n = list_->RecordNumber(row);
    LockWaitLimit limit(lockWaitMs_, lockWaiting_);
    const auto bytes = ReadScoreRecordBytes(app_, n);
    // The timeout is checked before reachability and the read's result, so a wait that ran out
    // gives the wait text even when the read also failed.
    lastTimedOut_ = limit.TimedOut();
    if (lastTimedOut_)
        return Status::Failure(LockWaitText(QStringLiteral("レコードを開けませんでした。")));
    if (!DataFolderReachable(app_))
        return Status::Failure(DataFolderUnreachableDetail(app_));
    if (!bytes.ok())
        return Status::Failure(bytes.error());
    // The line shows the record as the list read it; another PC may have changed the file since.
    if (!list_->StillShows(row, bytes.value()))
        return Status::Failure(QStringLiteral("一覧を読んだあとで成績ファイルが変わりました（ほかのパソコンで記録や消去がありました）。\n"
                                              "一覧を読み直しますので、もう一度選んでください。"));
    // HasOpenRecord tests openRecord_ above 0; seen_ holds the bytes that a later rewrite or
    // delete must still find in the file.
    openRecord_ = n;
    openRow_ = row;
    seen_ = bytes.value();
    record_ = DecodeScoreRecord(seen_.constData());
    return {};
}

QString RecordsManager::GradeOf(int pupil) const
{
    return pupil >= 0 && pupil < kMaxPupils ? app_.roster.gradeShortByNumber[size_t(pupil)] : QString();
}

QString RecordsManager::NameOf(int pupil) const
{
    return pupil >= 0 && pupil < kMaxPupils ? app_.roster.pupilNameByNumber[size_t(pupil)] : QString();
}

RecordChange RecordsManager::Rewrite(int pupil, const QString& secondsText)
{
    RecordChange refused;
    if (!HasOpenRecord()) {
        refused.message = QStringLiteral("変更する記録を一覧からダブルクリックで選んでください。");
        return refused;
    }
    const auto seconds = ParseEditedSeconds(secondsText);
    if (!seconds.ok()) {
        refused.message = seconds.error();
        return refused;
    }
    // Pupil 0 is refused here, though GradeOf and NameOf accept it.
    if (pupil < 1 || pupil >= kMaxPupils) {
        refused.message = QStringLiteral("生徒を名簿から選んでください。");
        return refused;
    }
    ScoreRecord changed = record_;
    changed.pupilNumber = static_cast<std::int16_t>(pupil);
    changed.seconds = seconds.value();
    AuditEntry entry{app_.clock->Now(), ThisHostName(), AuditAction::Rewrite, openRecord_, record_, changed};
    LockWaitLimit limit(lockWaitMs_, lockWaiting_);
    // Passing seen_ lets the store refuse the write if the record's bytes have changed since Open.
    RecordChange result = RewriteScoreRecordIfUnchanged(
        app_, openRecord_, seen_, changed, [&] { return AppendAuditLine(app_, entry); });
    Finish(result, limit.TimedOut(), entry);
    return result;
}

RecordChange RecordsManager::Delete()
{
    if (!HasOpenRecord()) {
        RecordChange refused;
        refused.message = QStringLiteral("消去する記録を一覧からダブルクリックで選んでください。");
        return refused;
    }
    // A delete has no changed record, so the entry's last field is a default ScoreRecord.
    AuditEntry entry{app_.clock->Now(), ThisHostName(), AuditAction::Delete, openRecord_, record_, {}};
    LockWaitLimit limit(lockWaitMs_, lockWaiting_);
    RecordChange result =
        DeleteScoreRecordIfUnchanged(app_, openRecord_, seen_, [&] { return AppendAuditLine(app_, entry); });
    Finish(result, limit.TimedOut(), entry);
    return result;
}

void RecordsManager::Finish(RecordChange& result, bool timedOut, const AuditEntry& entry)
{
    // A timeout counts only when the change was not done; a change that reached the disk after a
    // long wait is reported as done.
    lastTimedOut_ = timedOut && !result.done();
    if (lastTimedOut_) {
        // Nothing was written: the record stays open, so the same change can be tried again.
        result.outcome = RecordChange::Failed;
        result.message = LockWaitText(QStringLiteral("何も書き込んでいません。"));
        return;
    }
    // A done result that carries a message means the change-record line failed, so the message is
    // wrapped to say the change was made first.
    if (result.done() && !result.message.isEmpty()) {
        result.message = ChangeMadeText(entry.action, entry.recordNumber, result.message);
    } else if (result.outcome == RecordChange::Failed) {
        const QString kept = entry.action == AuditAction::Delete ? QStringLiteral("レコードは消去していません。")
                                                                 : QStringLiteral("レコードは変更していません。");
        // The note that the record was left as it was is added only once, even when the store's
        // message already says it.
        if (!result.message.contains(kept))
            result.message += u'\n' + kept;
    }
    // Only the timeout path above returns early and keeps the record open; every other outcome
    // forgets it.
    Close();
}

void RecordsManager::Close()
{
    openRecord_ = 0;
    seen_.clear();
}
