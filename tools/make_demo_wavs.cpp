// Makes the wave files of a sound folder: every file named in its "新音ファイル.txt" and the three
// fixed sounds, each one of the program's own tones (the same that a new installation gets).
//   make_demo_wavs <sound folder>
#include "install/program_sounds.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: make_demo_wavs <sound folder>\n";
        return 2;
    }
    const auto written = WriteSoundsForRoleFile(args[1]);
    if (!written.ok()) {
        err << "make_demo_wavs: " << written.error() << '\n';
        return 1;
    }
    out << "make_demo_wavs: " << written.value() << " files in " << args[1] << "/\n";
    return 0;
}
