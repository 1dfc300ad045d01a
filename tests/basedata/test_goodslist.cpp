// The goods list: paged opening, the goods delete with the rows that hang on a goods,
// the quick search, cost masking, the extra-barcode export and import.
#include "BaseDataTest.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "Decimal.h"
#include "FindOrPick.h"
#include "GoodsEdit.h"
#include "Language.h"
#include "GoodsInfo.h"
#include "records/GoodsListService.h"
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "InjectionStrings.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "PagedQueryModel.h"
#include "SelectGoods.h"
#include "SelectStore.h"
#include "Workbook.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each test starts from the same small database: three categories, three goods and two stores,
// built anew in SetUp. Tests then drive the window through its own actions and check both what the
// grid shows and what the tables hold. The parameterised fixtures further down derive from this
// one, so their cases start from the same rows; changing a seeded value changes the expected keys
// and counts throughout.
class GoodsList : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the inserts below need the database it provides.
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        // AutoCode of a sub-category is its parent's AutoCode followed by its own number: Screws
        // has 11110001 + 11110002. Hardware and Tools stand at the top with ParentNo 0.
        ExecPlain(db(), "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
                        "('11110001', '01', 'Hardware', 0, '11110001'), "
                        "('11110002', '0101', 'Screws', 11110001, '1111000111110002'), "
                        "('11110003', '02', 'Tools', 0, '11110003')");
        // The goods are chosen to differ where tests need it: the first sits in a sub-category and
        // has a cost with decimals, the third sits directly in Hardware, has no main barcode and
        // carries a percent sign in its name for the search cases.
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, GoodsTypeNo, CostPrice) values "
                        "('1111000001', 'A001', 'Screw M6', '690001', '11110002', 12.5), "
                        "('1111000002', 'A002', 'Hex key set', '690002', '11110003', 3), "
                        "('1111000003', 'B003', 'Bolt 100%', null, '11110001', 0.25)");
        // Two stores let a goods have empty stock in one and a quantity in the other.
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '01', 'Main'), ('S2', '02', 'Second')");
    }

    // The caller owns the window. Rows, rights and the operator that a test needs at opening are
    // set up before this call; a later change made by plain SQL needs RefreshList to reach the
    // grid.
    std::unique_ptr<TfrmGoodsInfo> openList()
    {
        auto w = std::make_unique<TfrmGoodsInfo>();
        w->show();
        return w;
    }

    // Reads the key of each row the list currently counts, in grid order, so comparing the result
    // checks selection and sorting together. It needs pagedBaseData to be set, and it walks all
    // those rows, so it suits the small lists here.
    static QStringList keys(TfrmGoodsInfo& w)
    {
        QStringList out;
        for (int r = 0; r < w.rowCount(); ++r)
            out << w.pagedBaseData->value(r, QStringLiteral("GoodsNo")).toString();
        return out;
    }

    // Gives -1 when the key is not in the list.
    static int rowOf(TfrmGoodsInfo& w, const QString& key) { return int(keys(w).indexOf(key)); }

    int count(const char* sql) { return ScalarQuery(db(), QString::fromUtf8(sql)).toInt(); }

    // Writes a workbook the import can read. The titles become the sheet's column names, and the
    // cells of a row must follow the order of the titles.
    static void writeSheet(const QString& file, const QStringList& titles, const QList<QVariantList>& rows)
    {
        report::MemoryRowSource source(titles);
        for (const QVariantList& r : rows)
            source.appendRow(r);
        report::WriteXlsx(report::ExportTable::allFields(&source), file, QStringLiteral("Sheet1"));
    }

    // Made anew for each test and removed with its files when the test ends, so file names may
    // repeat between tests.
    QTemporaryDir dir;
};

