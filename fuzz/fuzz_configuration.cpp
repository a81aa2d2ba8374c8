// The configuration files read at start-up: the first byte of the input picks the file that takes
// the rest (the path file, the common configuration, the criteria or the sound roles); the others
// hold valid contents, so the load reaches the file under test.
#include "common/cp932.h"
#include "fuzz_support.h"
#include "startup/app_state.h"
#include "results/program_configuration.h"

#include <array>
#include <memory>

namespace {

QByteArray Cp932(const QString& text) { return EncodeCp932(text).value(); }

struct Tree {
    QString programFolder = FuzzScratch() + QStringLiteral("progs/ケタワザ");
    QString dataRoot = FuzzScratch() + QStringLiteral("data/");
    std::array<QString, 4> files = {
        FuzzScratch() + QStringLiteral("progs/パスデータ.txt"),
        dataRoot + QStringLiteral("共通データ.txt"),
        dataRoot + QStringLiteral("ケタワザ/タイム回数データ.txt"),
        dataRoot + QStringLiteral("音フォルダ/新音ファイル.txt"),
    };
    std::array<QByteArray, 4> valid = {
        Cp932(QStringLiteral("\"%1\"\r\n0,0,0,0,0,0,0,0,0\r\n").arg(dataRoot)),
        Cp932(QStringLiteral("4,\"01234ケタワザ塾\",0,0\r\n0,0,0,0,0,0\r\n")),
        Cp932(QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"
                             "60,90,100,5,1,20,400,7,1,,,\r\n80,120,100,5,1.5,20,400,7,1,,,\r\n")),
        Cp932(QStringLiteral("正解音2,a,*\r\n間違い音2,b,*\r\n自己最高音2,c,*\r\n不合格音1,d,*\r\n")),
    };
    Tree() { QDir().mkpath(programFolder); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Tree tree;
    static const std::unique_ptr<AppState> app = std::make_unique<AppState>();
    if (size == 0)
        return 0;
    const std::size_t which = data[0] % tree.files.size();
    for (std::size_t i = 0; i < tree.files.size(); ++i)
        FuzzWrite(tree.files[i], i == which ? FuzzBytes(data + 1, size - 1) : tree.valid[i]);
    (void)LoadConfiguration(*app, tree.programFolder);
    return 0;
}
