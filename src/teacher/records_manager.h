#pragma once
#include "common/result.h"
#include "results/store/score_store.h"
#include "teacher/change_audit.h"
#include "teacher/records_list.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

struct AppState;

// What the records manager does behind its form: the list of the score file, the record opened by
// a double click, and the rewrite and the delete of exactly that record, each with its line in the
// change record.
class RecordsManager {
public:
    explicit RecordsManager(AppState& app) : app_(app) {}

    // How long an operation waits while another PC holds the score file, and what it calls
    // meanwhile (with the time waited so far) so that the window can say so and stay painted.
    static constexpr int kLockWaitMs = 10000;
    using LockWaiting = std::function<void(int waitedMs)>;
    void SetLockWaitLimit(int limitMs) { lockWaitMs_ = limitMs; }
    void SetLockWaiting(LockWaiting waiting) { lockWaiting_ = std::move(waiting); }
    // The last operation gave up waiting for another PC (nothing was read or written).
    bool LastWaitTimedOut() const { return lastTimedOut_; }

    // Reads the roster and the score file again. A roster that cannot be read still lists the
    // records (without names) and gives its message in `rosterMessage`.
    Status Fill(const ListProgress& progress = {});
    const RecordsList& List() const { return *list_; }
    // The same list, for a view that shows it after the next Fill has replaced it here.
    std::shared_ptr<const RecordsList> SharedList() const { return list_; }
    const std::vector<PupilChoice>& Pupils() const { return pupils_; }
    const QString& RosterMessage() const { return rosterMessage_; }

    // The record behind line `row`, read from the file now. It fails (and the list must be filled
    // again) when the file no longer holds that record under that number.
    Status Open(int row);
    bool HasOpenRecord() const { return openRecord_ > 0; }
    int OpenRecordNumber() const { return openRecord_; }
    int OpenRow() const { return openRow_; }
    const ScoreRecord& OpenRecord() const { return record_; }
    QString GradeOf(int pupil) const;
    QString NameOf(int pupil) const;

    // Writes the open record with another pupil and time. A time that is not 0..99999 or a pupil
    // outside 1..9999 is refused before anything is written (outcome Failed, nothing written).
    // A change that is on disk while its line in the change record could not be written is Done,
    // with a message that says the change was made first and then what failed.
    RecordChange Rewrite(int pupil, const QString& secondsText);
    // Deletes the open record.
    RecordChange Delete();
    // Forgets the open record (after any write: the buttons act again only after a double click).
    void Close();

private:
    QString LockWaitText(const QString& what) const;
    void Finish(RecordChange& result, bool timedOut, const AuditEntry& entry);

    AppState& app_;
    int lockWaitMs_ = kLockWaitMs;
    LockWaiting lockWaiting_;
    bool lastTimedOut_ = false;
    std::shared_ptr<const RecordsList> list_ = std::make_shared<const RecordsList>();
    std::vector<PupilChoice> pupils_;
    QString rosterMessage_;
    int openRecord_ = 0;
    int openRow_ = -1;
    QByteArray seen_;
    ScoreRecord record_;
};
