/*
 * Builds the explanation movie's file URL and fills the level tables in AppState for the levels in
 * use.
 */
#include "selection/level_list.h"

#include "startup/app_state.h"

QString ExplanationMovieUrl(const QString& appFolder)
{
    QString folder = appFolder;
    folder.replace(u'\\', u'/');
    while (folder.endsWith(u'/'))
        folder.chop(1);
    while (folder.startsWith(u'/'))
        folder.remove(0, 1);
    return QStringLiteral("file:///") + folder + QStringLiteral("/ケタワザ.swf");
}

void PrepareLevelList(AppState& app)
{
    app.levelCount = kLevelsInUse;
    app.finalLevel = app.levelCount;
    app.levelNames[1] = QStringLiteral("レベル１");
    app.levelNames[2] = QStringLiteral("レベル２");
    app.levelKind[1] = 1;
    app.levelKind[2] = 1;
    app.explanationAvailable[1] = 1;
    app.explanationUrl[1] = ExplanationMovieUrl(app.paths.appFolder);
}
