/*
 * Lays out a pupil's practice sheet and its answer key as drawing steps on a PageCanvas.
 * AppendWorksheet runs two passes over the same pages, first the sheet and then the key. Each page
 * gets a heading, a footer numbered across both passes, and up to ten problem boxes in a
 * two-column grid. ProblemBox draws the factors right-aligned on a fixed digit pitch with rules
 * below; on the sheet it adds faint guide lines for the working, on the key it fills in the
 * partial products, the product and red hints.
 */
#include "printing/worksheet_layout.h"

#include "printing/page_canvas.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xD00000;
constexpr std::uint32_t kGuide = 0xBBBBBB;
constexpr int kColumns = 2;
// Ten problems per page in two columns gives five rows.
constexpr int kRows = kProblemsPerPage / kColumns;
// Half-width digits of the fixed-pitch gothic are half an em wide: that is the grid's pitch.
constexpr double kPitch = kSheetDigitSize / 2;
// Rows sit a little more than one digit height apart: 18 × 1.12 = 20.16 points.
constexpr double kRowStep = kSheetDigitSize * 1.12;
// Eight columns at a 9-point pitch make each grid 72 points wide.
constexpr int kGridColumns = 8;

QString DateText(const QDate& d)
{
    return d.isValid() ? u"%1年%2月%3日"_s.arg(d.year()).arg(d.month()).arg(d.day()) : QString();
}

// One row of the grid: `digits` right-aligned against `right`, with the decimal point as a dot
// `places` columns from the right.
void GridRow(PageCanvas& c, double right, double top, const QString& digits, int places, std::uint32_t colour,
             std::uint32_t pointColour)
{
    // Each character takes one pitch, so a four-character string starts 36 points left of right.
    c.Text(right - kPitch * digits.size(), top, digits, kSheetDigitSize, colour);
    if (places > 0)
        c.Point(right - kPitch * places, top + kSheetDigitSize * 0.92, 3.2, pointColour);
}

void ProblemBox(PageCanvas& c, double x, double y, int number, const Problem& p, bool key)
{
    c.Text(x + 6, y + 2, ProblemCaption(number, p, key), 10);
    // The grid's right edge is 34 points plus the grid width from the box's left, leaving room for
    // the × sign.
    const double right = x + 34 + kPitch * kGridColumns;
    const double top = y + 18;
    const QString a = p.multiplicandText;
    const QString b = p.multiplierText;
    GridRow(c, right, top, a, p.multiplicandPlaces, kBlack, kBlack);
    GridRow(c, right, top + kRowStep, b, p.multiplierPlaces, kBlack, kBlack);
    const int factorColumns = static_cast<int>(std::max(a.size(), b.size()));
    // The × sits three pitches left of the wider factor's first digit.
    c.Text(right - kPitch * (factorColumns + 3), top + kRowStep, u"×"_s, kSheetDigitSize);
    const double rule1 = top + 2 * kRowStep + 2;
    const double left = right - kPitch * kGridColumns;
    c.Line(left, rule1, right, rule1);
    // Two rows between the rules hold the ones and tens partial products; one row below the second
    // rule holds the product.
    const double rows = rule1 + 3;
    const double rule2 = rows + 2 * kRowStep + 2;
    c.Line(left, rule2, right, rule2);
    const double productTop = rule2 + 3;
    if (!key) {
        // Room for the working: faint column lines over the three rows to be written.
        for (int k = 1; k < kGridColumns; ++k) {
            const double gx = right - kPitch * k;
            c.Line(gx, rows, gx, rule2 - 1, kGuide);
            c.Line(gx, productTop, gx, productTop + kRowStep, kGuide);
        }
        c.Line(left, productTop + kRowStep, right, productTop + kRowStep, kGuide);
        return;
    }
    GridRow(c, right, rows, QString::number(p.onesPartialProduct), 0, kBlack, kBlack);
    // The tens partial product is shifted one pitch left, as in written working.
    GridRow(c, right - kPitch, rows + kRowStep, QString::number(p.tensPartialProduct), 0, kBlack, kBlack);
    // Only the product's point is red, placed at the total of both factors' places.
    GridRow(c, right, productTop, p.productText, TotalPlaces(p), kBlack, kRed);
    // Hints sit just right of the grid; a factor with no places gets none, but the product always
    // gets one.
    const double hintX = right + 8;
    if (p.multiplicandPlaces != 0)
        c.Text(hintX, top + 6, FactorHintText(p.multiplicandPlaces), 9, kRed);
    if (p.multiplierPlaces != 0)
        c.Text(hintX, top + kRowStep + 6, FactorHintText(p.multiplierPlaces), 9, kRed);
    c.Text(hintX, productTop + 6, ProductHintText(p.multiplicandPlaces, p.multiplierPlaces), 9, kRed);
}

