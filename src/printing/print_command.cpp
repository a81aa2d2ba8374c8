/*
 * Reads the printing's command line into a PrintCommand. The first argument picks the kind.
 * ParsePrintCommand then walks the rest once, each option taking its value, and checks the
 * combinations after the loop. Every error carries the usage text.
 */
#include "printing/print_command.h"

#include "printing/parent_report.h"

using namespace Qt::StringLiterals;

bool IsPrintCommand(const QStringList& args)
{
    // Only the first argument counts: "--report" anywhere else does not make a print command.
    return !args.isEmpty() && (args.first() == u"--worksheet"_s || args.first() == u"--report"_s);
}

QString PrintCommandUsage()
{
    return u"使い方:\n"
           u"  ketawaza --worksheet --level N --count 10|20|30 [--pupil 番号 | --group 小５] [--aim] [--seed S] 出力.pdf\n"
           u"  ketawaza --report 2026-12 [--pupil 番号 | --group 小５] 出力.pdf\n"_s;
}

Result<PrintCommand> ParsePrintCommand(const QStringList& args)
{
    using R = Result<PrintCommand>;
    PrintCommand c;
    if (!IsPrintCommand(args))
        return R::Failure(PrintCommandUsage());
    c.kind = args.first() == u"--worksheet"_s ? PrintCommand::Kind::Worksheet : PrintCommand::Kind::Report;
    bool haveLevel = false;
    bool haveCount = false;
    auto number = [](const QString& text, bool* ok) { return text.toLongLong(ok); };
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == u"--report"_s || a == u"--worksheet"_s) {
            return R::Failure(u"--worksheet と --report は一度にひとつだけです。\n"_s + PrintCommandUsage());
        } else if (i == 1 && c.kind == PrintCommand::Kind::Report) {
            c.month = ParseReportMonth(a);
            if (!c.month.isValid())
                return R::Failure(u"月「%1」が読めません。2026-12 のように書いてください。\n"_s.arg(a) + PrintCommandUsage());
        } else if (a == u"--level"_s && hasValue && c.kind == PrintCommand::Kind::Worksheet) {
            c.worksheet.level = static_cast<int>(number(args.at(++i), &ok));
            haveLevel = ok;
        } else if (a == u"--count"_s && hasValue && c.kind == PrintCommand::Kind::Worksheet) {
            c.worksheet.count = static_cast<int>(number(args.at(++i), &ok));
            haveCount = ok;
        } else if (a == u"--seed"_s && hasValue && c.kind == PrintCommand::Kind::Worksheet) {
            const QString s = args.at(++i);
            c.seed = s.toULongLong(&ok);
        } else if (a == u"--aim"_s && c.kind == PrintCommand::Kind::Worksheet) {
            c.worksheet.aim = true;
        } else if (a == u"--pupil"_s && hasValue) {
            c.audience.pupil = static_cast<int>(number(args.at(++i), &ok));
            // The range check shares the ok flag, so a pupil number outside 1..9999 gets the same
            // error as one that is no number.
            ok = ok && c.audience.pupil > 0 && c.audience.pupil < 10000;
        } else if (a == u"--group"_s && hasValue) {
            c.audience.group = args.at(++i).trimmed();
        } else if (!a.startsWith(u"--"_s) && c.output.isEmpty() && i == args.size() - 1) {
            c.output = a;
        } else {
            return R::Failure(u"「%1」が分かりません。\n"_s.arg(a) + PrintCommandUsage());
        }
        if (!ok)
            return R::Failure(u"「%1」の値が数ではありません。\n"_s.arg(a) + PrintCommandUsage());
    }
    // A group given as only spaces was trimmed to empty and counts as no group.
    if (c.audience.pupil != 0 && !c.audience.group.isEmpty())
        return R::Failure(u"--pupil と --group はどちらかひとつです。\n"_s + PrintCommandUsage());
    if (c.kind == PrintCommand::Kind::Report && !c.month.isValid())
        return R::Failure(u"月がありません。\n"_s + PrintCommandUsage());
    if (c.kind == PrintCommand::Kind::Worksheet && (!haveLevel || !haveCount))
        return R::Failure(u"--level と --count が要ります。\n"_s + PrintCommandUsage());
    if (c.kind == PrintCommand::Kind::Worksheet && !IsSheetCount(c.worksheet.count))
        return R::Failure(u"問題の数は 10、20、30 のどれかにしてください。\n"_s + PrintCommandUsage());
    if (c.output.isEmpty())
        return R::Failure(u"書き出すPDFファイルがありません。\n"_s + PrintCommandUsage());
    // Copied last, so the worksheet order gets the audience whatever order the options came in.
    c.worksheet.audience = c.audience;
    return c;
}
