#pragma once
// A small installation built by the test itself in a temporary folder:
//   <tmp>/progs/ケタワザ/               the program folder
//   <tmp>/progs/パスデータ.txt          names the data root
//   <tmp>/data/共通データ.txt, 新名簿.txt
//   <tmp>/data/ケタワザ/タイム回数データ.txt
//   <tmp>/data/音フォルダ/新音ファイル.txt
// Every text file is written in CP932 with CR LF, as the school's Windows PCs write them.
#include "common/cp932.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Writes text as CP932; "\n" in the text becomes CR LF.
inline bool WriteCp932(const QString& path, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    auto bytes = EncodeCp932(text);
    return bytes.ok() && WriteBytes(path, bytes.value());
}

struct DataTreeFixture {
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
    QString programFolder() const { return root() + QStringLiteral("/progs/ケタワザ"); }
    QString pathFile() const { return root() + QStringLiteral("/progs/パスデータ.txt"); }
    QString dataRoot() const { return root() + QStringLiteral("/data/"); }
    QString commonFile() const { return dataRoot() + QStringLiteral("共通データ.txt"); }
    QString criteriaFile() const { return dataRoot() + QStringLiteral("ケタワザ/タイム回数データ.txt"); }
    QString soundFile() const { return dataRoot() + QStringLiteral("音フォルダ/新音ファイル.txt"); }

    static QString PathFileText(const QString& dataRoot)
    {
        return QStringLiteral("\"%1\"\n0,0,0,0,0,0,0,0,0\n").arg(dataRoot);
    }
    static QString CommonText()
    {
        return QStringLiteral("4,\"01234ケタワザ塾\",0,0\n0,0,0,0,0,0\n");
    }
    static QString CriteriaText()
    {
        return QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\n"
                              "60,90,100,5,1,20,400,7,1,,,\n"
                              "80,120,100,5,1.5,20,400,7,1,,,\n");
    }
    static QString SoundText()
    {
        return QStringLiteral("正解音2,seikai_a,seikai_b,*\n間違い音2,machigai,*\n"
                              "自己最高音2,jikosaikou,*\n不合格音1,fugoukaku,*\n");
    }

    // Writes the complete tree; returns false when the temporary folder is not usable.
    bool Build()
    {
        if (!dir.isValid())
            return false;
        QDir().mkpath(programFolder());
        return WriteCp932(pathFile(), PathFileText(dataRoot())) && WriteCp932(commonFile(), CommonText()) &&
               WriteCp932(criteriaFile(), CriteriaText()) && WriteCp932(soundFile(), SoundText());
    }
};
