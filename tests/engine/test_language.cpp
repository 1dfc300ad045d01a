// The translation rule: whole-text lookup, head + ASCII tail, "|" parts, the retry
// without blanks, and the text helpers.
#include "Language.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// One row of the translation rule. In these rows language 0 means the text comes back as it is and
// language 1 means English. The name also becomes part of the gtest name, so it has to be unique
// and made of letters, digits and underscores.
struct LanguageCase {
    const char* name;
    QString text;
    int language;
    QString expected;
};
// A failing case names itself.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

// Gives the table's own English for a text, so that rows whose wording does not matter follow the
// table instead of repeating it. A text without an entry gives an empty string, and an expected
// value built from it would then be the bare tail, such as ":"; PairsTheCutRelyOnExist guards
// against that.
QString en(const char* chinese)
{
    return LookupTranslation(QString::fromUtf8(chinese), 1);
}

// gtest calls this while it registers the tests, before any test body runs, so LookupTranslation
// must already work by then through en().
std::vector<LanguageCase> cases()
{
    // How the rows trace: "编号 : " has no entry as a whole, so the head "编号" becomes "Code" and the
    // tail " : " is kept with its blanks. "编号|名称|是" is cut at the bars and each part goes through
    // the rule, giving "Code|Name|Yes". "编 号" is found once its blank is removed, while "没有 词条" is
    // still unknown then and keeps its blank. The full-width colon is not ASCII, so it stays in
    // the head and the whole text passes unchanged.
    return {
        {"language0_chinese", "审核状态", 0, "审核状态"},
        {"language0_empty", "", 0, ""},
        {"language0_cut_text", "编号|名称:", 0, "编号|名称:"},
        {"language0_unknown", "没有词条的一段文字", 0, "没有词条的一段文字"},
        {"empty_english", "", 1, ""},
        {"whole_fixed_pair", "等于", 1, "egual to"},
        {"whole_first_of_duplicates", "审核状态", 1, "Audit State"},
        {"whole_second_fixed", "参数设置", 1, "Parameter setting"},
        {"whole_pair_with_slash", "编号/名称", 1, en("编号/名称")},
        {"head_and_colon", "单据编号:", 1, en("单据编号") + ":"},
        {"head_and_key_name", "保存(F2)", 1, en("保存") + "(F2)"},
        {"head_and_blank_tail", "编号 : ", 1, "Code : "},
        {"tail_with_control_chars", "名称\r\n", 1, "Name\r\n"},
        {"tail_only", "ABC 123 (F8)", 1, "ABC 123 (F8)"},
        {"unknown_passes", "没有词条的一段文字", 1, "没有词条的一段文字"},
        {"unknown_head_keeps_tail", "没有词条的一段文字:", 1, "没有词条的一段文字:"},
        {"bar_two_parts", "编号|名称", 1, "Code|Name"},
        {"bar_with_tail", "编号|名称:", 1, "Code|Name:"},
        {"bar_recursion", "编号|名称|是", 1, "Code|Name|Yes"},
        {"bar_recursion_deeper", "编号|名称|是|否", 1, "Code|Name|Yes|No"},
        {"bar_unknown_part", "编号|没有词条", 1, "Code|没有词条"},
        {"bar_empty_rest", "编号|", 1, "Code|"},
        {"bar_empty_head", "|名称", 1, "|Name"},
        {"blanks_removed_head", "编 号", 1, "Code"},
        {"blanks_removed_rest", "名称| 编  号", 1, "Name|Code"},
        {"blanks_kept_when_unknown", "没有 词条", 1, "没有 词条"},
        {"tail_digits_after_head", "是123", 1, "Yes123"},
        {"fullwidth_colon_is_not_tail", "单据编号：", 1, "单据编号："},
    };
}

class TranslateToTest : public ::testing::TestWithParam<LanguageCase> {};

// Passes the language as an argument, so these cases neither read nor change the shared flag that
// TranslateText goes by.
TEST_P(TranslateToTest, FollowsTheRule)
{
    const LanguageCase& c = GetParam();
    EXPECT_EQ(TranslateTo(c.text, c.language), c.expected) << c.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslateToTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.name); });

// Covers the texts that cases() feeds to en(). When a pair disappears from the table, this test
// names it, where the rows would just show an odd expected value.
TEST(Language, PairsTheCutRelyOnExist)
{
    for (const char* t : {"单据编号", "保存", "编号/名称"})
        EXPECT_FALSE(en(t).isEmpty()) << t;
}

TEST(Language, TranslateTextFollowsTheLanguageFlag)
{
    // TranslationLanguage() hands out a reference to a setting that other tests share, so the old
    // value is put back at the end. The checks in between are EXPECT, not ASSERT, because an
    // ASSERT would leave the test before the restoring line.
    const int saved = TranslationLanguage();
    TranslationLanguage() = 0;
    EXPECT_EQ(TranslateText("编号"), "编号");
    TranslationLanguage() = 1;
    EXPECT_EQ(TranslateText("编号"), "Code");
    EXPECT_EQ(TranslateText("名称:"), "Name:");
    TranslationLanguage() = saved;
}

