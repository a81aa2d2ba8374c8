#include "install/install_commands.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

bool IsOurs(const QString& first)
{
    static const QStringList kCommands{QStringLiteral("--version")};
    return kCommands.contains(first);
}

int Version(QTextStream& out)
{
    out << QStringLiteral("ketawaza %1.%2.%3 (ケタワザ筆算)\n")
               .arg(KETAWAZA_VERSION_MAJOR)
               .arg(KETAWAZA_VERSION_MINOR)
               .arg(KETAWAZA_VERSION_PATCH);
    return 0;
}

} // namespace

int RunInstallCommand(int argc, char** argv)
{
    if (argc < 2 || !IsOurs(QString::fromLocal8Bit(argv[1])))
        return -1;
    QCoreApplication core(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString& command = args.first();
    if (command == QStringLiteral("--version"))
        return Version(out);
    return -1;
}