TEST_F(GoodsList, OpensPagedBesideTheCategoryTreeWithItsReportLinks)
{
    auto w = openList();
    ASSERT_NE(w->pagedBaseData, nullptr);
    EXPECT_TRUE(w->blnPaged);
    EXPECT_EQ(keys(*w), (QStringList{"1111000001", "1111000002", "1111000003"}));
    EXPECT_EQ(w->strBTableKey, "GoodsNo");
    // One root item holds the whole tree; the categories with ParentNo 0 are its children, and
    // Screws does not appear among them because it hangs under Hardware.
    ASSERT_EQ(w->suitreeGoodsType->topLevelItemCount(), 1);
    QTreeWidgetItem* root = w->suitreeGoodsType->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    // Sorted first, so the check does not depend on the order of the siblings.
    QStringList top{root->child(0)->text(0), root->child(1)->text(0)};
    top.sort();
    EXPECT_EQ(top, (QStringList{"Hardware", "Tools"}));

    // The tree narrows to a category with its sub-categories.
    QTreeWidgetItem* hardware = root->child(0)->text(0) == "Hardware" ? root->child(0) : root->child(1);
    w->typeTreeClick(hardware);
    // Goods 1111000001 comes in through Screws, below Hardware, and 1111000003 through Hardware
    // itself; 1111000002 belongs to Tools and drops out.
    EXPECT_EQ(keys(*w), (QStringList{"1111000001", "1111000003"}));
    EXPECT_EQ(w->strBTypeNoValue, "11110001");

    QStringList captions;
    for (QAction* a : w->suipopReport->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"商品采购汇总表", "商品采购明细表", "商品销售汇总表", "商品销售明细表",
                                     "商品销售毛利汇总表", "商品采购价格分析表", "商品销售价格分析表", "滞销商品统计表",
                                     "新商品进销存统计"}));
    // Setting up again does not add the links twice.
    w->IniForm();
    EXPECT_EQ(w->suipopReport->actions().size(), 9);
}

TEST_F(GoodsList, AddWithoutTheGoodsCardRegisteredDoesNothing)
{
    auto w = openList();
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    // One modal window is expected when frmSRootSet is set and none when it is null; no message
    // box may appear in either case.
    EXPECT_EQ(modalShown, w->frmSRootSet ? 1 : 0);
    EXPECT_TRUE(boxes->messages().isEmpty());
}

// The goods card is made when a goods is first opened, not with the list: made then, it
// opens on the goods the clerk chose in the grid, in the program's language, and the
// same card serves the next opening.
TEST_F(GoodsList, TheCardMadeAtFirstUseOpensOnTheChosenGoods)
{
    // Puts the language back even when an ASSERT leaves the test early, so that later tests do not
    // run in the other language.
    const auto english = qScopeGuard([] { GLanguageFlag = 0; });
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Set before the list is made, so that the list and its card are both built under this
        // language.
        GLanguageFlag = language;
        // Starts the count again for each language, so the 2 expected at the end of the pass
        // covers only that pass.
        modalShown = 0;
        auto w = openList();
        // Finds the point to click for a goods. A hidden column has no visible rectangle, so the
        // first column that is shown is used. The position is worked out at each call, from the
        // row the key holds at that moment.
        auto cellOf = [&](const QString& key) {
            int column = 0;
            while (w->dbgBaseInfo->isColumnHidden(column))
                ++column;
            return w->dbgBaseInfo->visualRect(w->dbgBaseInfo->model()->index(rowOf(*w, key), column)).center();
        };
        // Reset for each language because each pass makes a new list, and the card belongs to its
        // list.
        QDialog* firstCard = nullptr;
        // Must be called before the click or action that opens the card, since the handler runs
        // while that action is still waiting on the modal dialog. The code and name are captured
        // by value because they are parameters of this lambda and are gone by the time the handler
        // runs; the list and firstCard outlive it and are captured by reference.
        auto expectCard = [&](const char* code, const char* name) {
            onNextDialog([&, code, name](QDialog* d) {
                auto* card = qobject_cast<TfrmGoodsEdit*>(d);
                ASSERT_NE(card, nullptr);
                EXPECT_EQ(card->parentWidget(), w.get());
                EXPECT_EQ(card->suidbGoodsCode->text(), code);
                EXPECT_EQ(card->suidbGoodsName->text(), name);
                EXPECT_EQ(card->windowTitle(), TranslateText(QStringLiteral("商品资料编辑")));
                EXPECT_EQ(card->pgcGoods->tabText(0), TranslateText(QStringLiteral("基本信息")));
                // The first opening records the card, the second must meet the same pointer.
                if (!firstCard)
                    firstCard = card;
                EXPECT_EQ(card, firstCard) << "a second card was made";
                card->suibtCancel->click();   // closed as the clerk closes it
                EXPECT_FALSE(card->isVisible());
            });
        };
        // A double click opens the goods to look at.
        expectCard("A002", "Hex key set");
        // A single click comes before the double click, as with a real mouse, and makes the row
        // current.
        QTest::mouseClick(w->dbgBaseInfo->viewport(), Qt::LeftButton, {}, cellOf("1111000002"));
        QTest::mouseDClick(w->dbgBaseInfo->viewport(), Qt::LeftButton, {}, cellOf("1111000002"));
        // Another row, then the change button.
        expectCard("B003", "Bolt 100%");
        QTest::mouseClick(w->dbgBaseInfo->viewport(), Qt::LeftButton, {}, cellOf("1111000003"));
        EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
        EXPECT_EQ(modalShown, 2);
    }
    // The language flag is still 1 here, because the guard acts only when the test ends. Without
    // this check the title comparisons above could pass with no translation at all, as both sides
    // would be the same source text.
    EXPECT_NE(TranslateText(QStringLiteral("基本信息")), QStringLiteral("基本信息"));
}

