#pragma once
#include "common/result.h"
#include "results/store/score_store.h"

#include <QDateTime>
#include <QString>

struct AppState;

// "成績変更記録.csv" in the program data folder: one line for every record a teacher rewrites or
// deletes, so that "who changed this pupil's time, and from what?" has an answer. CP932 with CR LF,
// a header line when the file is new. The lines are appended while the score file's lock is held,
// so lines from several PCs never mix.
inline const QString kAuditFileName = QStringLiteral("成績変更記録.csv");
QString AuditFilePath(const AppState& app);

enum class AuditAction { Rewrite, Delete };

struct AuditEntry {
    QDateTime when;
    QString host;
    AuditAction action = AuditAction::Rewrite;
    int recordNumber = 0;
    ScoreRecord before;
    ScoreRecord after;   // not written for a delete
};

QString AuditHeaderLine();
// One line, without its line end.
QString AuditLine(const AuditEntry& entry);
// Appends the line (and the header first when the file is new or empty) and puts it on disk.
Status AppendAuditLine(const AppState& app, const AuditEntry& entry);

// This PC's name as the audit names it.
QString ThisHostName();
