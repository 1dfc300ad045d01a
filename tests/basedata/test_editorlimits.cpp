// The boxes of the record editors are held to their columns: a number box takes
// digits only and refuses, with its field's message, a value that never became a
// number; a text box takes no more characters than its column holds.
#include "BaseData.h"
#include "BaseDataTest.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "GoodsEdit.h"
#include "SelectStore.h"
#include "SupplierInfo.h"
#include "TypeWindows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Ties an editor class to the table, key column and module query that openNew assigns to it. The
// tests further down also pick entries of kEditors by position, index 0 for goods and index 7 for
// suppliers, so an entry inserted in the middle changes what they open.
struct EditorCase {
    const char* editor;
    const char* table;
    const char* key;
    const char* moduleSql;
};
// GoogleTest finds this overload through the argument's namespace and prints the editor name in a
// failure instead of the bytes of the struct.
void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.editor; }

// clang-format off
const EditorCase kEditors[] = {
    {"TfrmGoodsEdit", "JBGoods", "GoodsNo", "SQLGoods"},
    {"TfrmStoreEdit", "JBStore", "StoreNo", "SQLStore"},
    {"TfrmBrandEdit", "JBBrand", "BrandNo", "SQLBrand"},
    {"TfrmClientLevelEdit", "JBClientLevel", "ClientLevelNo", "SQLClientLevel"},
    {"TfrmBalanceTypeEdit", "JBAccountDetail", "AccSubjectNo", "SQLBalanceType"},
    {"TfrmInOutTypeEdit", "JBSTInOutType", "STInOutTypeNo", "SQLSTInOutType"},
    {"TfrmClientEdit", "JBClient", "ClientNo", "SQLClient"},
    {"TfrmSupplierEdit", "JBSupplier", "SupplierNo", "SQLSupplier"},
    {"TfrmEmployeeEdit", "JBEmployee", "EmployeeNo", "SQLEmployee"},
    {"TfrmExepenseEdit", "JBExpense", "ExpenseNo", "SQLExpense"},
    {"TfrmRePayEdit", "JBAccountDetail", "AccSubjectNo", "SQLRePayTypeInfo"},
    {"TfrmShopInfoEdit", "QTShop", "ShopNo", "SQLShopInfo"},
    {"TfrmCashierEdit", "QTCashier", "CashierNo", "SQLSelectCashier"},
    {"TfrmCardsInfoEdit", "QTCards", "CardNo", "SQLSelectCards"},
    {"TfrmUserEdit", "JBUser", "UserNo", "SQLUser"},
};
// clang-format on

class EditorLimits : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
    }

    // The editor of a new row, shown.
    std::unique_ptr<TfrmRootSet> openNew(const EditorCase& c)
    {
        std::unique_ptr<TfrmRootSet> e(CreateEditor(QLatin1String(c.editor), &owner));
        // Null goes back to the caller, whose ASSERT_NE reports it; a fatal assertion cannot stand
        // here because the function returns a value.
        if (!e)
            return e;
        QString sql;
        GetModuleSQL(QLatin1String(c.moduleSql), sql);
        e->strTableName = QLatin1String(c.table);
        e->strTableKey = QLatin1String(c.key);
        // The condition 1=2 holds for no row, so the query yields the column definitions that
        // boundEdits walks through and no stored data.
        e->strBaseSQL = FillCondition(sql, QStringLiteral("1=2"));
        e->intEdit = 1;
        e->show();
        return e;
    }

    // The editable line edits bound to the row's columns of the given kinds.
    static QList<std::pair<QLineEdit*, FieldDef>> boundEdits(TfrmRootSet& e, bool numbers)
    {
        QList<std::pair<QLineEdit*, FieldDef>> out;
        for (int i = 0; i < e.dtsBaseInfo->fieldCount(); ++i) {
            const FieldDef& d = e.dtsBaseInfo->fieldDef(i);
            const bool number = d.kind == FieldKind::Integer || d.kind == FieldKind::Decimal || d.kind == FieldKind::Float;
            // The two modes are not complements. With numbers false, a column that is neither a
            // number nor text passes the first comparison and is dropped by the second.
            if (number != numbers || (!numbers && d.kind != FieldKind::Text))
                continue;
            // The cast gives null for a column without a control and for one bound to another kind
            // of widget, such as a memo. Read-only and disabled boxes are left out because typed
            // keys would not change them.
            auto* edit = qobject_cast<QLineEdit*>(e.controlOf(d.name));
            if (edit && !edit->isReadOnly() && edit->isEnabled())
                out << std::pair{edit, d};
        }
        return out;
    }

    // Handed to CreateEditor as the owner. It lives as long as the fixture, so an editor held by a
    // unique_ptr in a test body is destroyed before it.
    QWidget owner;
};

