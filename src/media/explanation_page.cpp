#include "media/explanation_page.h"

#include "drill/problem.h"
#include "media/page_text.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// One example of each kind, with three-digit partial products as the drill draws them.
Problem ExampleOf(int kind)
{
    if (kind == 2)
        return BuildProblem(2, 345, 27, 2, 1);   // 3.45 × 2.7
    return BuildProblem(1, 68, 47, 1, 2);        // 6.8 × 0.47
}

// Digits with the decimal point shown after the digit it follows, as written on paper.
QString WithPoint(const QString& digits, int places)
{
    if (places <= 0 || places >= digits.size())
        return digits;
    QString s = digits;
    s.insert(s.size() - places, u'.');
    return s;
}

// One row of the layout: `text` right-aligned in `columns` digit cells, moved `shift` cells left.
// Between every two digit cells lies a narrow cell of its own for the decimal point, so the point
// of `places` decimal places stands between its digits on their line, as the drill's solution draws
// it: a digit cell holds only its digit and a point cell only the point, so nothing can wrap.
// Every row has the same cells, which keeps the digit columns under each other.
QString DigitRow(const QString& sign, const QString& text, int places, int columns, int shift,
                 const QString& hint, const QString& colour = QStringLiteral("#000000"))
{
    QStringList cells(columns, QString());
    const int start = columns - shift - int(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const int at = start + i;
        if (at >= 0 && at < columns)
            cells[at] = text.at(i);
    }
    // The point cell after digit column `pointAfter` (counted from the left), or none.
    const int pointAfter = places > 0 && places < text.size() ? columns - 1 - shift - places : -1;
    QString row = QStringLiteral("<tr><td align=\"center\" width=\"40\">%1</td>").arg(sign);
    for (int c = 0; c < columns; ++c) {
        row += QStringLiteral("<td align=\"center\" width=\"36\"><font color=\"%1\">%2</font></td>").arg(colour, cells[c]);
        if (c + 1 < columns) {
            row += QStringLiteral("<td align=\"center\" width=\"12\">");
            if (c == pointAfter)
                row += QStringLiteral("<b><font color=\"#d00000\">.</font></b>");
            row += QStringLiteral("</td>");
        }
    }
    row += QStringLiteral("<td width=\"160\"><font size=\"4\" color=\"#0000c0\">&nbsp;%1</font></td></tr>").arg(hint);
    return row;
}

// A line under the digit columns (and the point cells between them).
QString Rule(int columns)
{
    return QStringLiteral("<tr><td></td><td colspan=\"%1\"><hr/></td><td></td></tr>").arg(2 * columns - 1);
}

} // namespace

QString WorkedExampleHtml(int level)
{
    const Problem p = ExampleOf(ProblemKindForLevel(level));
    const int places = p.multiplicandPlaces + p.multiplierPlaces;
    const QString a = QString::number(p.multiplicandDigits);
    const QString b = QString::number(p.multiplierDigits);
    const QString ones = QString::number(p.onesPartialProduct);
    const QString tens = QString::number(p.tensPartialProduct);
    const QString product = QString::number(std::int64_t(p.multiplicandDigits) * p.multiplierDigits);
    const int columns = int(std::max({p.multiplicandText.size(), p.multiplierText.size(), tens.size() + 1,
                                      product.size(), p.productText.size()}));
    const QString shownA = WithPoint(p.multiplicandText, p.multiplicandPlaces);
    const QString shownB = WithPoint(p.multiplierText, p.multiplierPlaces);
    const QString answer = WithPoint(p.productText, places);

    QString html = QStringLiteral("<html><body style=\"font-family:'ＭＳ ゴシック'\">");
    html += QStringLiteral("<p><font color=\"#800000\">計算のしかたを、例で説明します。</font></p>");
    html += QStringLiteral("<h2>レベル%1の例：%2 × %3</h2>").arg(level).arg(shownA, shownB);
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" style=\"font-size:28pt\">");
    html += DigitRow(QString(), p.multiplicandText, p.multiplicandPlaces, columns, 0, FactorHintText(p.multiplicandPlaces));
    html += DigitRow(QStringLiteral("×"), p.multiplierText, p.multiplierPlaces, columns, 0, FactorHintText(p.multiplierPlaces));
    html += Rule(columns);
    html += DigitRow(QString(), ones, 0, columns, 0, QString(), QStringLiteral("#006000"));
    html += DigitRow(QString(), tens, 0, columns, 1, QString(), QStringLiteral("#006000"));
    html += Rule(columns);
    html += DigitRow(QString(), p.productText, places, columns, 0,
                     ProductHintText(p.multiplicandPlaces, p.multiplierPlaces), QStringLiteral("#d00000"));
    html += QStringLiteral("</table>");

    html += QStringLiteral("<ol style=\"font-size:14pt\">");
    html += QStringLiteral("<li>小数点はないものとして、%1 × %2 を筆算します。</li>").arg(a, b);
    html += QStringLiteral("<li>%1 に一の位の %2 をかけて %3 を書きます。</li>")
                .arg(a, b.right(1), ones);
    html += QStringLiteral("<li>%1 に十の位の %2 をかけて %3 を、一けた左にずらして書きます。</li>")
                .arg(a, b.left(1), tens);
    html += QStringLiteral("<li>たてにたして %1 です。</li>").arg(product);
    html += QStringLiteral("<li>小数点の下のけたの数を数えます。%1 は %2、%3 は %4、あわせて %5 です。</li>")
                .arg(shownA, FactorHintText(p.multiplicandPlaces), shownB, FactorHintText(p.multiplierPlaces),
                     ProductHintText(p.multiplicandPlaces, p.multiplierPlaces));
    html += QStringLiteral("<li>答えの右から %1 けたのところに小数点をうちます。答えは <b>%2</b> です。</li>")
                .arg(places)
                .arg(answer);
    html += QStringLiteral("</ol></body></html>");
    return html;
}

ExplanationPage MakeExplanationPage(const QString& address, int level)
{
    ExplanationPage page;
    if (address.trimmed().isEmpty())
        return page;
    const QFileInfo movie(PageAddressToPath(address));
    for (const char* ext : {".html", ".htm"}) {
        const QFileInfo beside(movie.absolutePath() + u'/' + movie.completeBaseName() + QLatin1String(ext));
        if (beside.isFile() && beside.isReadable()) {
            page.pageFile = beside.absoluteFilePath();
            return page;
        }
    }
    page.html = WorkedExampleHtml(level);
    return page;
}