TEST(Language, LanguageZeroPassesEveryTableText)
{
    // Runs over the real table, so entries with bars, blanks or tails of their own must also
    // survive language 0. ASSERT stops at the first mismatch instead of reporting one for each
    // pair.
    for (const TranslationPair& p : TranslationTable())
        ASSERT_EQ(TranslateTo(p.chinese, 0), p.chinese);
}

// The hash must give what a scan from the start gives, duplicates included.
TEST(Language, LookupEqualsAScanOfTheTable)
{
    const QList<TranslationPair>& table = TranslationTable();
    // The plain reference for the hash: the first pair with this Chinese text wins, whatever
    // follows it. No match gives a null QString, which Qt compares as equal to "".
    auto scan = [&](const QString& text, int language) -> QString {
        for (const TranslationPair& p : table)
            if (p.chinese == text)
                return language == 0 ? p.chinese : p.english;
        return {};
    };
    // A repeated Chinese text would ask the same question again, and each question costs a walk
    // through the table, so every distinct text is checked once.
    QSet<QString> seen;
    for (const TranslationPair& p : table) {
        if (seen.contains(p.chinese))
            continue;
        seen.insert(p.chinese);
        ASSERT_EQ(LookupTranslation(p.chinese, 1), scan(p.chinese, 1)) << p.chinese.toStdString();
        ASSERT_EQ(LookupTranslation(p.chinese, 0), scan(p.chinese, 0));
    }
    EXPECT_EQ(LookupTranslation("没有词条的一段文字", 1), "");
}

TEST(Language, DuplicatesKeepTheFirst)
{
    // Collects the English of this text in table order, which shows that both pairs are really in
    // the table and that the lookup picks the earlier one.
    QStringList audit;
    for (const TranslationPair& p : TranslationTable())
        if (p.chinese == "审核状态")
            audit << p.english;
    // Has to be ASSERT: the next lines index the list and would read past its end if a pair were
    // gone.
    ASSERT_EQ(audit.size(), 2);
    EXPECT_EQ(audit[0], "Audit State");
    EXPECT_EQ(audit[1], "Checking State");
    EXPECT_EQ(LookupTranslation("审核状态", 1), "Audit State");
}

TEST(Language, FixedPairsStandAtTheStartInOrder)
{
    // The two lists run in parallel, so entry i of one belongs to entry i of the other. A pair
    // inserted in the table before or among these shifts the positions and fails the test.
    const QStringList zh{"并且", "或", "或者", "等于", "不等于", "大于", "大于等于", "小于", "小于等于",
                         "属于", "包含", "不包含", "左包含", "右包含", "是", "否", "编号", "名称"};
    const QStringList enList{"and", "or", "or", "egual to", "not egual to", "greater than", "greater than or egual",
                             "less than", "less than or egual to", "be part of", "containing", "not containing",
                             "left containing", "right containing", "Yes", "No", "Code", "Name"};
    const QList<TranslationPair>& table = TranslationTable();
    // Keeps table[i] in range in the loop below.
    ASSERT_GE(table.size(), zh.size());
    for (int i = 0; i < zh.size(); ++i) {
        EXPECT_EQ(table[i].chinese, zh[i]);
        EXPECT_EQ(table[i].english, enList[i]);
    }
    // These two are checked by lookup alone, so their place in the table is free.
    EXPECT_EQ(LookupTranslation("语言", 1), "Language");
    EXPECT_EQ(LookupTranslation("英文", 1), "English");
}

TEST(Language, EmptyEnglishCountsAsNoMatch)
{
    // The table holds a pair with both sides empty. Looking up "" therefore gives "" whether the
    // pair is found or not, which is why an empty result can stand for no match.
    bool sawEmptyPair = false;
    for (const TranslationPair& p : TranslationTable())
        sawEmptyPair = sawEmptyPair || (p.chinese.isEmpty() && p.english.isEmpty());
    EXPECT_TRUE(sawEmptyPair);
    EXPECT_EQ(LookupTranslation("", 1), "");
    EXPECT_EQ(LookupTranslation("", 0), "");
}

