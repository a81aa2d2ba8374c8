#include "teacher/export_command.h"

#include "startup/app_state.h"
#include "results/program_configuration.h"
#include "teacher/records_export.h"

#include <QFileInfo>
#include <memory>

int RunExportCsvCommand(const QString& programFolder, const QString& file, Clock& clock, QTextStream& out,
                        QTextStream& err)
{
    if (file.trimmed().isEmpty()) {
        err << QStringLiteral("使い方: ketawaza --export-csv 書き出すファイル\n");
        return 2;
    }
    // The state holds the roster and statistics tables: too large for the stack.
    auto app = std::make_unique<AppState>();
    app->clock = &clock;
    SetProgramIdentity(*app);
    if (const Status config = LoadConfiguration(*app, programFolder); !config.ok()) {
        err << config.error() << u'\n';
        return 1;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    // Said once, so that a script's log shows why the export took a while.
    bool told = false;
    const auto done = ExportRecordsCsv(*app, path, [&](int) {
        if (!told)
            err << QStringLiteral("ほかのパソコンが記録中です…\n") << Qt::flush;
        told = true;
    });
    if (!done.ok()) {
        err << done.error() << u'\n';
        return 1;
    }
    if (!done.value().warning.isEmpty())
        err << done.value().warning << u'\n';
    out << QStringLiteral("%1 件の記録を %2 に書き出しました。\n").arg(done.value().records).arg(path);
    return 0;
}
