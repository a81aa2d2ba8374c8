/*
 * Does the file work of the teacher panel: builds the path of the step file, writes it blank
 * through a save file, and reads the fifth item of the common data file. Failures come back as
 * Status or Result, their Japanese text naming the path.
 */
#include "hub/hub_teacher.h"
#include "platform/system_error_text.h"

#include "common/text_file.h"
#include "startup/app_state.h"

#include <QByteArray>
#include <QSaveFile>

QString StepFilePath(const AppState& app)
{
    return app.paths.dataFolder + QStringLiteral("ステップ原.dat");
}

Status WriteBlankStepFile(const AppState& app)
{
    const QString path = StepFilePath(app);
    const auto failure = [&](const QString& why) {
        return Status::Failure(QStringLiteral("%1\nを書き込めませんでした（%2）。").arg(path, why));
    };
    // A path with a drive name is refused before any open, with its own reason.
    if (IsDrivePath(path))
        return failure(QStringLiteral("ドライブ名の付いたパスはこのパソコンにはありません"));
    QSaveFile file(NativePath(path));
    if (!file.open(QIODevice::WriteOnly))
        return failure(FileErrorText(file));
    // 9999 records of 8 bytes give 79992 zero bytes; the count is cast before multiplying.
    const QByteArray zeros(static_cast<qsizetype>(kStepRecordCount) * kStepRecordSize, '\0');
    if (file.write(zeros) != zeros.size()) {
        const QString why = FileErrorText(file);
        // A short write cancels the save file, so the earlier file stays as it was.
        file.cancelWriting();
        return failure(why);
    }
    if (!file.commit())
        return failure(FileErrorText(file));
    return {};
}

Result<QString> CommonDataFifthItem(const AppState& app)
{
    auto items = ReadItemsFile(app.paths.dataRoot + QStringLiteral("共通データ.txt"));
    if (!items.ok())
        return Result<QString>::Failure(items.error());
    // Fewer than five items is no error: the text is simply empty.
    if (items.value().size() < 5)
        return QString();
    return items.value().at(4).text;
}
