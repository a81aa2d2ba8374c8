// Practice sheets: the problems (the drill's rules, the lean toward a pupil's mistakes) and the PDF
// that carries them, read back as text and as pictures.
#include "drill/mistake_log.h"
#include "hub/gui/report_printer_gui.h"
#include "printing/print_jobs.h"
#include "printing/worksheet.h"
#include "printing/worksheet_layout.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"
#include "support/fakes.h"
#include "printing/pdf_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Caption {
    int number = 0;
    QString a, b, product;
};

// "(3) 0.47 × 3.4" and "(3) 0.47 × 3.4 = 1.598" as pdftotext gives them back.
QList<Caption> Captions(const QString& text, bool key)
{
    static const QRegularExpression sheet(u"\\((\\d+)\\) ([0-9.]+) × ([0-9.]+)(?! =)\\s*$"_s, QRegularExpression::MultilineOption);
    static const QRegularExpression answer(u"\\((\\d+)\\) ([0-9.]+) × ([0-9.]+) = ([0-9.]+)"_s);
    QList<Caption> out;
    auto it = (key ? answer : sheet).globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.append({m.captured(1).toInt(), m.captured(2), m.captured(3), key ? m.captured(4) : QString()});
    }
    std::sort(out.begin(), out.end(), [](const Caption& x, const Caption& y) { return x.number < y.number; });
    return out;
}

// The digits of a factor as the drill draws them, and its places, from its text.
void DigitsOf(const QString& text, int& digits, int& places)
{
    const qsizetype dot = text.indexOf(u'.');
    places = dot < 0 ? 0 : int(text.size() - dot - 1);
    QString d = text;
    d.remove(u'.');
    digits = d.toInt();
}

// Every rule the drill's generator keeps, checked on a problem read back from paper.
void CheckDrillRules(const QString& a, const QString& b, int kind)
{
    int ad = 0, ap = 0, bd = 0, bp = 0;
    DigitsOf(a, ad, ap);
    DigitsOf(b, bd, bp);
    if (kind == 1)
        QVERIFY2(ad >= 10 && ad <= 99, qPrintable(a));
    else
        QVERIFY2(ad >= 100 && ad <= 999, qPrintable(a));
    QVERIFY2(bd >= 10 && bd <= 99, qPrintable(b));
    QVERIFY2(ad % 10 != 0 && bd % 10 != 0, qPrintable(a + u" × "_s + b));
    QVERIFY2(ad * (bd % 10) >= 100 && ad * (bd / 10) >= 100, qPrintable(a + u" × "_s + b));
    QVERIFY(ap >= 0 && ap <= 3 && bp >= 0 && bp <= 3);
    QVERIFY2(ap + bp >= 1, qPrintable(a + u" × "_s + b));
    // The text is the one the drill shows: one zero before the point of a value below 1.
    QCOMPARE(a, DecimalValueText(ad, ap));
    QCOMPARE(b, DecimalValueText(bd, bp));
}

Problem Make(int a, int b, int c, int d)
{
    return BuildProblem(a >= 100 ? 2 : 1, a, b, c, d);
}

} // namespace

class TestWorksheet : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString WritePdf(const std::vector<DrawStep>& steps, const QString& name)
    {
        const QString path = dir_.filePath(name);
        const Status s = QtReportPrinter(u"練習プリント"_s).WritePdf(path, steps);
        if (!s.ok())
            qWarning("%s", qPrintable(s.error()));
        return path;
    }

    std::vector<DrawStep> Sheet(int level, int count, std::uint64_t seed, const QString& name = {})
    {
        SheetHeading h{u"みどり塾"_s, u"レベル"_s + QString::number(level), QDate(2026, 12, 13)};
        SheetCopy copy;
        copy.pupilNumber = name.isEmpty() ? 0 : 5;
        copy.pupilName = name;
        copy.seed = seed;
        copy.problems = DrawSheetProblems(level, count, seed, SheetAim::None);
        std::vector<DrawStep> steps;
        AppendWorksheet(steps, A4Surface(), h, copy);
        return steps;
    }