// Blanks around digits are ignored but blanks between them are not: " 42 " passes and "4 2" fails.
// An empty text counts as digits and as letters, and full-width digits or a minus sign do not
// count. IsDigitsOrLetters wants the whole text to be of one kind, so the mixture "abc1" fails.
TEST(Language, DigitAndLetterTests)
{
    struct {
        QString text;
        bool digits, letters;
    } rows[] = {
        {"", true, true},      {"0123456789", true, false}, {" 42 ", true, false}, {"4 2", false, false},
        {"AbcZ", false, true}, {"abc1", false, false},      {"１２", false, false}, {"-1", false, false},
        {"编号", false, false}, {"Ab c", false, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(IsAllDigits(r.text), r.digits) << r.text.toStdString();
        EXPECT_EQ(IsAllLetters(r.text), r.letters) << r.text.toStdString();
        EXPECT_EQ(IsDigitsOrLetters(r.text), r.digits || r.letters) << r.text.toStdString();
    }
}

// SplitText adds to what the list already holds and returns the size of the whole list: "a,b,c"
// added to one entry gives 4. Empty parts are kept, so "a,,b," makes four parts and an empty text
// makes one.
TEST(Language, SplitTextAppendsParts)
{
    struct {
        QString text;
        QStringList parts;
    } rows[] = {
        {"a,b,c", {"a", "b", "c"}}, {"a", {"a"}}, {"", {""}}, {"a,,b,", {"a", "", "b", ""}}, {",x", {"", "x"}},
    };
    for (const auto& r : rows) {
        QStringList list{"kept"};
        EXPECT_EQ(SplitText(r.text, u',', list), r.parts.size() + 1);
        EXPECT_EQ(list.mid(1), r.parts);
        EXPECT_EQ(list.first(), "kept");
    }
}

TEST(Language, AdminAndExpenseKindTexts)
{
    const int saved = TranslationLanguage();
    TranslationLanguage() = 1;
    EXPECT_EQ(TranslateAdminText("系统管理员"), en("系统管理员"));
    // Equality with en() would also hold if the table gave the Chinese text as its own English;
    // this shows that the text really changes.
    EXPECT_NE(TranslateAdminText("系统管理员"), "系统管理员");
    // "编号" has the English "Code" in the table and still comes back unchanged, so
    // TranslateAdminText does not translate whatever the table knows.
    EXPECT_EQ(TranslateAdminText("编号"), "编号");
    for (const char* k : {"收入类", "支出类", "对方垫付", "我方垫付", "自营费用"}) {
        // Without this check a missing pair could go unnoticed, with an empty text on both sides
        // of the next comparison.
        EXPECT_FALSE(en(k).isEmpty()) << k;
        EXPECT_EQ(TranslateExpenseKindText(k), en(k));
    }
    EXPECT_EQ(TranslateExpenseKindText("现金"), "现金");
    TranslationLanguage() = 0;
    EXPECT_EQ(TranslateAdminText("系统管理员"), "系统管理员");
    EXPECT_EQ(TranslateExpenseKindText("收入类"), "收入类");
    TranslationLanguage() = saved;
}

// An ASCII character counts one byte and a Chinese one two, so "现金A" is 2 + 2 + 1 = 5, and "现金" is
// as long as "Cash" although it has half the characters.
TEST(Language, AnsiLengthCountsChineseTwice)
{
    EXPECT_EQ(AnsiByteLength(""), 0);
    EXPECT_EQ(AnsiByteLength("Cash"), 4);
    EXPECT_EQ(AnsiByteLength("现金"), 4);
    EXPECT_EQ(AnsiByteLength("现金A"), 5);
}

} // namespace

namespace {

// The marks of a sentence as each language writes them.
struct PunctuationCase {
    const char* name;
    const char* text;
    int language;
    const char* expected;
};
void PrintTo(const PunctuationCase& c, std::ostream* os) { *os << c.name; }

class PunctuationTest : public ::testing::TestWithParam<PunctuationCase> {};

// TranslatePunctuation takes no language argument and goes by the shared flag, so the flag is set
// for each case and put back afterwards.
TEST_P(PunctuationTest, WritesTheMarksOfTheLanguage)
{
    const PunctuationCase& c = GetParam();
    const int saved = TranslationLanguage();
    TranslationLanguage() = c.language;
    EXPECT_EQ(TranslatePunctuation(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    TranslationLanguage() = saved;
}

// In English a mark gets a blank after it when text follows: "price。Highest" becomes "price.
// Highest", while "Saved。" ends without one. The colon is the exception and keeps its blank at the
// end, as in "Reason: ". Brackets are set apart from words, but a blank already there is not
// doubled, and none comes between "]" and a full stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, PunctuationTest,
    ::testing::Values(
        PunctuationCase{"chinese_keeps_its_marks", "价格大于最高进价。最高进价：4", 0, "价格大于最高进价。最高进价：4"},
        PunctuationCase{"full_stop_and_colon", "Above the price。Highest price：4", 1, "Above the price. Highest price: 4"},
        PunctuationCase{"brackets_apart_from_words", "into【Host IP】and【Save】。", 1, "into [Host IP] and [Save]."},
        PunctuationCase{"brackets_beside_blanks", "into 【Host IP】 and", 1, "into [Host IP] and"},
        PunctuationCase{"numbered_note", "（1）Back up first", 1, "(1) Back up first"},
        PunctuationCase{"marks_before_a_bracket", "failed！【x】", 1, "failed! [x]"},
        PunctuationCase{"comma_semicolon_question", "a，b；c？", 1, "a, b; c?"},
        PunctuationCase{"stop_at_the_end", "Saved。", 1, "Saved."},
        PunctuationCase{"colon_at_the_end_leads_in", "Reason：", 1, "Reason: "}),
    [](const ::testing::TestParamInfo<PunctuationCase>& i) { return std::string(i.param.name); });

} // namespace
