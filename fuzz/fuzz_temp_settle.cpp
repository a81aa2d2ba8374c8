// The settling of a leftover "成績累積データtemp.dat", fed a score file and a copy. A copy that the
// score file shows to be our own delete's is put back; any other is set aside byte for byte with
// the score file untouched. The judgement, made in steps, is also checked against a plain reading
// of the rule over the two files whole.
// Input: two bytes giving the score file's length, the score file, then the copy.
#include "fuzz_support.h"
#include "platform/clock.h"
#include "results/store/score_file.h"
#include "results/store/temp_copy_judge.h"
#include "startup/app_state.h"

#include <memory>

namespace {

AppState& State()
{
    static FuzzClock clock;
    static const std::unique_ptr<AppState> app = [] {
        auto a = std::make_unique<AppState>();
        a->clock = &clock;
        a->paths.dataFolder = FuzzScratch() + QStringLiteral("data/");
        return a;
    }();
    return *app;
}

// The rule read plainly: a missing or empty file; or as many records as the copy or one fewer,
// each byte of record i as in the copy's record i or i + 1.
bool PlainlyOurs(const QByteArray& file, const QByteArray& copy)
{
    if (copy.isEmpty() || copy.size() % 44 != 0)
        return false;
    const qsizetype n = file.size() / 44;
    const qsizetype m = copy.size() / 44;
    if (n == 0)
        return true;
    if (n != m && n != m - 1)
        return false;
    for (qsizetype i = 0; i < n * 44; ++i) {
        const bool same = file[i] == copy[i];
        const bool next = i + 44 < copy.size() && file[i] == copy[i + 44];
        if (!same && !next)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState& app = State();
    app.toldNotices.clear();
    QDir(app.paths.dataFolder).removeRecursively();
    QDir().mkpath(app.paths.dataFolder);

    const QByteArray input = FuzzBytes(data, size);
    const qsizetype mainLength = input.size() < 2 ? 0
        : (static_cast<unsigned char>(input[0]) | static_cast<unsigned char>(input[1]) << 8) % (input.size() - 1);
    const QByteArray main = input.mid(2, mainLength);
    const QByteArray copy = input.mid(2 + mainLength);
    const bool noFile = !main.isEmpty() && main.size() < 3 && main[0] == 'X';
    if (!noFile)
        FuzzWrite(ScoreFilePath(app), main);
    FuzzWrite(ScoreTempFilePath(app), copy);

    const CopyVerdict verdict = JudgeLeftoverCopy(noFile ? QByteArray() : main, copy);
    FuzzCheck((verdict == CopyVerdict::OwnDelete) == PlainlyOurs(noFile ? QByteArray() : main, copy));
    FuzzCheck((verdict == CopyVerdict::Empty) == copy.isEmpty());

    FuzzCheck(LoadScoreRecords(app).ok());
    const QByteArray after = FuzzReadBytes(ScoreFilePath(app));
    const QStringList files = QDir(app.paths.dataFolder).entryList(QDir::Files);
    if (verdict == CopyVerdict::OwnDelete) {
        FuzzCheck(after == copy);
        FuzzCheck(files == QStringList{QStringLiteral("成績累積データ.dat")});
    } else if (verdict == CopyVerdict::Empty) {
        FuzzCheck(after == (noFile ? QByteArray() : main));
        FuzzCheck(!QFile::exists(ScoreTempFilePath(app)));
    } else {
        FuzzCheck(after == (noFile ? QByteArray() : main));
        FuzzCheck(!QFile::exists(ScoreTempFilePath(app)));
        const QStringList aside = QDir(app.paths.dataFolder).entryList({QStringLiteral("成績累積データtemp_*.dat")}, QDir::Files);
        FuzzCheck(aside.size() == 1);
        FuzzCheck(FuzzReadBytes(app.paths.dataFolder + aside.first()) == copy);
        FuzzCheck(app.toldNotices.size() == 1);
    }
    return 0;
}
