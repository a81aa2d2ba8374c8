#pragma once
#include "hub/level_chart.h"
#include "printing/worksheet.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

// One pupil's sheet (or a blank one for any pupil) with its problems already drawn.
struct SheetCopy {
    int pupilNumber = 0;      // 0: a blank line for the name
    QString pupilName;
    SheetAim aim = SheetAim::None;
    std::uint64_t seed = 0;
    std::vector<Problem> problems;
};

// What every page of a print run shares.
struct SheetHeading {
    QString schoolName;
    QString levelName;        // "レベル１"
    QDate date;
};

// Pages of one sheet and of its answer key.
int SheetPageCount(int problems);

// Appends the sheet's pages and then its key's pages: ten problems to a page in two columns, each
// set out for long-hand working (the factors right-aligned in a column grid, a rule, room for the
// partial products and the product). The key fills in the partial products, the product with its
// point and the hints ("2こ", "2+1=3こ"). A page is turned before the sheet unless `steps` is empty.
void AppendWorksheet(std::vector<DrawStep>& steps, const ChartSurface& surface, const SheetHeading& heading,
                     const SheetCopy& copy);

// Digit grid of the problem boxes, in points, for the layout and for the tests that look at pages.
constexpr double kSheetHeadingHeight = 70;
constexpr double kSheetFooterHeight = 16;
constexpr double kSheetDigitSize = 18;