void Heading(PageCanvas& c, const SheetHeading& h, const SheetCopy& copy, bool key)
{
    // The key's title gets a prefix so the two passes can be told apart on paper.
    const QString title = (key ? u"こたえ　"_s : QString()) + u"練習プリント　"_s + h.levelName;
    c.Text(0, 0, title, 16);
    c.Text(c.Width() - 190, 4, h.schoolName, 10);
    c.Text(0, 28, u"なまえ"_s, 11);
    c.Line(44, 44, 230, 44);
    // Pupil number 0 marks a blank copy, so the name line stays empty.
    if (copy.pupilNumber != 0)
        c.Text(50, 26, copy.pupilName, 13);
    c.Text(240, 28, DateText(h.date), 11);
    // The time box appears only on the sheet the pupil fills in.
    if (!key) {
        const double bx = c.Width() - 170;
        c.Box(bx, 22, 170, 26);
        c.Text(bx + 4, 29, u"かかった時間"_s, 9);
        c.Text(bx + 84, 29, u"分　　　秒"_s, 11);
    }
    const QString aim = AimHeading(copy.aim);
    if (!aim.isEmpty())
        c.Text(0, 50, aim, 11, key ? kBlack : kRed);
    c.Line(0, kSheetHeadingHeight - 4, c.Width(), kSheetHeadingHeight - 4);
}

void Footer(PageCanvas& c, const SheetCopy& copy, int page, int pages)
{
    // The seed is printed in small type so that a sheet can be drawn again.
    c.Text(0, c.Height() - kSheetFooterHeight + 6, u"ケタワザ筆算　シード %1　%2 / %3"_s.arg(copy.seed).arg(page).arg(pages), 6);
}

} // namespace

int SheetPageCount(int problems)
{
    // Ceiling division; e.g. 25 problems give (25 + 9) / 10 = 3 pages, and a negative count gives
    // 0.
    return (std::max(problems, 0) + kProblemsPerPage - 1) / kProblemsPerPage;
}

void AppendWorksheet(std::vector<DrawStep>& steps, const ChartSurface& surface, const SheetHeading& heading,
                     const SheetCopy& copy)
{
    PageCanvas c(steps, surface);
    const int count = static_cast<int>(copy.problems.size());
    // At least one page per pass, so an empty sheet still gets a heading and footer.
    const int pages = std::max(SheetPageCount(count), 1);
    const double cellW = c.Width() / kColumns;
    // The space between heading and footer is split evenly among the five rows.
    const double cellH = (c.Height() - kSheetHeadingHeight - kSheetFooterHeight) / kRows;
    for (int pass = 0; pass < 2; ++pass) {
        const bool key = pass == 1;
        for (int page = 0; page < pages; ++page) {
            // Once the first page is drawn, steps is no longer empty, so every later page of both
            // passes is turned too.
            if (!steps.empty())
                c.NewPage();
            Heading(c, heading, copy, key);
            // Key pages continue the numbering: with 2 pages per pass, the first key page reads 3
            // / 4.
            Footer(c, copy, page + 1 + (key ? pages : 0), 2 * pages);
            for (int k = 0; k < kProblemsPerPage; ++k) {
                // k fills a row before moving down: even k in the left column, odd k in the right.
                const int i = page * kProblemsPerPage + k;
                if (i >= count)
                    break;
                const double x = (k % kColumns) * cellW;
                const double y = kSheetHeadingHeight + (k / kColumns) * cellH;
                ProblemBox(c, x, y, i + 1, copy.problems[static_cast<std::size_t>(i)], key);
            }
        }
    }
}
