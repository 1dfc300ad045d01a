// The tabular default template of lists: the page it chooses for the columns' widths,
// the columns, sums and fixed texts it prints.
#include "Language.h"
#include "ListTemplate.h"
#include "ReportEngine.h"
#include "RowSource.h"
#include "TextBoxes.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Columns shown at those widths, each printing a value of that many digits.
ListLayout ColumnsOfWidth(const QList<int>& pixels, int digits)
{
    ListLayout l;
    for (int i = 0; i < pixels.size(); ++i) {
        l.columns << ListColumn{QStringLiteral("F%1").arg(i), QStringLiteral("列%1").arg(i), pixels.at(i), i == 0, i == 0,
                                i == 0 ? QStringLiteral("#,##0.00") : QString()};
        l.columns.last().texts = {QString(digits, QLatin1Char('8'))};
    }
    return l;
}

double RowWidth(const ReportTemplate& t)
{
    double right = 0;
    for (const ReportBand& b : t.bands)
        if (b.type == BandType::MasterData)
            for (const ReportObject& o : b.objects)
                right = std::max(right, o.rect.right());
    return right;
}

double SmallestFont(const ReportTemplate& t)
{
    double size = 100;
    for (const ReportBand& b : t.bands)
        if (b.type == BandType::MasterData)
            for (const ReportObject& o : b.objects)
                size = std::min(size, o.fontSize);
    return size;
}

struct PageCase {
    const char* name;
    QList<int> pixels;
    int digits;   // of the value each column prints
    bool landscape;
    bool scaledFont;
};
// A failing case names itself.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class ListTemplatePage : public ::testing::TestWithParam<PageCase> {};

