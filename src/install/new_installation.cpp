/*
 * Builds a new installation in a staging folder inside the target, checks it, and only then
 * renames its parts into place. CreateInstallation validates the month and the school item and
 * refuses a target that already holds an installation. LayOut then writes a copy of the program,
 * the text files in CP932, an empty score file and generated sounds. An optional roster import
 * follows, and Verify reloads the configuration and runs the full installation check. Any failure
 * once the stage exists goes through one lambda that removes the stage.
 */
#include "install/new_installation.h"

#include "common/cp932.h"
#include "common/whole_file_save.h"
#include "install/installation_check.h"
#include "install/program_sounds.h"
#include "install/roster_import.h"
#include "results/store/score_store.h"
#include "startup/app_state.h"
#include "results/program_configuration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

// The line has eight items with number 9999, which meets the roster check's eight-item and 0 to
// 9999 rules.
const QString kTeacherLine = QStringLiteral("9999,1980,0,0,\"先生\",0,\"\",\"教師用\"\r\n");

// Levels 1 and 2: target and lowest pass time, clear points and runs, multiplier, the overuse limits
// and the two windows.
const QString kCriteriaText = QStringLiteral(
    "目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"
    "150,240,100,5,1,20,400,7,1,,,\r\n"
    "200,300,150,5,1.5,20,600,7,1,,,\r\n");

// The pages declare Shift_JIS because SaveText writes them in CP932. Line ends are CRLF like the
// other data files.
QString Page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
                          "<title>%1</title>\r\n</head>\r\n"
                          "<body style=\"background-color:#ffffee; font-family:'ＭＳ ゴシック', sans-serif;\">\r\n"
                          "%2</body>\r\n</html>\r\n")
        .arg(title, body);
}

// The school name is HTML-escaped, so a name with & or < shows as text.
QString WelcomePage(const QString& school)
{
    return Page(QStringLiteral("ケタワザ筆算"),
                QStringLiteral("<h2 style=\"color:#006080;\">%1 ケタワザ筆算へようこそ</h2>\r\n"
                               "<p>自分の名前をえらんで、「名前を選んでココをクリック」をおしてください。名前をダブルクリックしても始められます。</p>\r\n"
                               "<p>小数のかけ算を紙に筆算して、答えを入力します。５問正解でおわりです。<br>\r\n"
                               "まちがえると６０秒ふえるので、ていねいに計算しよう。</p>\r\n")
                    .arg(school.toHtmlEscaped()));
}

QString HubPage()
{
    return Page(QStringLiteral("せいせき"),
                QStringLiteral("<h3 style=\"color:#804000;\">きょうも がんばろう！</h3>\r\n"
                               "<p>目標タイムより速くできると、ポイントがたくさんもらえます。</p>\r\n"
                               "<p>同じレベルばかりやりすぎないで、合格したら次のレベルにすすもう。</p>\r\n"));
}

// When a character has no CP932 form, the path is named in the error and nothing is written.
Status SaveText(const QString& path, const QString& text)
{
    auto bytes = EncodeCp932(text);
    if (!bytes.ok())
        return Status::Failure(QStringLiteral("%1 に書けない文字があります（%2）。").arg(path, bytes.error()));
    return SaveWholeFile(path, bytes.value());
}

