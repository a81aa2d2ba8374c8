#include "startup/configuration.h"

#include "common/leading_number.h"
#include "common/text_file.h"
#include "startup/app_state.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The program folder as a folder string: it ends with exactly one separator.
QString AsFolder(const QString& folder)
{
    if (!folder.isEmpty() && IsSeparator(folder.back()))
        return folder;
    return folder + u'/';
}

} // namespace

Result<QList<TextItem>> ReadConfigurationItems(const QString& path)
{
    auto items = ReadItemsFile(path);
    if (!items.ok())
        return items;
    if (items->size() < kConfigurationItems)
        return Result<QList<TextItem>>::Failure(
            QStringLiteral("%1\nの項目が足りません（%2 項目が必要ですが、%3 項目しかありません）。")
                .arg(path)
                .arg(kConfigurationItems)
                .arg(items->size()));
    return items;
}

namespace {

// A path that starts at the top of a file system, a Windows drive or a network share.
bool IsAbsoluteRoot(const QString& written)
{
    return written.isEmpty() || IsSeparator(written.front()) || IsDrivePath(written);
}

} // namespace

QString PathFilePath(const QString& programFolder)
{
    // Named without the ".." so that a message shows the place a teacher can find.
    return QDir::cleanPath(NativePath(AsFolder(programFolder) + QStringLiteral("../パスデータ.txt")));
}

QString ResolveDataRoot(const QString& programFolder, const QString& written)
{
    if (IsAbsoluteRoot(written))
        return written;
    // Relative to the folder that holds the path file, so that a whole tree moved elsewhere keeps
    // finding its own data. The trailing separator stays as written: without it the root joins
    // directly to the file names, as an absolute one does.
    const QString parent = QFileInfo(PathFilePath(programFolder)).absolutePath();
    QString root = QDir::cleanPath(parent + u'/' + NativePath(written));
    if (IsSeparator(written.back()))
        root += u'/';
    return root;
}

SchoolItem SplitSchoolItem(const QString& item)
{
    const QString head = item.left(5);
    if (LeadingNumber(head) == 0.0)
        return {QString(), item};
    // A name shorter than five characters cannot carry a five-character code in front of it, so
    // it stays whole ("3組" is a name, not the code "3組" with an empty name).
    if (item.size() < 5)
        return {QString(), item};
    return {head, item.mid(5)};
}

QString ProgramFolderName(const QString& programFolder)
{
    QString path = programFolder;
    while (!path.isEmpty() && IsSeparator(path.back()))
        path.chop(1);
    qsizetype cut = -1;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (IsSeparator(path[i]))
            cut = i;
    return path.mid(cut + 1);
}

void SetProgramIdentity(AppState& app)
{
    app.programTitle = QStringLiteral("ケタワザ筆算");
    app.allLevelsOpen = 1;
}

Status LoadConfiguration(AppState& app, const QString& programFolder, const ConfigurationReaders& readers)
{
    DataPaths& paths = app.paths;
    paths.appFolder = AsFolder(programFolder);

    // The path file lies in the parent of the program folder.
    auto pathItems = ReadConfigurationItems(PathFilePath(programFolder));
    if (!pathItems.ok())
        return Status::Failure(pathItems.error());
    // An absolute root is taken as written: without its trailing separator it joins directly to
    // the file names. A relative one starts from the path file's folder.
    paths.dataRoot = ResolveDataRoot(programFolder, pathItems->at(0).text);

    const QString commonFile = paths.dataRoot + QStringLiteral("共通データ.txt");
    auto common = ReadConfigurationItems(commonFile);
    if (!common.ok())
        return Status::Failure(common.error());
    app.schoolYearStartMonth = LeadingNumber(common->at(0).text);
    const SchoolItem school = SplitSchoolItem(common->at(1).text);
    app.schoolCode = school.code;
    app.schoolName = school.name;
    app.includeFlaggedPupils = LeadingNumber(common->at(2).text);

    paths.programFolderName = ProgramFolderName(programFolder);
    paths.dataFolder = paths.dataRoot + paths.programFolderName + u'/';
    paths.soundFolder = paths.dataRoot + QStringLiteral("音フォルダ") + u'/';

    SetProgramIdentity(app);

    if (const Status criteria = readers.criteria(app); !criteria.ok())
        return criteria;
    return readers.soundRoles(app);
}
