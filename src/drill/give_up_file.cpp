/*
 * Keeps each pupil's give-up log. CountGiveUpsOn makes sure the file exists, reads its items and
 * counts the dates equal to today. AppendGiveUpDate adds one #yyyy-MM-dd# line, and first adds a
 * line end when the file does not end with one.
 */
#include "drill/give_up_file.h"
#include "platform/system_error_text.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "startup/app_state.h"

#include <QFile>

using namespace Qt::StringLiterals;

QString GiveUpFilePath(const AppState& app, int pupilId)
{
    return app.paths.dataFolder + u"ギブ"_s + QString::number(pupilId) + u".csv"_s;
}

Result<int> CountGiveUpsOn(const QString& path, const QDate& today)
{
    const QString native = NativePath(path);
    {
        QFile f;
        // Opened for append so that a missing file is created empty; the end of the block closes
        // it before ReadItemsFile reads it.
        if (const QString why = OpenDataFile(f, native, QIODevice::Append); !why.isEmpty())
            return Result<int>::Failure(u"ギブアップの記録ファイルを開けません: "_s + native + u"\n"_s + why);
    }
    Result<QList<TextItem>> items = ReadItemsFile(native);
    if (!items)
        return Result<int>::Failure(items.error());
    int count = 0;
    for (const TextItem& item : items.value()) {
        // Items that are not dates, or are other days, are skipped; an empty file counts 0.
        if (item.isDate && item.date == today)
            ++count;
    }
    return count;
}

Status AppendGiveUpDate(const QString& path, const QDate& date)
{
    const QString native = NativePath(path);
    QFile f;
    if (const QString why = OpenDataFile(f, native, QIODevice::ReadWrite | QIODevice::Append); !why.isEmpty())
        return Status::Failure(u"ギブアップの記録ファイルに書き込めません: "_s + native + u"\n"_s + why);
    QByteArray line;
    // A file last saved by hand without a final line end would glue the new date to the old one.
    if (f.size() > 0 && f.seek(f.size() - 1)) {
        char last = 0;
        if (f.getChar(&last) && last != '\n' && last != '\r')
            line += "\r\n";
    }
    line += "#" + date.toString(u"yyyy-MM-dd"_s).toLatin1() + "#\r\n";
    // Moves back to the end after the last byte was read, then writes and flushes the line.
    if (!f.seek(f.size()) || f.write(line) != line.size() || !f.flush())
        return Status::Failure(u"ギブアップの記録ファイルに書き込めません: "_s + native + u"\n"_s + FileErrorText(f));
    return {};
}