// Every piece of the tree in `stage`, which becomes DIR's content once it has been checked.
Status LayOut(const NewInstallationRequest& request, const QString& schoolItem, const QString& stage)
{
    // mkpath creates missing parents, so making the data folder and the sound folder also creates
    // the data root.
    const QString program = stage + u'/' + kProgramFolderName;
    const QString data = stage + u'/' + kDataRootName + u'/';
    const QString dataFolder = data + kProgramFolderName + u'/';
    const QString sounds = data + QStringLiteral("音フォルダ/");
    for (const QString& folder : {program, dataFolder, sounds}) {
        if (!QDir().mkpath(folder))
            return Status::Failure(QStringLiteral("%1 を作れません。").arg(folder));
    }
    const QString exe = program + u'/' + QFileInfo(request.executable).fileName();
    if (!QFile::copy(request.executable, exe))
        return Status::Failure(QStringLiteral("%1 を %2 に写せません。").arg(request.executable, exe));
    // The copy is set to read and execute for everyone and to write for the owner only.
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                   QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                   QFileDevice::ExeOther);
    // Ten items each: what the program reads, then items it reads and does not use.
    const QString pathText = QStringLiteral("\"%1/\"\r\n0,0,0,0,0,0,0,0,0\r\n").arg(kDataRootName);
    const QString commonText = QStringLiteral("%1,\"%2\",0,\"予備\"\r\n0,0,0,0,0,0\r\n").arg(request.startMonth).arg(schoolItem);
    const std::pair<QString, QString> files[] = {
        {stage + QStringLiteral("/パスデータ.txt"), pathText},
        {data + QStringLiteral("共通データ.txt"), commonText},
        {data + QStringLiteral("新名簿.txt"), kTeacherLine},
        {sounds + QStringLiteral("新音ファイル.txt"), ProgramSoundRoleText()},
        {dataFolder + QStringLiteral("タイム回数データ.txt"), kCriteriaText},
        {dataFolder + QStringLiteral("PageName.htm"), WelcomePage(request.school)},
        {dataFolder + QStringLiteral("PageSeisekisita.htm"), HubPage()},
    };
    for (const auto& [path, text] : files) {
        if (Status saved = SaveText(path, text); !saved.ok())
            return saved;
    }
    // The score file is written through the score store with no records, not as an empty text
    // file.
    if (Status empty = WriteScoreRecords(dataFolder + QStringLiteral("成績累積データ.dat"), {}); !empty.ok())
        return empty;
    // Sounds come last because WriteSoundsForRoleFile reads the role file saved just above.
    if (auto made = WriteSoundsForRoleFile(sounds); !made.ok())
        return Status::Failure(made.error());
    return {};
}

// Reads the staged tree back as the program will and checks it whole.
Status Verify(const NewInstallationRequest& request, const QString& stage, const QDate& today)
{
    // Loading from the staged program folder resolves the relative "data/" inside the stage. Any
    // finding of the check fails creation, not only an unreadable tree.
    const QString program = stage + u'/' + kProgramFolderName;
    auto app = std::make_unique<AppState>();
    if (Status loaded = LoadConfiguration(*app, program); !loaded.ok())
        return loaded;
    if (app->schoolName != request.school || app->schoolCode != request.code ||
        app->schoolYearStartMonth != request.startMonth)
        return Status::Failure(QStringLiteral("共通データ.txt を読み返すと、塾の名前か番号か月が違います。"));
    const InstallationCheck check = CheckInstallation(program, today);
    if (check.outcome != InstallationCheck::kSound)
        return Status::Failure(check.findings.join(u'\n'));
    return {};
}

// Any one of the three names counts, so a folder holding only part of an installation is refused
// too.
bool HoldsInstallation(const QString& target)
{
    const QDir dir(target);
    return dir.exists(QStringLiteral("パスデータ.txt")) || dir.exists(kProgramFolderName) || dir.exists(kDataRootName);
}

} // namespace

Result<QString> SchoolItemFor(const QString& school, const QString& code)
{
    using R = Result<QString>;
    // The name must have no surrounding blanks, no quote or line break that would break the quoted
    // item, and must encode in CP932.
    if (school.trimmed().isEmpty() || school != school.trimmed())
        return R::Failure(QStringLiteral("塾の名前を前後に空白のない形で書いてください。"));
    if (school.contains(u'"') || school.contains(u'\r') || school.contains(u'\n'))
        return R::Failure(QStringLiteral("塾の名前に \" や改行は使えません。"));
    if (auto bytes = EncodeCp932(school); !bytes.ok())
        return R::Failure(QStringLiteral("塾の名前に Windows の文字コードで書けない文字があります（%1）。").arg(bytes.error()));
    if (!code.isEmpty()) {
        // digits starts true only for length 5 and stays true only while every character is 0 to
        // 9. "1234a" and "123" both fail.
        bool digits = code.size() == 5;
        for (const QChar c : code)
            digits = digits && c >= u'0' && c <= u'9';
        if (!digits || code == QStringLiteral("00000"))
            return R::Failure(QStringLiteral("塾の番号「%1」は 00000 でない 5 けたの数字にしてください。").arg(code));
    }
    const QString item = code + school;
    // The round trip catches a name that begins with digits. When the code is empty and
    // SplitSchoolItem reads the name's head as a code, the split no longer gives back the same
    // code and name.
    const SchoolItem back = SplitSchoolItem(item);
    if (back.code != code || back.name != school)
        return R::Failure(QStringLiteral("塾の名前「%1」は数字で始まるため、頭の 5 文字が塾の番号と読まれます。"
                                         "--code で番号を付けてください。")
                              .arg(school));
    return item;
}

