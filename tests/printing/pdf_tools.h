#pragma once
// Reading PDF files back the way a person would: the text through pdftotext, the pages as pictures
// through pdftoppm, the page count and fonts through pdfinfo and pdffonts (poppler-utils).
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

inline QByteArray RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The text of the whole file, or of one page (1-based).
inline QString PdfText(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), args));
}

inline int PdfPages(const QString& pdf)
{
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Lines of pdffonts after its two heading lines.
inline QStringList PdfFonts(const QString& pdf)
{
    QStringList lines = QString::fromUtf8(RunTool(QStringLiteral("pdffonts"), {pdf})).split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(2);
}

// One page rendered in grey levels (0 black .. 255 white).
struct PagePicture {
    int width = 0;
    int height = 0;
    QByteArray pixels;
    bool valid() const { return width > 0 && height > 0 && pixels.size() == qsizetype(width) * height; }
    // Share of dark pixels in a region given as fractions of the page.
    double Ink(double fx0, double fy0, double fx1, double fy1) const
    {
        const int x0 = std::clamp(int(fx0 * width), 0, width), x1 = std::clamp(int(fx1 * width), 0, width);
        const int y0 = std::clamp(int(fy0 * height), 0, height), y1 = std::clamp(int(fy1 * height), 0, height);
        long dark = 0, all = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x, ++all) {
                if (static_cast<unsigned char>(pixels[qsizetype(y) * width + x]) < 160)
                    ++dark;
            }
        }
        return all ? double(dark) / all : 0.0;
    }
};

inline PagePicture RenderPage(const QString& pdf, int page, int dpi = 50)
{
    PagePicture pic;
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    QFile f(stem + QStringLiteral(".pgm"));
    if (!f.open(QIODevice::ReadOnly))
        return pic;
    const QByteArray bytes = f.readAll();
    // "P5\n<w> <h>\n255\n" then the pixels.
    int fields = 0, pos = 0;
    int values[4] = {0, 0, 0, 0};
    while (fields < 4 && pos < bytes.size()) {
        while (pos < bytes.size() && QChar::fromLatin1(bytes[pos]).isSpace())
            ++pos;
        const int start = pos;
        while (pos < bytes.size() && !QChar::fromLatin1(bytes[pos]).isSpace())
            ++pos;
        const QByteArray token = bytes.mid(start, pos - start);
        values[fields] = fields == 0 ? (token == "P5" ? 1 : 0) : token.toInt();
        ++fields;
    }
    if (values[0] != 1)
        return pic;
    pic.width = values[1];
    pic.height = values[2];
    pic.pixels = bytes.mid(pos + 1);
    return pic;
}

// The product of two decimal numbers written as text ("0.47", "3.4"), worked digit by digit on the
// strings, written with as many places as the two factors have together ("1.598").
inline QString MultiplyDecimalTexts(const QString& a, const QString& b)
{
    auto split = [](const QString& s, QString& digits) {
        const qsizetype dot = s.indexOf(u'.');
        digits = s;
        digits.remove(u'.');
        return dot < 0 ? 0 : int(s.size() - dot - 1);
    };
    QString da, db;
    const int places = split(a, da) + split(b, db);
    std::vector<int> acc(static_cast<std::size_t>(da.size() + db.size()), 0);
    for (qsizetype i = da.size() - 1; i >= 0; --i) {
        for (qsizetype j = db.size() - 1; j >= 0; --j) {
            const std::size_t k = static_cast<std::size_t>(i + j + 1);
            acc[k] += da[i].digitValue() * db[j].digitValue();
        }
    }
    for (std::size_t k = acc.size() - 1; k > 0; --k) {
        acc[k - 1] += acc[k] / 10;
        acc[k] %= 10;
    }
    QString digits;
    for (int d : acc)
        digits += QChar(u'0' + d);
    // Keep at least one digit before the point.
    while (digits.size() > places + 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (places > 0)
        digits.insert(digits.size() - places, u'.');
    return digits;
}

// Text with every run of blanks (full-width ones and line ends included) made one space:
// pdftotext splits a line at wide gaps and turns full-width spaces into plain ones.
inline QString Squeezed(QString text)
{
    text.replace(QChar(0x3000), u' ');
    return text.simplified();
}
inline bool HasText(const QString& page, const QString& text)
{
    return Squeezed(page).contains(Squeezed(text));
}