private slots:
    void initTestCase()
    {
        InstallFontSubstitutions();
        QVERIFY(dir_.isValid());
    }

    void carryColumns_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("carries");
        // 47×4 = 188 carries once, 47×3 = 141 once, 188 + 1410 never.
        QTest::newRow("47 × 34") << 47 << 34 << 2;
        QTest::newRow("21 × 56, none") << 21 << 56 << 0;
        // 891 + 8910: two carries in the sum, one in each partial product.
        QTest::newRow("99 × 99") << 99 << 99 << 4;
        // 8991 + 89910 carries three times; each partial product twice.
        QTest::newRow("999 × 99") << 999 << 99 << 7;
        // 125×8 = 1000: 5×8 carries 4, 2×8+4 = 20 carries 2; 125×1 none; 1000 + 1250 none.
        QTest::newRow("125 × 18") << 125 << 18 << 2;
    }
    void carryColumns()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, carries);
        QCOMPARE(CarryColumns(Make(a, b, 1, 1)), carries);
    }

    void aimForMistakes_data()
    {
        // Counts in the order Point, Digits, Partial, Addition, Other.
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("aim");
        QTest::newRow("no mistakes") << QList<int>{0, 0, 0, 0, 0} << int(SheetAim::None);
        QTest::newRow("point leads") << QList<int>{5, 1, 2, 0, 0} << int(SheetAim::Point);
        QTest::newRow("partial leads") << QList<int>{1, 0, 4, 0, 0} << int(SheetAim::Carry);
        QTest::newRow("addition leads") << QList<int>{0, 0, 1, 3, 9} << int(SheetAim::None);
        QTest::newRow("addition over point") << QList<int>{2, 0, 0, 3, 0} << int(SheetAim::Carry);
        QTest::newRow("typing slips lead") << QList<int>{1, 6, 0, 0, 0} << int(SheetAim::None);
        QTest::newRow("tie goes to the point") << QList<int>{3, 0, 3, 0, 0} << int(SheetAim::Point);
    }
    void aimForMistakes()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, aim);
        std::array<int, kMistakeKindCount> c{};
        for (int i = 0; i < kMistakeKindCount; ++i)
            c[static_cast<std::size_t>(i)] = counts[i];
        QCOMPARE(int(AimForMistakes(c)), aim);
    }

    // Every drawn problem, plain or aimed, is one the drill itself could have drawn.
    void drawnProblemsKeepTheDrillsRules()
    {
        for (int level : {1, 2}) {
            for (SheetAim aim : {SheetAim::None, SheetAim::Point, SheetAim::Carry}) {
                for (std::uint64_t seed = 1; seed <= 60; ++seed) {
                    for (const Problem& p : DrawSheetProblems(level, 30, seed, aim)) {
                        QCOMPARE(p.problemKind, level);
                        CheckDrillRules(DecimalValueText(p.multiplicandDigits, p.multiplicandPlaces),
                                        DecimalValueText(p.multiplierDigits, p.multiplierPlaces), level);
                        QCOMPARE(p.onesPartialProduct, p.multiplicandDigits * (p.multiplierDigits % 10));
                        QCOMPARE(p.tensPartialProduct, p.multiplicandDigits * (p.multiplierDigits / 10));
                    }
                }
            }
        }
    }

    void pdfGivesBackEveryProblem_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("level 1, 10") << 1 << 10 << quint64(1);
        QTest::newRow("level 1, 20") << 1 << 20 << quint64(424242);
        QTest::newRow("level 2, 30") << 2 << 30 << quint64(7);
        QTest::newRow("level 2, 10, big seed") << 2 << 10 << quint64(18446744073709551557ULL);
    }
    void pdfGivesBackEveryProblem()
    {
        QFETCH(int, level);
        QFETCH(int, count);
        QFETCH(quint64, seed);
        const std::vector<Problem> drawn = DrawSheetProblems(level, count, seed, SheetAim::None);
        const QString pdf = WritePdf(Sheet(level, count, seed), u"sheet.pdf"_s);
        const int sheetPages = (count + 9) / 10;
        QCOMPARE(PdfPages(pdf), sheetPages * 2);

        // The sheet pages hold the problems without answers, the key pages with them.
        QString sheetText, keyText;
        for (int page = 1; page <= sheetPages; ++page)
            sheetText += PdfText(pdf, page);
        for (int page = sheetPages + 1; page <= 2 * sheetPages; ++page)
            keyText += PdfText(pdf, page);
        const QList<Caption> sheet = Captions(sheetText, false);
        const QList<Caption> key = Captions(keyText, true);
        QCOMPARE(sheet.size(), count);
        QCOMPARE(key.size(), count);
        for (int i = 0; i < count; ++i) {
            const Problem& p = drawn[static_cast<std::size_t>(i)];
            QCOMPARE(sheet[i].number, i + 1);
            QCOMPARE(sheet[i].a, DecimalValueText(p.multiplicandDigits, p.multiplicandPlaces));
            QCOMPARE(sheet[i].b, DecimalValueText(p.multiplierDigits, p.multiplierPlaces));
            CheckDrillRules(sheet[i].a, sheet[i].b, level);
            QCOMPARE(key[i].a, sheet[i].a);
            QCOMPARE(key[i].b, sheet[i].b);
            // Worked independently on the digit strings.
            QCOMPARE(key[i].product, MultiplyDecimalTexts(key[i].a, key[i].b));
            // The key also spells out both partial products and the point's hint.
            QVERIFY2(keyText.contains(QString::number(p.onesPartialProduct)), qPrintable(key[i].a));
            QVERIFY2(keyText.contains(QString::number(p.tensPartialProduct)), qPrintable(key[i].a));
            QVERIFY(keyText.contains(ProductHintText(p.multiplicandPlaces, p.multiplierPlaces)));
        }
        QVERIFY(sheetText.contains(u"シード %1"_s.arg(seed)));
        QVERIFY(sheetText.contains(u"みどり塾"_s));
        QVERIFY(sheetText.contains(u"2026年12月13日"_s));
        QVERIFY(sheetText.contains(u"かかった時間"_s));
        QVERIFY(keyText.contains(u"こたえ"_s));

        // Every font is in the file and every text can be taken out of it.
        const QStringList fonts = PdfFonts(pdf);
        QVERIFY(!fonts.isEmpty());
        static const QRegularExpression flags(u"\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"_s);
        for (const QString& f : fonts) {
            const QRegularExpressionMatch m = flags.match(f);
            QVERIFY2(m.hasMatch() && m.captured(1) == u"yes"_s && m.captured(3) == u"yes"_s, qPrintable(f));
        }
    }

    void sameSeedSameSheet()
    {
        const QString first = PdfText(WritePdf(Sheet(2, 20, 99, u"髙橋 一郎"_s), u"a.pdf"_s));
        const QString again = PdfText(WritePdf(Sheet(2, 20, 99, u"髙橋 一郎"_s), u"b.pdf"_s));
        const QString other = PdfText(WritePdf(Sheet(2, 20, 100, u"髙橋 一郎"_s), u"c.pdf"_s));
        QVERIFY(first.contains(u"髙橋 一郎"_s));
        QCOMPARE(again, first);
        QVERIFY(other != first);
    }

    // Pages as pictures: ink where the heading and each problem are, none outside the margins, and
    // a key page that holds more ink than its sheet (the filled-in working).
    void pagesAsPictures()
    {
        const QString pdf = WritePdf(Sheet(1, 20, 5), u"pictures.pdf"_s);
        const PagePicture sheet = RenderPage(pdf, 1);
        const PagePicture key = RenderPage(pdf, 3);
        QVERIFY(sheet.valid() && key.valid());
        const double m = 10.0 / 210.0;   // the 10 mm margin, as a share of the width
        const double mh = 10.0 / 297.0;
        QVERIFY(sheet.Ink(m, mh, 1 - m, mh + 0.03) > 0.01);              // the title line
        QCOMPARE(sheet.Ink(0, 0, 1, mh * 0.8), 0.0);                     // nothing above the margin
        QCOMPARE(sheet.Ink(0, 0, m * 0.8, 1), 0.0);                      // nor left of it
        QCOMPARE(sheet.Ink(1 - m * 0.8, 0, 1, 1), 0.0);                  // nor right
        QCOMPARE(sheet.Ink(0, 1 - mh * 0.8, 1, 1), 0.0);                 // nor below
        // Ten problem boxes, two columns of five rows below the heading.
        const double top = mh + (kSheetHeadingHeight / 841.89);
        const double rowH = (1 - 2 * mh - (kSheetHeadingHeight + kSheetFooterHeight) / 841.89) / 5;
        for (int k = 0; k < 10; ++k) {
            const double x0 = m + (k % 2) * (1 - 2 * m) / 2;
            const double y0 = top + (k / 2) * rowH;
            QVERIFY2(sheet.Ink(x0, y0, x0 + (1 - 2 * m) / 2, y0 + rowH) > 0.005, qPrintable(QString::number(k)));
        }
        QVERIFY(key.Ink(m, top, 1 - m, 1 - mh) > sheet.Ink(m, top, 1 - m, 1 - mh));
    }

    // The lean measured over 200 sheets of a pupil whose log is full of one diagnosis, against the
    // plain draw of the same seeds.
    void aimLeansTowardTheMistakes_data()
    {
        QTest::addColumn<QString>("diagnosis");
        QTest::addColumn<int>("level");
        QTest::newRow("point, level 1") << u"Point"_s << 1;
        QTest::newRow("point, level 2") << u"Point"_s << 2;
        QTest::newRow("partial, level 1") << u"Partial"_s << 1;
        QTest::newRow("partial, level 2") << u"Partial"_s << 2;
        QTest::newRow("addition, level 1") << u"Addition"_s << 1;
    }
    void aimLeansTowardTheMistakes()
    {
        QFETCH(QString, diagnosis);
        QFETCH(int, level);
        QTemporaryDir data;
        FakeClock clock;
        auto app = std::make_unique<AppState>();
        app->clock = &clock;
        app->paths.dataFolder = data.path() + u"/"_s;
        app->levelCount = 2;
        app->roster.pupilNumberByLine = {12};
        app->roster.rosterCount = 1;
        app->roster.pupilNameByNumber[12] = u"山田 花子"_s;
        // Twelve of this diagnosis within the last 30 days, a few others, and older ones that no
        // longer count.
        const QDate today = clock.Today();
        auto log = [&](const QString& kind, int daysAgo, int times) {
            for (int i = 0; i < times; ++i) {
                MistakeRecord r;
                r.date = today.addDays(-daysAgo);
                r.time = QTime(10, 0);
                r.pupilNumber = 12;
                r.pupilName = u"山田 花子"_s;
                r.level = level;
                r.multiplicand = u"0.47"_s;
                r.multiplier = u"3.4"_s;
                r.typed = u"1"_s;
                r.kind = MistakeKindFromKey(kind);
                QVERIFY(AppendMistakeRecord(MistakeLogPath(*app), r).ok());
            }
        };
        log(diagnosis, 3, 12);
        log(u"Digits"_s, 1, 4);
        log(diagnosis == u"Point"_s ? u"Partial"_s : u"Point"_s, 40, 30);

        int sheets = 0, aimedHits = 0, plainHits = 0, problems = 0;
        QString heading;
        for (std::uint64_t seed = 1000; seed < 1200; ++seed) {
            WorksheetOrder order;
            order.level = level;
            order.count = 10;
            order.audience.pupil = 12;
            order.seed = seed;
            order.aim = true;
            const auto aimed = BuildWorksheetDocument(*app, order, A4Surface());
            QVERIFY(aimed.ok());
            ++sheets;
            // The problems as the sheet prints them (the first page's captions).
            for (const DrawStep& s : aimed.value()) {
                if (s.kind == DrawStep::Kind::NewPage)
                    break;
                if (s.text.startsWith(u"小数点"_s) || s.text.startsWith(u"くり上がり"_s))
                    heading = s.text;
            }
            // The problems as the sheet prints them: the captions of its first page.
            QString printed;
            for (const DrawStep& s : aimed.value()) {
                if (s.kind == DrawStep::Kind::NewPage)
                    break;
                printed += s.text + u'\n';
            }
            const QList<Caption> onSheet = Captions(printed, false);
            QCOMPARE(onSheet.size(), 10);
            const std::vector<Problem> plain = DrawSheetProblems(level, 10, seed, SheetAim::None);
            for (int i = 0; i < 10; ++i) {
                int ad = 0, ap = 0, bd = 0, bp = 0;
                DigitsOf(onSheet[i].a, ad, ap);
                DigitsOf(onSheet[i].b, bd, bp);
                CheckDrillRules(onSheet[i].a, onSheet[i].b, level);
                const Problem leaned = BuildProblem(level, ad, bd, ap, bp);
                const Problem& p = plain[static_cast<std::size_t>(i)];
                plainHits += diagnosis == u"Point"_s ? TotalPlaces(p) >= 5 : IsMultiCarry(p);
                aimedHits += diagnosis == u"Point"_s ? TotalPlaces(leaned) >= 5 : IsMultiCarry(leaned);
                ++problems;
            }
        }
        QCOMPARE(sheets, 200);
        QCOMPARE(heading, diagnosis == u"Point"_s ? u"小数点の位置に気をつけるプリント"_s : u"くり上がりに気をつけるプリント"_s);
        const double plainShare = double(plainHits) / problems;
        const double aimedShare = double(aimedHits) / problems;
        qInfo("%s level %d: %s share %.1f%% plain, %.1f%% aimed (%d problems)", qPrintable(diagnosis), level,
              diagnosis == u"Point"_s ? "five or more places" : "multi-carry", 100 * plainShare, 100 * aimedShare,
              problems);
        QVERIFY2(aimedShare > plainShare * 1.5 && aimedShare - plainShare > 0.1,
                 qPrintable(u"%1 vs %2"_s.arg(aimedShare).arg(plainShare)));
    }
};

QTEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