TEST_P(ListTemplatePage, FitsTheColumnsToAnA4Page)
{
    const PageCase& c = GetParam();
    const ReportTemplate t = MakeTabularTemplate(QStringLiteral("商品资料"), ColumnsOfWidth(c.pixels, c.digits));
    EXPECT_EQ(t.page.landscape, c.landscape);
    EXPECT_EQ(t.page.paperName, QStringLiteral("A4"));
    const double usable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    EXPECT_NEAR(RowWidth(t), usable, 0.01);   // filled, never wider than the paper
    if (c.scaledFont) {
        EXPECT_LT(SmallestFont(t), kListFontSize);
        EXPECT_GE(SmallestFont(t), kMinFontSize);
    } else {
        EXPECT_EQ(SmallestFont(t), kListFontSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ListTemplatePage, ::testing::Values(
    PageCase{"narrow_list_portrait", {100, 180, 120}, 6, false, false},
    PageCase{"just_fits_portrait", {700}, 6, false, false},
    PageCase{"wider_than_portrait_landscape", {100, 180, 120, 100, 100, 100, 70, 80}, 6, true, false},
    // Shown wider than the page, but their values fit: the captions wrap, the type stays.
    PageCase{"shown_wider_than_landscape_same_type", {100, 180, 120, 100, 100, 100, 70, 80, 80, 80, 100, 160, 200}, 6, true, false},
    PageCase{"values_wider_than_landscape_scaled", {100, 180, 120, 100, 100, 100, 70, 80, 80, 80, 100, 160, 200}, 14, true, true},
    PageCase{"very_wide_font_floor", QList<int>(60, 120), 10, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListTemplate, PrintsCaptionsRowsSumsAndPageNumbers)
{
    ListLayout l;
    l.columns << ListColumn{QStringLiteral("GoodsCode"), QStringLiteral("商品编号"), 100, false, false, {}}
              << ListColumn{QStringLiteral("Amount"), QStringLiteral("金额"), 80, true, true, QStringLiteral("#,##0.00")};
    l.sortText = QStringLiteral("GoodsCode DESC");
    const ReportTemplate t = MakeTabularTemplate(QStringLiteral("清单"), l);
    EXPECT_EQ(t.variable(QStringLiteral("StortStr")), QStringLiteral("GoodsCode DESC"));
    MemoryRowSource rows({QStringLiteral("GoodsCode"), QStringLiteral("Amount")});
    rows.appendRow({QStringLiteral("001"), 5});
    rows.appendRow({QStringLiteral("002"), 1234.5});
    ReportInputs in;
    in.addSource(QStringLiteral("rows"), &rows);
    in.title = QStringLiteral("商品清单");
    in.setVariable(QStringLiteral("查询条件"), QStringLiteral("【商品编号：0】"));
    const PreparedReport r = PrepareReport(t, in);
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList texts = r.pageTexts(0);
    for (const QString& s : {QStringLiteral("商品清单"), QStringLiteral("商品编号"), QStringLiteral("金额"), QStringLiteral("001"),
                             QStringLiteral("5.00"), QStringLiteral("1,234.50"), QStringLiteral("1,239.50"),
                             QStringLiteral("查询条件：【商品编号：0】"), QStringLiteral("合计记录：2"), QStringLiteral("第1页 共1页")})
        EXPECT_TRUE(texts.contains(s)) << qPrintable(s) << " in " << qPrintable(texts.join('|'));
    EXPECT_FALSE(texts.contains(QStringLiteral("GoodsCode")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Amount")));

    // Without a query the condition prints empty rather than failing.
    ReportInputs plain;
    plain.addSource(QStringLiteral("rows"), &rows);
    EXPECT_NO_THROW(PrepareReport(t, plain));
}

// Columns too wide for the page at the list's type, each printing its one text: the
// last a figure column whose values are narrow and whose total is given wide.
struct SqueezedList {
    ListLayout layout;
    MemoryRowSource rows;
};

SqueezedList Squeezed(int columns, const QString& text, const QString& total)
{
    SqueezedList l;
    QStringList fields;
    QVariantList row;
    for (int i = 0; i < columns; ++i) {
        l.layout.columns << ListColumn{QStringLiteral("F%1").arg(i), QStringLiteral("Goods name %1").arg(i), 40, false, false, {}};
        l.layout.columns.last().texts = {text};
        fields << l.layout.columns.last().field;
        row << text;
    }
    l.layout.columns << ListColumn{QStringLiteral("Amount"), QStringLiteral("Amount"), 40, true, true, QStringLiteral("#,##0.00")};
    l.layout.columns.last().texts = {QStringLiteral("1.00")};
    l.layout.columns.last().sumText = total;
    l.layout.sumsGiven = true;
    l.rows.setFields(fields << QStringLiteral("Amount"));
    l.rows.appendRow(row << 1);
    l.rows.appendRow(row);
    return l;
}

PreparedReport PrintSqueezed(const SqueezedList& l, const ReportTemplate& t, const QString& total)
{
    ReportInputs in;
    in.addSource(QStringLiteral("rows"), &l.rows);
    in.setVariable(ListSumVariable(QStringLiteral("Amount")), ::Decimal::fromString(total).toVariant());
    return PrepareReport(t, in);
}

struct SqueezeCase {
    const char* name;
    int columns;
    const char* text;
    bool wraps;   // at the smallest type, the values wrap within their cells
};
// A failing case names itself.
void PrintTo(const SqueezeCase& c, std::ostream* os) { *os << c.name; }

class ListTemplateSqueezed : public ::testing::TestWithParam<SqueezeCase> {};

// However tight the page, every text stands whole in its box: the type gets smaller and
// the columns are made as wide as their texts and their totals need; at the smallest
// type a value wraps within its cell rather than being cut.
TEST_P(ListTemplateSqueezed, NoTextIsCut)
{
    const SqueezeCase& c = GetParam();
    const QString total = QStringLiteral("9999999.99");
    const SqueezedList l = Squeezed(c.columns, QString::fromUtf8(c.text), QStringLiteral("9,999,999.99"));
    const ReportTemplate t = MakeTabularTemplate(QStringLiteral("list"), l.layout);
    EXPECT_TRUE(t.page.landscape);
    const double usable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    EXPECT_NEAR(RowWidth(t), usable, 0.01);
    EXPECT_LT(SmallestFont(t), kListFontSize);
    EXPECT_EQ(SmallestFont(t) == kMinFontSize, c.wraps);
    const PreparedReport r = PrintSqueezed(l, t, total);
    ASSERT_GE(r.pageCount(), 1);
    EXPECT_TRUE(r.pageTexts(0).contains(QStringLiteral("9,999,999.99"))) << qPrintable(r.pageTexts(0).join('|'));
    const QStringList cut = testsupport::TextsOutOfTheirBoxes(r);
    EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Pages, ListTemplateSqueezed, ::testing::Values(
    SqueezeCase{"smaller_type_on_one_line", 9, "Compressor-2000-Pro", false},
    SqueezeCase{"smallest_type_words_wrap", 14, "Industrial Air Compressor 500L", true},
    SqueezeCase{"smallest_type_chinese_wraps", 16, "工业用空气压缩机储气罐组工业用空气压缩机", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The row count under the list reads as a phrase of its language.
TEST(ListTemplate, CountsItsRowsInTheLanguagePrinted)
{
    const int saved = TranslationLanguage();
    for (const auto& [language, expected] : {std::pair{0, "合计记录：2"}, std::pair{1, "Records in total: 2"}}) {
        TranslationLanguage() = language;
        const SqueezedList l = Squeezed(1, QStringLiteral("x"), QStringLiteral("2.00"));
        const PreparedReport r = PrintSqueezed(l, MakeTabularTemplate(QStringLiteral("list"), l.layout), QStringLiteral("2"));
        EXPECT_TRUE(r.pageTexts(0).contains(QString::fromUtf8(expected))) << qPrintable(r.pageTexts(0).join('|'));
    }
    TranslationLanguage() = saved;
}

} // namespace
