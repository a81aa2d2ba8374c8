#include "teacher/records_manager.h"

#include "platform/clock.h"
#include "results/data_reach.h"
#include "results/score_file.h"
#include "startup/app_state.h"
#include "teacher/change_audit.h"

Status RecordsManager::Fill(const ListProgress& progress)
{
    Close();
    const auto pupils = LoadPupilChoices(app_);
    pupils_ = pupils.ok() ? pupils.value() : std::vector<PupilChoice>{};
    rosterMessage_ = pupils.ok() ? QString() : pupils.error();
    // A folder that is not there would read as an empty score file.
    if (!DataFolderReachable(app_)) {
        list_ = {};
        return Status::Failure(DataFolderUnreachableDetail(app_));
    }
    auto list = BuildRecordsList(app_, progress);
    if (!list.ok()) {
        list_ = {};
        return Status::Failure(list.error());
    }
    list_ = std::move(list.value());
    return {};
}

Status RecordsManager::Open(int row)
{
    Close();
    if (row < 0 || row >= int(list_.lineRecord.size()))
        return Status::Failure(QStringLiteral("一覧の行を選んでください。"));
    const int n = list_.lineRecord[size_t(row)];
    const auto bytes = ReadScoreRecordBytes(app_, n);
    if (!DataFolderReachable(app_))
        return Status::Failure(DataFolderUnreachableDetail(app_));
    if (!bytes.ok())
        return Status::Failure(bytes.error());
    // The line shows the record as the list read it; another PC may have changed the file since.
    if (bytes.value() != list_.RecordBytes(n))
        return Status::Failure(QStringLiteral("一覧を読んだあとで成績ファイルが変わりました（ほかのパソコンで記録や消去がありました）。\n"
                                              "一覧を読み直しますので、もう一度選んでください。"));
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
    if (pupil < 1 || pupil >= kMaxPupils) {
        refused.message = QStringLiteral("生徒を名簿から選んでください。");
        return refused;
    }
    ScoreRecord changed = record_;
    changed.pupilNumber = static_cast<std::int16_t>(pupil);
    changed.seconds = seconds.value();
    AuditEntry entry{app_.clock->Now(), ThisHostName(), AuditAction::Rewrite, openRecord_, record_, changed};
    const RecordChange result = RewriteScoreRecordIfUnchanged(
        app_, openRecord_, seen_, changed, [&] { return AppendAuditLine(app_, entry); });
    Close();
    return result;
}

RecordChange RecordsManager::Delete()
{
    if (!HasOpenRecord()) {
        RecordChange refused;
        refused.message = QStringLiteral("消去する記録を一覧からダブルクリックで選んでください。");
        return refused;
    }
    AuditEntry entry{app_.clock->Now(), ThisHostName(), AuditAction::Delete, openRecord_, record_, {}};
    const RecordChange result =
        DeleteScoreRecordIfUnchanged(app_, openRecord_, seen_, [&] { return AppendAuditLine(app_, entry); });
    Close();
    return result;
}

void RecordsManager::Close()
{
    openRecord_ = 0;
    seen_.clear();
}
