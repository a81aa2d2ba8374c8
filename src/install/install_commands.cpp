/*
 * Runs the command-line modes that open no window. RunInstallCommand returns -1 unless the first
 * argument is one of kCommands; otherwise it creates a QCoreApplication, drops the program path
 * from the arguments and passes them to the matching handler, whose return value becomes the exit
 * code. Handlers read options with OptionValue and write results to stdout and problems to stderr.
 * Wrong arguments return 2 with a usage line (Check returns its unreadable outcome instead), and a
 * failed operation returns 1 with its error.
 */
#include "install/install_commands.h"

#include "install/backup_command.h"
#include "install/installation_check.h"
#include "install/new_installation.h"
#include "install/roster_import.h"
#include "startup/configuration.h"
#include "startup/program_folder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

const QStringList kCommands{QStringLiteral("--version"), QStringLiteral("--check"), QStringLiteral("--new-installation"),
                             QStringLiteral("--import-roster"), QStringLiteral("--backup")};

// The value after `option`, or `fallback` when the option is not given. `ok` turns false when the
// option is given without a value.
QString OptionValue(const QStringList& args, const QString& option, const QString& fallback, bool& ok)
{
    // Only the first occurrence of the option is read; a repeated option is ignored.
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return fallback;
    // A following word that starts with "--" counts as a missing value. ok is only ever set to
    // false, so several calls can share one flag and any one fault remains.
    if (at + 1 >= args.size() || args[at + 1].startsWith(QStringLiteral("--"))) {
        ok = false;
        return fallback;
    }
    return args[at + 1];
}

int Version(QTextStream& out)
{
    out << QStringLiteral("ketawaza %1.%2.%3 (ケタワザ筆算)\n")
               .arg(KETAWAZA_VERSION_MAJOR)
               .arg(KETAWAZA_VERSION_MINOR)
               .arg(KETAWAZA_VERSION_PATCH);
    return 0;
}

int Check(const QStringList& args, QTextStream& out, QTextStream& err)
{
    bool ok = true;
    const QString folder = OptionValue(args, QStringLiteral("--program-folder"), ProgramFolderOfThisRun(), ok);
    if (!ok) {
        err << QStringLiteral("使い方: ketawaza --check [--program-folder プログラムのフォルダ]\n");
        // A bad --check command line exits with the unreadable outcome rather than 2.
        return InstallationCheck::kUnreadable;
    }
    const InstallationCheck check = CheckInstallation(QDir(folder).absolutePath(), QDate::currentDate());
    for (const QString& line : check.findings)
        out << line << u'\n';
    switch (check.outcome) {
    case InstallationCheck::kSound:
        out << QStringLiteral("問題は見つかりませんでした（データのフォルダ: %1）。\n").arg(check.dataFolder);
        break;
    case InstallationCheck::kFindings:
        out << QStringLiteral("以上 %1 件を直してください（データのフォルダ: %2）。\n").arg(check.findings.size()).arg(check.dataFolder);
        break;
    case InstallationCheck::kUnreadable:
        out << QStringLiteral("このインストールは読めません（プログラムのフォルダ: %1）。\n").arg(folder);
        break;
    }
    // The outcome value itself is the exit code, so scripts can tell sound, findings and
    // unreadable apart.
    return check.outcome;
}

int NewInstallation(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // args[0] is the command, so args[1] must be the target folder and not another option.
    bool ok = args.size() >= 2 && !args[1].startsWith(QStringLiteral("--"));
    NewInstallationRequest request;
    request.target = ok ? args[1] : QString();
    request.school = OptionValue(args, QStringLiteral("--school"), QString(), ok);
    request.code = OptionValue(args, QStringLiteral("--code"), QString(), ok);
    const QString month = OptionValue(args, QStringLiteral("--start-month"), QStringLiteral("4"), ok);
    request.rosterCsv = OptionValue(args, QStringLiteral("--roster"), QString(), ok);
    request.executable = QCoreApplication::applicationFilePath();
    bool number = false;
    // A month that is not a number, such as "four", leaves number false and ends in the usage
    // message; its range is not checked here.
    request.startMonth = month.toInt(&number);
    if (!ok || !number || request.school.isEmpty()) {
        err << QStringLiteral("使い方: ketawaza --new-installation フォルダ --school 塾の名前 [--code 12345] "
                              "[--start-month 4] [--roster 名簿.csv]\n");
        return 2;
    }
    const auto made = CreateInstallation(request, QDate::currentDate());
    if (!made.ok()) {
        err << made.error() << u'\n';
        return 1;
    }
    for (const QString& line : made->lines)
        out << line << u'\n';
    return 0;
}

int ImportRosterCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    bool ok = args.size() >= 2 && !args[1].startsWith(QStringLiteral("--"));
    QString dataRoot = OptionValue(args, QStringLiteral("--into"), QString(), ok);
    if (!ok) {
        err << QStringLiteral("使い方: ketawaza --import-roster 名簿.csv [--into データのフォルダ]\n");
        return 2;
    }
    // Without --into, the data root is found the way a normal start finds it, from this run's
    // program folder and its path file.
    if (dataRoot.isEmpty()) {
        // The data root of this program's installation, as the start finds it.
        const QString program = ProgramFolderOfThisRun();
        auto items = ReadConfigurationItems(PathFilePath(program));
        if (!items.ok()) {
            err << items.error() << QStringLiteral("\n--into でデータのフォルダを指定してください。\n");
            return 1;
        }
        dataRoot = ResolveDataRoot(program, items->at(0).text);
    } else if (!dataRoot.endsWith(u'/')) {
        // A given folder gets a trailing '/' when it has none: "D:/juku" becomes "D:/juku/".
        dataRoot += u'/';
    }
    const auto done = ImportRoster(args[1], dataRoot, QDateTime::currentDateTime());
    if (!done.ok()) {
        err << done.error() << u'\n';
        return 1;
    }
    // Prints each group's count and then its lines indented by two spaces; an empty group prints
    // only its count of 0.
    const auto list = [&](const QString& title, const QStringList& lines) {
        out << QStringLiteral("%1: %2 人\n").arg(title).arg(lines.size());
        for (const QString& line : lines)
            out << QStringLiteral("  ") << line << u'\n';
    };
    list(QStringLiteral("加えた生徒"), done->added);
    list(QStringLiteral("変わった生徒"), done->changed);
    list(QStringLiteral("名簿から外れた生徒"), done->removed);
    out << QStringLiteral("%1 に生徒 %2 人と 先生 を書きました。\n").arg(done->rosterPath).arg(done->pupils);
    if (!done->keptAs.isEmpty())
        out << QStringLiteral("前の名簿は %1 に残しました。\n").arg(done->keptAs);
    return 0;
}

int Backup(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // args[1] is the target folder; the program folder defaults to the one this run started from.
    bool ok = args.size() >= 2 && !args[1].startsWith(QStringLiteral("--"));
    const QString folder = OptionValue(args, QStringLiteral("--program-folder"), ProgramFolderOfThisRun(), ok);
    if (!ok) {
        err << QStringLiteral("使い方: ketawaza --backup 写す先のフォルダ [--program-folder プログラムのフォルダ]\n");
        return 2;
    }
    // The default lock wait of BackupInstallation applies here.
    const auto done = BackupInstallation(QDir(folder).absolutePath(), args[1], QDateTime::currentDateTime());
    if (!done.ok()) {
        err << done.error() << u'\n';
        return 1;
    }
    for (const QString& note : done->notes)
        out << note << u'\n';
    out << QStringLiteral("%1 に %2 個のファイル（%3 バイト、成績 %4 件）を写し、1 バイトずつ確かめました。\n")
               .arg(done->folder)
               .arg(done->files)
               .arg(done->bytes)
               .arg(done->scoreRecords);
    out << QStringLiteral("戻すときは、中の パスデータ.txt と data/ の中身を元の場所へ写してください。\n");
    return 0;
}

} // namespace

int RunInstallCommand(int argc, char** argv)
{
    // Checked before any QCoreApplication exists, so a normal start gets -1 without one being
    // created here.
    if (argc < 2 || !kCommands.contains(QString::fromLocal8Bit(argv[1])))
        return -1;
    QCoreApplication core(argc, argv);
    // mid(1) drops the program path, so args[0] is the command and args[1] its first operand; argc
    // ≥ 2 makes first() below valid.
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString& command = args.first();
    if (command == QStringLiteral("--version"))
        return Version(out);
    if (command == QStringLiteral("--check"))
        return Check(args, out, err);
    if (command == QStringLiteral("--new-installation"))
        return NewInstallation(args, out, err);
    if (command == QStringLiteral("--import-roster"))
        return ImportRosterCommand(args, out, err);
    if (command == QStringLiteral("--backup"))
        return Backup(args, out, err);
    return -1;
}
