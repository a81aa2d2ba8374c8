#pragma once
#include "common/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// `ketawaza --backup DIR`: copies the installation's data into DIR/ケタワザ_yyyyMMdd_HHmmss/:
//   パスデータ.txt                    the path file as it is
//   data/共通データ.txt, 新名簿*.txt   the common configuration and the roster (with its kept copies)
//   data/音フォルダ/                   the sound roles and the wave files
//   data/ケタワザ/                     every file of the program's data folder: the score file read
//                                      under its lock, the criteria, the logs ミス記録.csv and
//                                      成績変更記録.csv (also under their locks), the give-up files,
//                                      the pages
// Every copy is read back and compared byte for byte with what was read. The score file is a
// snapshot of whole records: appends of other PCs wait for the moment of the read, and the wait for
// their lock is bounded. A backup is restored by copying the files back to the same places.
struct BackupReport {
    QString folder;         // where the copy is
    int files = 0;
    qint64 bytes = 0;
    int scoreRecords = 0;
    QStringList notes;      // what the user should know (a leftover copy, a torn tail)
};

// How long the backup waits for another PC to finish with a locked file.
constexpr int kBackupLockWaitMs = 10000;

Result<BackupReport> BackupInstallation(const QString& programFolder, const QString& targetDir, const QDateTime& now,
                                        int lockWaitMs = kBackupLockWaitMs);