class EveryEditor : public EditorLimits, public ::testing::WithParamInterface<EditorCase> {};

// An editor with no editable number box passes without an iteration, whereas the text test below
// demands at least one box.
TEST_P(EveryEditor, NumberBoxesTakeNoLetters)
{
    auto e = openNew(GetParam());
    ASSERT_NE(e, nullptr);
    for (const auto& [edit, def] : boundEdits(*e, true)) {
        // Text that the new row brought along would mix with the typed characters and break the
        // exact comparison.
        edit->clear();
        // Key events pass through the box's input checks one character at a time, which setText
        // would bypass: a, b and c are refused, 1 stays, x is refused.
        QTest::keyClicks(edit, "abc1x");
        EXPECT_EQ(edit->text(), "1") << qPrintable(edit->objectName());
    }
}

TEST_P(EveryEditor, TextBoxesTakeNoMoreThanTheirColumn)
{
    auto e = openNew(GetParam());
    ASSERT_NE(e, nullptr);
    int checked = 0;
    for (const auto& [edit, def] : boundEdits(*e, false)) {
        // A column without a positive size gives no limit to compare with.
        if (def.size <= 0)
            continue;
        ++checked;
        // A box may be stricter than its column. One that was given no limit has Qt's default of
        // 32767 and fails against a smaller column.
        EXPECT_LE(edit->maxLength(), def.size) << qPrintable(edit->objectName());
    }
    // Keeps the test from passing when the loop compared nothing.
    EXPECT_GT(checked, 0);
    // A memo box is cut at its column too.
    for (auto* memo : e->pnlBody->findChildren<QPlainTextEdit*>()) {
        // The lookup goes from field to control, so the fields are searched for the one whose
        // control is this memo.
        for (int i = 0; i < e->dtsBaseInfo->fieldCount(); ++i) {
            const FieldDef& d = e->dtsBaseInfo->fieldDef(i);
            if (e->controlOf(d.name) != memo || d.size <= 0 || !memo->isEnabled())
                continue;
            memo->setFocus();
            // QPlainTextEdit has no maximum length property, so the limit shows only by typing
            // past it: for a size of 200, 203 keys are sent and 200 characters must remain.
            QTest::keyClicks(memo, QString(d.size + 3, QLatin1Char('m')));
            EXPECT_EQ(memo->toPlainText().size(), d.size) << qPrintable(memo->objectName());
            // The field behind the memo has to be cut as well, not just the text on screen.
            EXPECT_EQ(e->dtsBaseInfo->value(d.name).toString().size(), d.size);
        }
    }
}

// The generator's result becomes part of the test name, so it must be unique and made of letters,
// digits and underscores; the class names meet that.
INSTANTIATE_TEST_SUITE_P(Editors, EveryEditor, ::testing::ValuesIn(kEditors),
                         [](const auto& info) { return std::string(info.param.editor); });

// The goods card's price and quantity boxes, typed as an operator would.
struct TypedCase {
    const char* name;
    // Object name of the box; the test drops its first five characters to get the column.
    const char* box;
    const char* typed;
    // Text left in the box after typing. For 3.5.1 the second point is refused and the 1 still
    // lands, giving 3.51.
    const char* shown;
    const char* stored;   // null: the save is refused with the field's message
    const char* message;
};
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const TypedCase kTyped[] = {
    {"letters_before_a_price", "suidbBRefPrice", "abc1.8", "1.8", "1.8000", nullptr},
    {"letters_after_a_quantity", "suidbBigUnitQty", "24x", "24", "24.0000", nullptr},
    {"a_second_point", "suidbSRefPrice", "3.5.1", "3.51", "3.5100", nullptr},
    {"a_sign_alone", "suidbBRefPrice", "-", "-", nullptr, "【参考进价】必须是数字！"},
    {"a_point_alone", "suidbSRefPrice", ".", ".", nullptr, "【参考销价】必须是数字！"},
    {"a_sign_on_another_page", "suidbSUBRefPrice", "+", "+", nullptr, "【小件参考进价】必须是数字！"},
};
// clang-format on

