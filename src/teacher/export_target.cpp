/*
 * Decides whether an export may be written at a path by comparing the path's real form with the
 * program's own files and folders. RealTargetPath follows symbolic links and canonicalises the
 * path; for a file that does not exist yet it resolves the parent folder and appends the name.
 * CheckExportTarget refuses an empty name, a folder, any of InstallationFiles and anything inside
 * InstallationFolders.
 */
#include "teacher/export_target.h"

#include "common/text_file.h"
#include "platform/file_identity.h"
#include "results/store/score_store.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "teacher/change_audit.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A chain of links longer than this is a loop; the write would fail on it anyway.
constexpr int kMaxLinkHops = 40;

QString Clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// A folder's real form, or its clean absolute form when it does not exist (yet).
QString RealFolder(const QString& folder)
{
    // An empty folder stays empty, so IsInside matches nothing for it.
    if (folder.isEmpty())
        return {};
    const QString native = NativePath(folder);
    const QString canonical = QFileInfo(native).canonicalFilePath();
    return canonical.isEmpty() ? Clean(native) : canonical;
}

bool IsInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // The root contains every path; without this check the prefix would be "//", which no clean
    // path starts with.
    if (folder == QStringLiteral("/"))
        return true;
    // The prefix includes the slash, so "/data/ket" does not contain "/data/ketawaza/x".
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

QString RealTargetPath(const QString& path)
{
    QFileInfo info(NativePath(path));
    // At most kMaxLinkHops links are followed; a longer chain is resolved from wherever the loop
    // stops.
    for (int hop = 0; hop < kMaxLinkHops && info.isSymLink(); ++hop) {
        // A link's target is relative to the folder of the link.
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            break;
        info = QFileInfo(next);
    }
    if (info.exists()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    // A new file: its folder in the real form, then its name.
    const QString folder = RealFolder(info.absolutePath());
    return QDir::cleanPath(folder + u'/' + info.fileName());
}

QStringList InstallationFiles(const AppState& app)
{
    const DataPaths& p = app.paths;
    // The ".new" files are listed because saves write them beside the score files, and a path
    // naming one must be refused too.
    QStringList files{ScoreFilePath(app),
                      ScoreTempFilePath(app),
                      ScoreFilePath(app) + QStringLiteral(".new"),
                      ScoreTempFilePath(app) + QStringLiteral(".new"),
                      p.dataFolder + QStringLiteral("タイム回数データ.txt"),
                      RosterFilePath(app),
                      p.dataRoot + QStringLiteral("共通データ.txt"),
                      p.soundFolder + QStringLiteral("新音ファイル.txt"),
                      AuditFilePath(app),
                      p.dataFolder + QStringLiteral("ミス記録.csv"),
                      p.dataFolder + QStringLiteral("ステップ原.dat")};
    if (!p.appFolder.isEmpty())
        files << p.appFolder + QStringLiteral("../パスデータ.txt");
    files << SpoolFilePaths(app);
    // Each pupil's give-up file, as many as there are.
    const QDir data(NativePath(p.dataFolder));
    // System and Hidden are included, so hidden give-up files are listed as well.
    for (const QString& name : data.entryList({QStringLiteral("ギブ*.csv")}, QDir::Files | QDir::System | QDir::Hidden))
        files << data.filePath(name);
    // Turned into native form, so RealTargetPath and IsSameFile get the same form as the target.
    for (QString& f : files)
        f = NativePath(f);
    return files;
}

QStringList InstallationFolders(const AppState& app)
{
    QStringList folders{app.paths.dataFolder, app.paths.dataRoot, app.paths.appFolder, app.paths.soundFolder};
    // The per-user data location with /ketawaza is protected as well.
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!local.isEmpty())
        folders << local + QStringLiteral("/ketawaza");
    QStringList real;
    for (const QString& f : folders) {
        // Blank entries are skipped, so an unset appFolder is never resolved into some folder.
        if (!f.trimmed().isEmpty())
            real << RealFolder(f);
    }
    return real;
}

Status CheckExportTarget(const AppState& app, const QString& path)
{
    const auto refuse = [&](const QString& why) {
        return Status::Failure(QStringLiteral("%1\nには書き出しません。%2\n"
                                              "ドキュメントなど、プログラムのデータのない場所を選んでください。")
                                   .arg(path, why));
    };
    if (path.trimmed().isEmpty())
        return Status::Failure(QStringLiteral("書き出すファイルの名前がありません。"));
    const QString target = RealTargetPath(path);
    if (QFileInfo(target).isDir())
        return refuse(QStringLiteral("フォルダです。"));
    const QString native = NativePath(path);
    for (const QString& own : InstallationFiles(app)) {
        // Each file is tested twice: by its resolved path, and with IsSameFile on the path as it
        // was given.
        if (RealTargetPath(own) == target || IsSameFile(native, own))
            return refuse(QStringLiteral("このプログラムのデータファイル（%1）です。").arg(QFileInfo(own).fileName()));
    }
    for (const QString& folder : InstallationFolders(app)) {
        if (IsInside(target, folder))
            return refuse(QStringLiteral("このプログラムのデータのフォルダ\n%1\nの中です。").arg(folder));
    }
    return {};
}