Result<NewInstallationReport> CreateInstallation(const NewInstallationRequest& request, const QDate& today)
{
    using R = Result<NewInstallationReport>;
    // An absolute target makes the stage path, the move targets and the report's paths absolute.
    const QString target = QDir(request.target).absolutePath();
    if (request.startMonth < 1 || request.startMonth > 12)
        return R::Failure(QStringLiteral("学年の始まる月「%1」は 1〜12 にしてください。").arg(request.startMonth));
    auto item = SchoolItemFor(request.school, request.code);
    if (!item.ok())
        return R::Failure(item.error());
    if (HoldsInstallation(target))
        return R::Failure(QStringLiteral("%1 には既にインストールがあります（パスデータ.txt、%2 か %3 があります）。"
                                         "別のフォルダを指定してください。")
                              .arg(target, kProgramFolderName, kDataRootName));
    if (!QDir().mkpath(target))
        return R::Failure(QStringLiteral("%1 を作れません。").arg(target));
    // The stage is a folder inside the target named with the process id. Any folder left there
    // under the same name is removed before laying out.
    const QString stage = target + QStringLiteral("/.ケタワザ作成中_%1").arg(QCoreApplication::applicationPid());
    QDir(stage).removeRecursively();
    // Every failure from here on removes the stage before returning the reason.
    const auto fail = [&](const QString& why) {
        QDir(stage).removeRecursively();
        return R::Failure(why);
    };
    if (Status laid = LayOut(request, item.value(), stage); !laid.ok())
        return fail(laid.error());
    int pupils = 0;
    if (!request.rosterCsv.isEmpty()) {
        // The roster is imported into the staged data root before Verify, so the roster check
        // covers the imported pupils as well as the teacher.
        auto imported = ImportRoster(request.rosterCsv, stage + u'/' + kDataRootName + u'/', QDateTime::currentDateTime());
        if (!imported.ok())
            return fail(imported.error());
        pupils = imported->pupils;
    }
    if (Status verified = Verify(request, stage, today); !verified.ok())
        return fail(QStringLiteral("作ったインストールを読み返すと問題がありました:\n") + verified.error());
    // Only the three top-level parts are moved. The stage, empty after the moves, is removed
    // afterwards.
    for (const QString& part : {QStringLiteral("パスデータ.txt"), kProgramFolderName, kDataRootName}) {
        if (!QDir().rename(stage + u'/' + part, target + u'/' + part))
            return fail(QStringLiteral("%1 を %2 に移せません。").arg(part, target));
    }
    QDir(stage).removeRecursively();

    NewInstallationReport report;
    report.programFolder = target + u'/' + kProgramFolderName;
    report.executable = report.programFolder + u'/' + QFileInfo(request.executable).fileName();
    report.dataRoot = target + u'/' + kDataRootName + u'/';
    // The roster line says the teacher alone when no pupil was imported, including when no CSV was
    // given.
    report.lines << QStringLiteral("新しいインストールを %1 に作りました。").arg(target)
                 << QStringLiteral("  プログラム: %1").arg(report.executable)
                 << QStringLiteral("  パスデータ: %1/パスデータ.txt（データのフォルダ %2/ を指しています）").arg(target, kDataRootName)
                 << QStringLiteral("  データ: %1（塾: %2%3、学年は %4 月から）")
                        .arg(report.dataRoot, request.code.isEmpty() ? QString() : request.code + u' ', request.school)
                        .arg(request.startMonth)
                 << (pupils > 0 ? QStringLiteral("  名簿: 生徒 %1 人と 先生").arg(pupils)
                                : QStringLiteral("  名簿: 先生 だけです（ketawaza --import-roster で生徒を入れます）"))
                 << QStringLiteral("始めるには: %1").arg(report.executable);
    return report;
}