class GoodsCardNumbers : public EditorLimits, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(GoodsCardNumbers, KeepDigitsAndRefuseWhatIsNoNumber)
{
    const TypedCase& c = GetParam();
    auto e = openNew(kEditors[0]);
    ASSERT_NE(e, nullptr);
    // The cast is unchecked and relies on kEditors[0] being the goods editor.
    auto* card = static_cast<TfrmGoodsEdit*>(e.get());
    // The code typed here is also the one by which the query below finds the saved row.
    QTest::keyClicks(card->suidbGoodsCode, "00001");
    QTest::keyClicks(card->suidbGoodsName, "Bolt");
    if (QLatin1String(c.box) == QLatin1String("suidbBigUnitQty")) {
        QTest::keyClicks(card->suidbBaseUnit, "pc");
        QTest::keyClicks(card->suidbBigUnit, "box");
    }
    auto* box = card->findChild<QLineEdit*>(QLatin1String(c.box));
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, c.typed);
    // A lone sign or point could be the start of a number, so typing lets it stand and the refusal
    // is left to the save.
    EXPECT_EQ(box->text(), c.shown);
    card->suibtSave->click();
    const QString column = box->objectName().mid(5);   // suidbBRefPrice -> BRefPrice
    // A bound parameter cannot stand for a column name, so it is put into the SQL text. The cast
    // to text makes the stored scale part of the comparison: 1.8 comes back as 1.8000.
    const QVariant stored = ScalarQuery(db(), QStringLiteral("select cast(%1 as text) from JBGoods where GoodsCode = '00001'")
                                                  .arg(column));
    if (c.stored) {
        EXPECT_EQ(stored.toString(), c.stored);
    } else {
        EXPECT_FALSE(stored.isValid()) << "saved: " << qPrintable(stored.toString());
        // Counts the whole table, so a row saved under a different code would be noticed too.
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBGoods").toInt(), 0);
        EXPECT_EQ(boxes->messagesOfKind(mbkInfo), QStringList{c.message});
        EXPECT_TRUE(box->isVisibleTo(card));   // its page is brought up
        // focusWidget reports the card's own focus child and does not need the card to be the
        // active window.
        EXPECT_EQ(card->focusWidget(), box);
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, GoodsCardNumbers, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

// A supplier name of 304 characters is cut at its column as it is typed.
TEST_F(EditorLimits, SupplierNameStopsAtItsColumn)
{
    auto e = openNew(kEditors[7]);
    ASSERT_NE(e, nullptr);
    auto* name = qobject_cast<QLineEdit*>(e->controlOf("SupplierName"));
    ASSERT_NE(name, nullptr);
    // The limit comes from the database catalog, so the test follows the schema. The names are in
    // lower case because PostgreSQL folds unquoted identifiers that way.
    const int column = ScalarQuery(db(), "select character_maximum_length from information_schema.columns "
                                         "where table_name = 'jbsupplier' and column_name = 'suppliername'").toInt();
    ASSERT_GT(column, 0);
    QTest::keyClicks(name, QString(304, QLatin1Char('s')));
    EXPECT_EQ(name->text().size(), column);
    EXPECT_EQ(e->dtsBaseInfo->value("SupplierName").toString().size(), column);
}

// The category dialog of a tree holds its code and name to their columns.
TEST_F(EditorLimits, CategoryCodeAndNameStopAtTheirColumns)
{
    TfrmGoodsType tree;
    tree.show();
    tree.suitreeBase->setCurrentItem(tree.rootNode());
    // The handler is set before run() opens the dialog, since it has to fill and save the dialog
    // while run() is still under way.
    onNextDialog([this](QDialog* d) {
        auto* e = qobject_cast<TfrmTypeEdit*>(d);
        ASSERT_NE(e, nullptr);
        // Both texts are ten characters too long, 60 against 50 and 110 against 100.
        QTest::keyClicks(e->suidbCode, QString(60, QLatin1Char('c')));
        QTest::keyClicks(e->suidnName, QString(110, QLatin1Char('n')));
        EXPECT_EQ(e->suidbCode->text().size(), 50);
        EXPECT_EQ(e->suidnName->text().size(), 100);
        e->suibtSave->click();
    });
    EXPECT_TRUE(tree.bAdd->run()) << "tree.bAdd did not run";
    EXPECT_EQ(ScalarQuery(db(), "select length(GoodsTypeCode) || '/' || length(GoodsTypeName) from JBGoodsType").toString(),
              "50/100");
    EXPECT_TRUE(boxes->messagesOfKind(mbkError).isEmpty()) << qPrintable(boxes->messages().join('|'));
}

} // namespace
