// The move of the records kept on this PC into the score file, fed a score file and a spool. Only
// records that can be runs may reach the score file, after its own whole records, each once; the
// spool is emptied only when all it held is either in the score file or kept beside it.
// Input: two bytes giving the score file's length, the score file, then the spool.
#include "fuzz_support.h"
#include "platform/clock.h"
#include "results/store/score_file.h"
#include "results/store/score_spool.h"
#include "results/store/spool_check.h"
#include "startup/app_state.h"

#include <QSet>

#include <memory>

namespace {

AppState& State()
{
    static FuzzClock clock;
    static const std::unique_ptr<AppState> app = [] {
        auto a = std::make_unique<AppState>();
        a->clock = &clock;
        a->paths.dataFolder = FuzzScratch() + QStringLiteral("data/");
        a->paths.appFolder = FuzzScratch() + QStringLiteral("app/");
        return a;
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState& app = State();
    app.toldNotices.clear();
    // Fresh folders: what an earlier input set aside must not change this one's names.
    QDir(app.paths.dataFolder).removeRecursively();
    QDir(app.paths.appFolder).removeRecursively();
    QDir().mkpath(app.paths.dataFolder);
    QDir().mkpath(app.paths.appFolder);

    const QByteArray input = FuzzBytes(data, size);
    const qsizetype mainLength = input.size() < 2 ? 0
        : (static_cast<unsigned char>(input[0]) | static_cast<unsigned char>(input[1]) << 8) % (input.size() - 1);
    const QByteArray main = input.mid(2, mainLength);
    const QByteArray spool = input.mid(2 + mainLength);
    FuzzWrite(ScoreFilePath(app), main);
    const QString spoolPath = SpoolFilePaths(app).first();
    FuzzWrite(spoolPath, spool);

    (void)LoadScoreRecords(app);
    const auto merged = MergeSpooledRecords(app);
    FuzzCheck(merged.ok());

    const QByteArray after = FuzzReadBytes(ScoreFilePath(app));
    const qsizetype kept = main.size() / 44 * 44;
    FuzzCheck(after.left(kept) == main.left(kept));
    // Records merged go where the last whole record ends (over a part of one); none, and the file
    // is as it was.
    FuzzCheck(after.size() == main.size() || (after.size() > kept && after.size() % 44 == 0));
    const SortedSpool sorted = SortSpooledBytes(spool, app.clock->Today());
    QSet<QByteArray> runs;
    for (qsizetype at = 0; at < sorted.runs.size(); at += 44)
        runs.insert(sorted.runs.mid(at, 44));
    QSet<QByteArray> added;
    for (qsizetype at = kept; after.size() != main.size() && at < after.size(); at += 44) {
        const QByteArray record = after.mid(at, 44);
        FuzzCheck(CanBeSpooledRun(record.constData(), app.clock->Today()));
        FuzzCheck(runs.contains(record));
        FuzzCheck(!added.contains(record));
        added.insert(record);
    }
    FuzzCheck(merged.value() == added.size());
    // Every run is in the score file now; the rest is kept beside the spool, byte for byte.
    QSet<QByteArray> before;
    for (qsizetype at = 0; at < kept; at += 44)
        before.insert(main.mid(at, 44));
    for (const QByteArray& r : runs)
        FuzzCheck(added.contains(r) != before.contains(r));
    FuzzCheck(FuzzReadBytes(spoolPath).isEmpty());
    if (!sorted.rejected.isEmpty()) {
        const QStringList aside = QDir(app.paths.appFolder).entryList({QStringLiteral("未送信成績_*.dat")}, QDir::Files);
        FuzzCheck(aside.size() == 1);
        FuzzCheck(FuzzReadBytes(app.paths.appFolder + aside.first()) == sorted.rejected);
    }
    return 0;
}