// ---------------------------------------------------------------- delete

struct DeleteCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within the suite. The same holds for the other case tables below.
    const char* name;
    const char* extra;        // rows added before the delete
    const char* key;
    // True when the goods and its rows must go, false when the delete must be refused and leave
    // each count as it was.
    bool deleted;
};

class GoodsDelete : public GoodsList, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(GoodsDelete, RemovesTheGoodsWithItsRowsOrNothingAtAll)
{
    const DeleteCase& c = GetParam();
    // Goods 1 is an assembly of goods 2, carries an extra barcode and empty stock rows.
    ExecPlain(db(), "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('1111000001', '1111000002', 2)");
    // The second row belongs to another goods and serves as the neighbour that must survive the
    // delete.
    ExecPlain(db(), "insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values ('1111000001', '880001', 1), "
                    "('1111000002', '880002', 0)");
    // Quantity 0 in both rows: a stock row alone does not hold a goods back, only a quantity other
    // than zero does.
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('1111000001', 'S1', 0), "
                    "('1111000002', 'S1', 0)");
    // An empty string means the case adds no rows of its own.
    if (*c.extra)
        ExecPlain(db(), QString::fromUtf8(c.extra));
    const QString key = QString::fromLatin1(c.key);
    // A table name cannot be bound as a parameter, so it is put into the statement text from the
    // literals used in this test, while the key is bound.
    const auto rowsOf = [&](const char* table) {
        return ScalarQuery(db(), QStringLiteral("select count(*) from %1 where GoodsNo=?").arg(QLatin1String(table)), {key})
            .toInt();
    };
    // Counted after the extra rows are in and before the delete, as the measure for a rollback. In
    // the case stock_left_in_one_store the stock count is 2, one row for S1 and one for S2, and
    // must be 2 again afterwards.
    const int combine = rowsOf("JBGoodsCombine"), barcodes = rowsOf("JBGoodsBarCode"), stock = rowsOf("CKCurrStore");

    auto w = openList();
    w->setCurrentRow(rowOf(*w, key));
    // Queued before the action runs, because the question is asked and answered inside run().
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    // The question comes first in both outcomes; a refusal adds its own message after it.
    EXPECT_EQ(boxes->messages().first(), "确实要删除该资料吗？");
    EXPECT_EQ(rowsOf("JBGoods"), c.deleted ? 0 : 1);
    if (c.deleted) {
        EXPECT_EQ(boxes->messages().size(), 1);
        // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty
        // for this goods.
        EXPECT_EQ(rowsOf("JBGoodsCombine") + rowsOf("JBGoodsBarCode") + rowsOf("CKCurrStore"), 0);
        EXPECT_EQ(w->rowCount(), 2);
    } else {
        EXPECT_EQ(boxes->messages().last(), "该记录可能已经发生业务关系！不能删除");
        // Rolled back as a whole: the dependent rows are all still there.
        EXPECT_EQ(rowsOf("JBGoodsCombine"), combine);
        EXPECT_EQ(rowsOf("JBGoodsBarCode"), barcodes);
        EXPECT_EQ(rowsOf("CKCurrStore"), stock);
        EXPECT_EQ(w->rowCount(), 3);
    }
    // The log line follows a committed delete; a refused delete logs nothing.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XTUserLog where ActionContent=?",
                          {QStringLiteral("删除 商品资料") + key})
                  .toInt(),
              c.deleted ? 1 : 0);
    // Other goods keep their rows.
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode where GoodsNo='1111000003' or BarCode='880002'"), 1);
}

