#include "results/store/score_file_io.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "startup/app_state.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace scoreio {

namespace {
const QString kScoreFileName = QStringLiteral("成績累積データ.dat");
const QString kTempFileName = QStringLiteral("成績累積データtemp.dat");
// The copy is written under this name and renamed to the temp name only when it is complete and on
// disk, so a temp file that exists is always a whole copy.
const QString kScratchFileName = QStringLiteral("成績累積データtemp.dat.new");
} // namespace

QString ScoreFileName() { return kScoreFileName; }
QString TempFileName() { return kTempFileName; }

ScorePaths PathsOf(const AppState& app)
{
    ScorePaths p;
    p.shown = app.paths.dataFolder + kScoreFileName;
    p.shownTemp = app.paths.dataFolder + kTempFileName;
    p.main = NativePath(p.shown);
    p.temp = NativePath(app.paths.dataFolder + kTempFileName);
    p.scratch = NativePath(app.paths.dataFolder + kScratchFileName);
    p.folder = NativePath(app.paths.dataFolder);
    if (p.folder.isEmpty())
        p.folder = QStringLiteral(".");
    return p;
}

// A test that kills a process in the middle of a delete names the step to stop at; the process
// says where it is and waits there to be killed.
void PausePoint(const char* step)
{
    const QByteArray wanted = qgetenv("KETAWAZA_TEST_PAUSE_AT");
    if (wanted.isEmpty() || wanted != step)
        return;
    std::fprintf(stdout, "paused at %s\n", step);
    std::fflush(stdout);
    for (int i = 0; i < 600; ++i)
        QThread::msleep(100);
}

int FailPoint(const char* step)
{
    const QByteArray wanted = qgetenv("KETAWAZA_TEST_FAIL_AT");
    return !wanted.isEmpty() && wanted == step ? EIO : 0;
}

// Copies `length` bytes from the start of `from` to the start of `to`, and `pauseStep` is offered
// after the first chunk. Returns 0 or an errno.
int CopyBytes(int from, int to, qint64 length, const char* pauseStep)
{
    QByteArray buffer(static_cast<qsizetype>(std::min(length, kChunkBytes)), Qt::Uninitialized);
    for (qint64 offset = 0; offset < length;) {
        const qint64 want = std::min(kChunkBytes, length - offset);
        const qint64 got = ReadAt(from, buffer.data(), want, offset);
        if (got < 0)
            return static_cast<int>(-got);
        if (got < want)
            return EIO;  // the source was shortened under us
        if (const int err = WriteAt(to, buffer.constData(), got, offset); err != 0)
            return err;
        offset += got;
        if (pauseStep)
            PausePoint(pauseStep);
    }
    return 0;
}

QString OpenError(const ScorePaths& p, int err)
{
    return QStringLiteral("成績ファイル\n%1\nを開けません（%2）。").arg(p.shown, OsErrorText(err));
}

QString ReadError(const ScorePaths& p, int err)
{
    return QStringLiteral("成績ファイル\n%1\nを読めません（%2）。").arg(p.shown, OsErrorText(err));
}

QString WriteError(const ScorePaths& p, int err)
{
    return QStringLiteral("成績ファイル\n%1\nに書き込めません（%2）。").arg(p.shown, OsErrorText(err));
}

} // namespace scoreio
