#include "install/install_commands.h"

#include "install/installation_check.h"
#include "startup/program_folder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

const QStringList kCommands{QStringLiteral("--version"), QStringLiteral("--check")};

// The value after `option`, or `fallback` when the option is not given. `ok` turns false when the
// option is given without a value.
QString OptionValue(const QStringList& args, const QString& option, const QString& fallback, bool& ok)
{
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return fallback;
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
    return check.outcome;
}

} // namespace

int RunInstallCommand(int argc, char** argv)
{
    if (argc < 2 || !kCommands.contains(QString::fromLocal8Bit(argv[1])))
        return -1;
    QCoreApplication core(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString& command = args.first();
    if (command == QStringLiteral("--version"))
        return Version(out);
    if (command == QStringLiteral("--check"))
        return Check(args, out, err);
    return -1;
}