// Stock of 5 and of -1 both refuse the delete, so the rule is "not zero" rather than "above zero".
// Goods 1111000002 is refused because the assembly row of goods 1 names it as a component,
// although the row is stored under the other key. The last case uses a goods with no dependent
// rows, so the document line is the only thing that can hold it back.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsDelete,
    ::testing::Values(
        DeleteCase{"assembly_with_extra_barcode_and_empty_stock", "", "1111000001", true},
        DeleteCase{"empty_stock_in_two_stores", "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values "
                                               "('1111000001', 'S2', 0)",
                   "1111000001", true},
        DeleteCase{"stock_left_in_one_store", "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values "
                                              "('1111000001', 'S2', 5)",
                   "1111000001", false},
        DeleteCase{"negative_stock_left", "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values "
                                          "('1111000001', 'S2', -1)",
                   "1111000001", false},
        DeleteCase{"component_of_another_goods", "", "1111000002", false},
        DeleteCase{"named_by_a_document_line", "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
                                               "values ('CD1', 1, '1111000001', 3)",
                   "1111000001", false},
        DeleteCase{"document_line_on_a_goods_without_other_rows", "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo) "
                                                          "values ('CD2', 1, '1111000003')",
                   "1111000003", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsList, DeleteAnsweredNoOrInAnEmptyListDoesNothing)
{
    auto w = openList();
    boxes->answerNext(7);
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    EXPECT_EQ(count("select count(*) from JBGoods"), 3);
    // Declining the question leaves no log line either.
    EXPECT_EQ(count("select count(*) from XTUserLog where ActionContent like '删除%'"), 0);

    ExecPlain(db(), "delete from JBGoods");
    // The rows went by plain SQL behind the window's back; without a refresh the list would still
    // offer them.
    w->RefreshList();
    // Drops the question from the first run, so that the check below sees only the second one.
    boxes->clear();
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    // With no row to delete, the user is not even asked.
    EXPECT_TRUE(boxes->asked.isEmpty());
}

TEST_F(GoodsList, AfterADeleteTheNextRowOrTheNewLastRowIsCurrent)
{
    auto w = openList();
    // Starts in the middle of three rows so that both outcomes follow in turn: the row after the
    // deleted one moves up and becomes current, and when that one, now the last, is deleted too,
    // the row before it takes over.
    w->setCurrentRow(rowOf(*w, "1111000002"));
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    EXPECT_EQ(w->currentValue("GoodsNo").toString(), "1111000003");
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    EXPECT_EQ(keys(*w), QStringList{"1111000001"});
    EXPECT_EQ(w->currentValue("GoodsNo").toString(), "1111000001");
}

TEST_F(GoodsList, SystemRowsAreNotDeleted)
{
    // The list's SQL is replaced by one that computes SysFlag per row: 1 for goods 1111000001 and
    // 0 for the others. The doubled quotes are single quotes inside the stored text.
    ExecPlain(db(), "insert into XTSqlData (DataNo, Name, DataType, DataSql) values ('SQLGoodsSys', 'g', '基本资料', "
                    "'Select a.*, case when a.GoodsNo=''1111000001'' then 1 else 0 end as SysFlag From JBGoods a Where %s')");
    ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, KeyFlag) values "
                    "('SQLGoodsSys', 1, 'GoodsNo', 'no', 80, 1)");
    // Made by hand instead of through openList, because the data source has to be set before the
    // window is shown.
    TfrmGoodsInfo w;
    w.setMDataSQL("SQLGoodsSys");
    w.show();
    w.setCurrentRow(rowOf(w, "1111000001"));
    EXPECT_TRUE(w.bDeleteOrder->run()) << "w.bDeleteOrder did not run";
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"系统默认，不能删除"});
    EXPECT_EQ(count("select count(*) from JBGoods"), 3);
    // The same window then deletes a row whose SysFlag is 0, which shows that the refusal depends
    // on the row and not on the list as a whole.
    w.setCurrentRow(rowOf(w, "1111000003"));
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w.bDeleteOrder->run()) << "w.bDeleteOrder did not run";
    EXPECT_EQ(count("select count(*) from JBGoods"), 2);
}

// ---------------------------------------------------------------- quick search

struct QuickCase {
    const char* name;
    const char* code;
    const char* nameText;
    // Keys in the order the grid shows them; an empty list means that nothing may be found.
    QStringList expected;
};

class GoodsQuickSearch : public GoodsList, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(GoodsQuickSearch, BindsTheTypedTextAndLeavesTheTreeCondition)
{
    const QuickCase& c = GetParam();
    auto w = openList();
    // The same action shows the search panel here and hides it again at the end of the test.
    w->btBB->trigger();
    EXPECT_TRUE(w->pnlQuik->isVisible());
    // A category chosen before does not narrow the quick search.
    w->typeTreeClick(w->suitreeGoodsType->topLevelItem(0)->child(1));
    w->suiEdtCode->setText(QString::fromUtf8(c.code));
    w->suiEdtName->setText(QString::fromUtf8(c.nameText));
    w->SpeedButton1->click();
    EXPECT_EQ(keys(*w), c.expected);
    // An empty result has no row that could be current.
    if (!c.expected.isEmpty()) {
        EXPECT_EQ(w->currentRow(), 0);
    }
    w->btBB->trigger();
    EXPECT_FALSE(w->pnlQuik->isVisible());
}

// The wildcard cases use texts that would match if taken as patterns: "%" would find all three
// goods and "A_01" would find A001. With "a" and "screw" both conditions must hold: the code part
// alone leaves A001 and A002, and the name then leaves A001.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsQuickSearch,
    ::testing::Values(QuickCase{"nothing_typed", "", "", {"1111000001", "1111000002", "1111000003"}},
                      QuickCase{"code_part", "A00", "", {"1111000001", "1111000002"}},
                      QuickCase{"code_without_regard_to_case", "b0", "", {"1111000003"}},
                      QuickCase{"name_part", "", "KEY", {"1111000002"}},
                      QuickCase{"code_and_name", "a", "screw", {"1111000001"}},
                      QuickCase{"percent_is_a_plain_character", "", "100%", {"1111000003"}},
                      QuickCase{"percent_alone_matches_only_itself", "%", "", {}},
                      QuickCase{"underscore_is_a_plain_character", "A_01", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsList, HostileSearchTextsFindNothingAndChangeNothing)
{
    auto w = openList();
    for (const QString& v : testsupport::InjectionStrings()) {
        SCOPED_TRACE(v.toStdString());
        // Each text goes into one box while the other stays empty. An empty box sets no condition,
        // so the zero rows come from the text itself.
        for (int field : {0, 1}) {
            w->suiEdtCode->setText(field == 0 ? v : QString());
            w->suiEdtName->setText(field == 1 ? v : QString());
            w->SpeedButton1->click();
            EXPECT_EQ(w->rowCount(), 0);
        }
    }
    EXPECT_TRUE(boxes->messagesOfKind(mbkError).isEmpty());
    EXPECT_EQ(count("select count(*) from JBGoods"), 3);
    EXPECT_GT(count("select count(*) from XTSqlData"), 0);
    // to_regclass gives null when the table does not exist, so this shows that no search text
    // dropped it.
    EXPECT_TRUE(ScalarQuery(db(), "select to_regclass('jbuser') is not null").toBool());
}

// A NUL or half a character pasted into a search box cannot be sent as typed: the
// search is refused once, in the box's own words, before any statement runs, and the
// list keeps the rows it showed.
TEST_F(GoodsList, AnUnsendableSearchTextIsRefusedOnceNamingItsBox)
{
    auto w = openList();
    w->btBB->trigger();
    const QStringList before = keys(*w);
    ASSERT_EQ(before.size(), 3);
    // Pairs a box with the caption its message has to quote.
    struct Box {
        QLineEdit* edit;
        QString caption;
    };
    int tried = 0;
    for (const Box& box : {Box{w->suiEdtCode, "商品编号"}, Box{w->suiEdtName, "商品名称"}}) {
        // Each group of texts comes with the wording its refusal must use, so the two kinds of
        // refusal cannot be mixed up unnoticed.
        for (const auto& [texts, words] : {std::pair{testsupport::NulStrings(), QString("不能含有空字符")},
                                           std::pair{testsupport::HalfCharacterStrings(), QString("含有无法保存的字符")}}) {
            for (const QString& text : texts) {
                // Traced as hex because these texts cannot be printed legibly.
                SCOPED_TRACE(text.toUtf8().toHex().toStdString());
                w->suiEdtCode->clear();
                w->suiEdtName->clear();
                // The text arrives through the clipboard and a paste key, the way a user would
                // bring it in, and not by setText.
                QGuiApplication::clipboard()->setText(text);
                box.edit->setFocus();
                QTest::keyClick(box.edit, Qt::Key_V, Qt::ControlModifier);
                // The box must hold the text unchanged; otherwise the refusal below would be
                // checked on some other text.
                ASSERT_EQ(box.edit->text(), text);
                boxes->clear();
                QTest::keyClick(box.edit, Qt::Key_Return);
                ++tried;
                // Exactly one message is allowed. For a NUL in the code box it reads
                // 【商品编号】不能含有空字符.
                EXPECT_EQ(boxes->messages(), QStringList{"【" + box.caption + "】" + words});
                EXPECT_TRUE(boxes->messagesOfKind(mbkError).isEmpty());
                EXPECT_EQ(keys(*w), before);
            }
        }
    }
    EXPECT_EQ(tried, 2 * (testsupport::NulStrings().size() + testsupport::HalfCharacterStrings().size()));
    // A clean text searches again.
    w->suiEdtName->clear();
    w->suiEdtCode->setText("A00");
    QTest::keyClick(w->suiEdtCode, Qt::Key_Return);
    EXPECT_EQ(keys(*w), (QStringList{"1111000001", "1111000002"}));
}

// ---------------------------------------------------------------- cost masking

struct MaskCase {
    const char* name;
    // Becomes GOperatorNo, and in the granted case it is also the user the right is written for.
    const char* no;
    // Becomes GOperatorCode. The code 001 sees the cost without any right being granted.
    const char* code;
    bool granted;
    // The text expected in the cost cell of goods 1111000001, whose stored cost is 12.5.
    const char* shown;
};

class GoodsCostMask : public GoodsList, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(GoodsCostMask, CostIsShownOnlyWithTheRight)
{
    const MaskCase& c = GetParam();
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('T02', 'clerk', 'Clerk', 0), "
                    "('T03', 'keeper', 'Keeper', 0)");
    // The module and the right type below meet only in the XTOPRight row, so the ids used there
    // must match the ones inserted here.
    ExecPlain(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9301, 'CostPriceView', 'Cost', 0)");
    ExecPlain(db(), "insert into XTSysRight (RightTypeNo, RightTypeName, AsRightName) values (9401, 'View', 'Browse')");
    if (c.granted)
        ExecQuery(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values (?, 9401, 9301)",
                  {QString::fromLatin1(c.no)});
    // Set before the list is opened, so that it opens for this operator.
    GOperatorNo = QString::fromLatin1(c.no);
    GOperatorCode = QString::fromLatin1(c.code);
    auto w = openList();
    // The column number from the paged model is also used on the grid's model below, so both must
    // keep their columns in the same order.
    const int column = w->pagedBaseData->fieldIndex("CostPrice");
    ASSERT_GE(column, 0);
    QAbstractItemModel* shown = w->dbgBaseInfo->model();
    const int row = rowOf(*w, "1111000001");
    EXPECT_EQ(shown->index(row, column).data().toString(), QString::fromLatin1(c.shown));
    // The value itself stays.
    EXPECT_EQ(Decimal::fromVariant(w->pagedBaseData->value(row, "CostPrice")).toNormalizedString(), "12.5");
    // The rows a template prints are masked the same way.
    ASSERT_TRUE(w->CanPrint());
    const int f = w->dtsBaseData->fieldIndex("CostPrice");
    // In the print rows the mask is a display format on the field, so the expected format is the
    // six stars for the operator without the right and a number format for the other two cases.
    EXPECT_EQ(w->dtsBaseData->fieldDef(f).displayFormat, c.granted || QLatin1String(c.code) == "001"
                                                               ? QStringLiteral("0.###")
                                                               : QStringLiteral("******"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoodsCostMask,
                         ::testing::Values(MaskCase{"system_user", "001", "001", false, "12.5"},
                                           MaskCase{"operator_without_the_right", "T02", "clerk", false, "******"},
                                           MaskCase{"operator_with_the_right", "T03", "keeper", true, "12.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- export and import

TEST_F(GoodsList, ExportWritesTheGridAndThenTheExtraBarcodes)
{
    ExecPlain(db(), "insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values ('1111000001', '880001', 1), "
                    "('1111000002', '880002', 2)");
    // Records the file name offered by each save dialog; its length also tells which dialog is
    // being answered.
    QStringList proposed;
    QStringList files{dir.filePath("goods.xlsx"), dir.filePath("barcodes.xlsx")};
    // Stands in for the save dialog. The first call gets the path for the grid and the second the
    // one for the barcodes; the size is read after the name is appended, hence the minus one.
    SetExportFileDialog([&](const QString& name, const QStringList& filters, QString& file, QString& filter) {
        proposed << name;
        file = files.value(int(proposed.size()) - 1);
        filter = filters.first();
        return true;
    });
    auto w = openList();
    EXPECT_TRUE(w->bExcel->run()) << "w->bExcel did not run";
    // The handler refers to local variables of this test, so it is removed as soon as the export
    // is over.
    SetExportFileDialog({});
    ASSERT_EQ(proposed.size(), 2);
    EXPECT_EQ(proposed.last(), "辅助条码.xlsx");
    const report::Sheet grid = report::ReadXlsx(files.at(0));
    EXPECT_EQ(grid.rows.size(), 4);   // titles and three goods
    const report::Sheet extra = report::ReadXlsx(files.at(1));
    // The titles and the two extra barcodes.
    ASSERT_EQ(extra.rows.size(), 3);
    EXPECT_EQ(extra.rows.at(0), (QVariantList{"GoodsCode", "BarCode", "UnitType"}));
    EXPECT_EQ(CellCodeText(extra.rows.at(1).at(1)), "880001");

    // What was exported imports back.
    ExecPlain(db(), "delete from JBGoodsBarCode");
    w->opgImport = [&](QWidget*) { return files.at(1); };
    w->ToolButton2->trigger();
    // The sheet carries goods codes while the table holds goods numbers, so a match also proves
    // that A001 and A002 were resolved to their goods.
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode where (GoodsNo, BarCode, UnitType) in "
                    "(('1111000001', '880001', 1), ('1111000002', '880002', 2))"),
              2);
}

TEST_F(GoodsList, ImportingASheetTwiceInsertsEachNewBarcodeOnce)
{
    // One extra barcode exists beforehand, so the sheet can clash with it.
    ExecPlain(db(), "insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values ('1111000003', '880003', 0)");
    const QString file = dir.filePath("extra.xlsx");
    // Of the nine rows three go in: 770001, 770002 and 6901234567892. With the barcode already
    // there the table ends at 4 rows.
    writeSheet(file, {"GoodsCode", "BarCode", "UnitType"},
               {
                   {"A001", "770001", 1},
                   {"a002", "770002", 2},              // goods code without regard to case
                   {"ZZZ", "770003", 0},               // no such goods
                   {"A001", "690002", 0},              // main barcode of another goods
                   {"A002", "880003", 0},              // extra barcode of another goods
                   {"A002", "690001", 0},              // main barcode of a goods, typed otherwise
                   {"B003", "770001", 0},              // taken by an earlier row of the sheet
                   {"B003", 6901234567892.0, 1.0},     // a barcode the sheet holds as a number
                   {"B003", "", 0},                    // nothing to insert
               });
    auto w = openList();
    w->opgImport = [&](QWidget*) { return file; };
    // In the second pass the three new barcodes are taken by the first, so nothing is added and
    // the total stays 4.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        w->ToolButton2->trigger();
        // Rows that are passed over raise no message.
        EXPECT_TRUE(boxes->messages().isEmpty());
        EXPECT_EQ(count("select count(*) from JBGoodsBarCode"), 4);
        // The total of 4 above together with these 4 matches means that exactly these rows exist.
        // The barcode held as a number must be stored as its plain digits, without a decimal point
        // or exponent.
        EXPECT_EQ(count("select count(*) from JBGoodsBarCode where (GoodsNo, BarCode, UnitType) in "
                        "(('1111000001', '770001', 1), ('1111000002', '770002', 2), "
                        "('1111000003', '6901234567892', 1), ('1111000003', '880003', 0))"),
                  4);
    }
}

TEST_F(GoodsList, ImportCountsWhatItPassedOver)
{
    // The titles are written in other letter cases than the export uses and still have to be
    // found.
    report::MemoryRowSource rows({"goodscode", "BARCODE", "unittype"});
    rows.appendRow({"A001", "770001", 0});
    rows.appendRow({"A001", "770001", 0});
    rows.appendRow({"nope", "770009", 0});
    rows.appendRow({"A002", "x", "big"});
    // Called directly on rows in memory, without a window or a workbook, because the counts are in
    // the returned result.
    const TBarCodeImportResult r = ImportExtraBarCodes(CurrentSession(), rows);
    // Each of the four rows lands in exactly one count: the first 770001 is inserted, its repeat
    // is taken, and "nope" is an unknown goods.
    EXPECT_EQ(r.inserted, 1);
    EXPECT_EQ(r.barCodeTaken, 1);
    EXPECT_EQ(r.unknownGoods, 1);
    // The last row has a known goods and a barcode, but its unit "big" is not a number; such a row
    // is counted here.
    EXPECT_EQ(r.empty, 1);
}

struct BadSheetCase {
    const char* name;
    QStringList titles;
    // The one column name the message must end with.
    const char* missing;
};

class GoodsImportBadSheet : public GoodsList, public ::testing::WithParamInterface<BadSheetCase> {};

TEST_P(GoodsImportBadSheet, AMissingColumnStopsTheImportWithAMessage)
{
    const BadSheetCase& c = GetParam();
    const QString file = dir.filePath("bad.xlsx");
    QVariantList row;
    // Gives the row as many cells as there are titles, so that a missing column is the only thing
    // wrong with the sheet.
    for (int i = 0; i < c.titles.size(); ++i)
        row << (i == 0 ? QVariant("A001") : QVariant("770001"));
    writeSheet(file, c.titles, {row});
    auto w = openList();
    w->opgImport = [&](QWidget*) { return file; };
    w->ToolButton2->trigger();
    ASSERT_EQ(boxes->messagesOfKind(mbkError).size(), 1);
    EXPECT_TRUE(boxes->messagesOfKind(mbkError).first().startsWith("导入文件缺少列：")) << boxes->messages().join("|").toStdString();
    // This works because each case lacks a single column; with several missing, the message lists
    // them separated by commas.
    EXPECT_TRUE(boxes->messagesOfKind(mbkError).first().endsWith(QString::fromLatin1(c.missing)));
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode"), 0);
}

// "Code" and "Bar" are near misses: a title has to match as a whole, so part of the name does not
// count as the column.
INSTANTIATE_TEST_SUITE_P(Cases, GoodsImportBadSheet,
                         ::testing::Values(BadSheetCase{"no_unit", {"GoodsCode", "BarCode"}, "UnitType"},
                                           BadSheetCase{"no_goods_code", {"Code", "BarCode", "UnitType"}, "GoodsCode"},
                                           BadSheetCase{"no_barcode", {"GoodsCode", "Bar", "UnitType"}, "BarCode"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsList, ALegacyWorkbookWithOtherColumnsIsRefusedWithAMessage)
{
    // The .xls fixture is a goods sheet of other columns (编码, 名称, 单价, 库存).
    const QString fixture = QStringLiteral(BRIMTEK_SOURCE_DIR "/tests/fixtures/goods.xls");
    ASSERT_TRUE(QFile::exists(fixture)) << qPrintable(fixture);
    auto w = openList();
    w->opgImport = [&](QWidget*) { return fixture; };
    w->ToolButton2->trigger();
    ASSERT_EQ(boxes->messagesOfKind(mbkError).size(), 1);
    // All missing columns are named in one message, in the order goods code, barcode, unit.
    EXPECT_EQ(boxes->messagesOfKind(mbkError).first(), "导入文件缺少列：GoodsCode, BarCode, UnitType");
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode"), 0);
}

TEST_F(GoodsList, ImportWithoutAFileOrFromAnUnreadableFileInsertsNothing)
{
    auto w = openList();
    const QString text = dir.filePath("plain.xlsx");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and has the right extension, but its content is no workbook.
    f.write("not a workbook");
    f.close();
    // In turn: no file chosen, a path where no file exists, and a file that cannot be read.
    for (const QString& chosen : {QString(), dir.filePath("missing.xlsx"), text}) {
        w->opgImport = [&](QWidget*) { return chosen; };
        w->ToolButton2->trigger();
    }
    EXPECT_EQ(boxes->messagesOfKind(mbkError).size(), 1);   // only the unreadable file is worth a word
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode"), 0);
}

// ---------------------------------------------------------------- registration and size

TEST_F(GoodsList, TheMainMenuOpensTheListAndTheGoodsRoutineTheSinglePicker)
{
    TfrmMain main;
    main.show();
    QWidget* list = main.runCommand(QStringLiteral("NJBGoods"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmGoodsInfo"));
    // Running the command again returns the window that is already there instead of a second one.
    EXPECT_EQ(main.runCommand(QStringLiteral("NJBGoods")), list);
    // The class must also be absent from the list of window classes that could not be found.
    EXPECT_FALSE(MissingWindowClasses().contains(QStringLiteral("TfrmGoodsInfo")));

    QString dialogClass;
    // Notes which dialog opens and then rejects it, so that the modal call below can return.
    onNextDialog([&](QDialog* d) {
        dialogClass = QString::fromLatin1(d->metaObject()->className());
        d->reject();
    });
    DataSet ds;
    // "A0" fits both A001 and A002, so the choice cannot be settled without the dialog; rejecting
    // it makes the call return false.
    EXPECT_FALSE(FindOrPickGoods("GoodsCode", "A0", "", ds));
    EXPECT_EQ(dialogClass, "TfrmSelectGoodsOne");
}

TEST_F(GoodsList, AHundredThousandGoodsOpenOnTheirFirstPage)
{
    // The numbers run from 1200000001 upwards, above the three seeded goods, so 1111000001 stays
    // the first row.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo) "
                    "select (1200000000 + i)::text, 'P' || i, 'Goods ' || i, '11110003' from generate_series(1, 100000) i");
    auto w = openList();
    ASSERT_NE(w->pagedBaseData, nullptr);
    // The rows counted by the list stay below the total, while totalRowCount must already give
    // 100000 + 3. This is why the two are checked separately.
    EXPECT_LT(w->rowCount(), 100003);   // only the first pages are read
    EXPECT_LE(w->pagedBaseData->cachedPageCount(), 4);
    EXPECT_EQ(w->pagedBaseData->totalRowCount(), 100003);
    EXPECT_EQ(w->currentValue("GoodsNo").toString(), "1111000001");
}

} // namespace
