// Base-data import: the service's all-or-nothing rule, names turned into numbers,
// blanks and number cells, card defaults, hostile text and the add right; the wizard
// through its pages with a workbook, an Access file and another PostgreSQL database.
#include "AccessReader.h"
#include "BaseDataTest.h"
#include "CurrentSession.h"
#include "ImportBaseInfo.h"
#include "system/ImportService.h"
#include "InjectionStrings.h"
#include "OfficeSheets.h"
#include "Rights.h"
#include "StockLocks.h"
#include "TestHelpers.h"
#include "Workbook.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Test literals are UTF-8, hence fromUtf8. The title must be one the import offers, because the
// pointer is dereferenced right after the check, which reports an unknown title by name.
const ImportKind& kindOf(const char* title)
{
    const ImportKind* k = ImportKindByTitle(QString::fromUtf8(title));
    EXPECT_NE(k, nullptr) << title;
    return *k;
}

// Two ways into the import share this fixture. run() hands rows straight to the service, while
// writeSheet, click, pick, choose and pickFirstTable prepare a workbook and work the wizard's
// widgets. Either way the outcome is read back from the database with count, text and isNull, so a
// test judges what was stored and not only what was reported.
class Import : public testsupport::BaseDataTest {
protected:
    // A null or non-numeric result would turn into 0, so this is meant for "select count" queries,
    // which return a number even for an empty table.
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
    // A database null comes back as an empty string here, so a test that must tell null from empty
    // text asks isNull instead.
    QString text(const QString& sql) { return ScalarQuery(db(), sql).toString(); }
    bool isNull(const QString& sql) { return ScalarQuery(db(), sql).isNull(); }

    // CurrentSession() is asked at each call, so a test that changes the operator or the
    // organisation globals must do so before calling run().
    ImportResult run(const char* kind, const QStringList& columns, const QVector<QVariantList>& rows,
                     const QList<ImportPair>& map)
    {
        ImportRows r;
        r.columns = columns;
        r.rows = rows;
        // Rows count from 1 here, so a failedRows entry of 3 means the third row of the list.
        // Through the wizard the title row takes number 1 and the first data row is reported as
        // 第2行.
        r.firstRowNumber = 1;
        return ImportService::run(CurrentSession(), kindOf(kind), r, map);
    }
    // Source columns in these tests mostly bear the destination field's own name, so one list
    // serves as both sides of each pair. A column left out of the list stays unmapped.
    static QList<ImportPair> sameNames(const QStringList& fields)
    {
        QList<ImportPair> map;
        for (const QString& f : fields)
            map << ImportPair{f, f};
        return map;
    }
    // The titles become the sheet's first row, so the first entry of rows ends up as row 2 of the
    // workbook.
    static void writeSheet(const QString& file, const QStringList& titles, const QList<QVariantList>& rows)
    {
        report::MemoryRowSource source(titles);
        for (const QVariantList& r : rows)
            source.appendRow(r);
        // The export table is given the address of the local source, which therefore has to live
        // until the file is written.
        report::WriteXlsx(report::ExportTable::allFields(&source), file, QStringLiteral("Sheet1"));
    }
    // On the button's own mark: a radio button takes a click on its circle or text only.
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // Opens the drop-down and clicks the item, as a clerk picks one.
    static void pick(QComboBox* combo, int index)
    {
        // The list must be open before its geometry is asked for: visualRect gives a usable
        // rectangle only for an item that has been laid out in the popup.
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // Item views take mouse events on their viewport, and visualRect answers in viewport
        // coordinates, so the centre of the item's rectangle can be clicked as it is.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(index, 0)).center());
    }
    // Chooses a destination in the row's drop-down with the keyboard.
    static void choose(TfrmImportBaseInfo& w, int row, const QString& caption)
    {
        // Column 0 of the grid holds the source title as a plain item, and column 1 holds a combo
        // box of destination captions as a cell widget.
        auto* combo = qobject_cast<QComboBox*>(w.dbgFiedls->cellWidget(row, 1));
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on,
        // and its later checks may then fail as a consequence of this one.
        ASSERT_NE(combo, nullptr);
        const int target = combo->findText(caption);
        ASSERT_GE(target, 0) << s(caption);
        pick(combo, target);
        // Confirms that the click landed on the wanted item. Otherwise a missed click would show
        // up later as a puzzling import result.
        ASSERT_EQ(combo->currentIndex(), target);
    }
    // Without a name the first entry is taken. With one, the entry is looked up by its text, and
    // findText's -1 for a missing name stops the helper before anything is clicked.
    static void pickFirstTable(TfrmImportBaseInfo& w, const QString& name = {})
    {
        const int target = name.isEmpty() ? 0 : w.cmbSourceTable->findText(name);
        ASSERT_GE(target, 0) << s(name);
        pick(w.cmbSourceTable, target);
        ASSERT_EQ(w.cmbSourceTable->currentIndex(), target);
    }
    // Google Test builds a new fixture for each test, and QTemporaryDir deletes its folder when
    // destroyed, so workbooks written here do not carry over to another test.
    QTemporaryDir dir;
};

// The order matters: the cells of the rows below are matched to these titles by position.
const QStringList kGoodsColumns = {"GoodsCode", "GoodsName", "BrandName", "GoodsTypeName", "SRefPrice", "Memo"};

// Brand and category names are treated differently. A brand must already exist and is otherwise
// left null, while an unknown category is created. The three rows cover a known brand, an unknown
// brand, and blanks for both.
TEST_F(Import, GoodsTurnNamesIntoNumbersAndBlanksIntoZeroOrNull)
{
    // Only this brand exists beforehand, so G1 finds number B1 and G2's 无此品牌 finds nothing.
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('B1', 'B1', '老牌')");
    // The name column first: its number is still written.
    QList<ImportPair> map = {{"GoodsTypeName", "GoodsTypeName"}, {"GoodsCode", "GoodsCode"}, {"GoodsName", "GoodsName"},
                             {"BrandName", "BrandName"}, {"SRefPrice", "SRefPrice"}, {"Memo", "Memo"}};
    const ImportResult r = run("商品资料", kGoodsColumns,
                               {{"G1", "可乐", "老牌", "饮料", 12.5, "冰"},
                                {"G2", "雪碧", "无此品牌", "饮料", QVariant(), QVariant()},
                                {"G3", "矿泉水", QVariant(), QVariant(), 0.1, ""}},
                               map);
    ASSERT_TRUE(r.committed) << s(r.log.join('\n'));
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(count("select count(*) from JBGoods"), 3);
    EXPECT_EQ(text("select BrandNo from JBGoods where GoodsCode = 'G1'"), "B1");
    // An unknown brand does not fail the row. The goods are imported and the brand number stays
    // null.
    EXPECT_TRUE(isNull("select BrandNo from JBGoods where GoodsCode = 'G2'"));
    // Made once at the top level, found by the second row.
    EXPECT_EQ(count("select count(*) from JBGoodsType where GoodsTypeName = '饮料' and ParentNo = 0"), 1);
    // count(distinct) passes over nulls, so it would also give 1 if just one of the two rows had a
    // category. The join on G2 that follows closes that gap.
    EXPECT_EQ(count("select count(distinct GoodsTypeNo) from JBGoods where GoodsCode in ('G1', 'G2')"), 1);
    EXPECT_EQ(text("select t.GoodsTypeName from JBGoods g join JBGoodsType t using (GoodsTypeNo) where GoodsCode = 'G2'"),
              "饮料");
    // A blank category name neither creates a category with an empty name nor borrows the one of
    // the row above.
    EXPECT_TRUE(isNull("select GoodsTypeNo from JBGoods where GoodsCode = 'G3'"));
    // The cast to text shows the column's four decimals, so the comparison is exact: 12.5 is
    // stored as 12.5000, a blank price becomes 0.0000, and 0.1 arrives as 0.1000 without any
    // binary remainder.
    EXPECT_EQ(text("select SRefPrice::text from JBGoods where GoodsCode = 'G1'"), "12.5000");
    EXPECT_EQ(text("select SRefPrice::text from JBGoods where GoodsCode = 'G2'"), "0.0000");
    EXPECT_EQ(text("select SRefPrice::text from JBGoods where GoodsCode = 'G3'"), "0.1000");
    EXPECT_TRUE(isNull("select Memo from JBGoods where GoodsCode = 'G2'"));
    // G2 gave an invalid QVariant and G3 an empty string. Both kinds of blank end as null in a
    // text column.
    EXPECT_TRUE(isNull("select Memo from JBGoods where GoodsCode = 'G3'"));
    // Keys in series after the organisation code, change numbers one above the other.
    EXPECT_EQ(text("select string_agg(GoodsNo, ',' order by GoodsNo) from JBGoods"), "1111000001,1111000002,1111000003");
    // Nulls are not counted by count(distinct), so 3 for three rows shows both that each row has a
    // number and that no two share one.
    EXPECT_EQ(count("select count(distinct DownLogNo) from JBGoods"), 3);
    EXPECT_EQ(r.log.last(), QString("--------------导入数据完毕！------------"));
}

// Row 3 carries code "a1", which differs from "A1" of row 1 only in case and is refused as a
// duplicate. One such row is enough to undo the whole import, and the same list goes in complete
// once that code is changed.
TEST_F(Import, ABadRowKeepsNothingAndIsNamedThenTheMendedFileImportsWhole)
{
    QVector<QVariantList> rows = {{"A1", "甲", "新类"}, {"A2", "乙", "新类"}, {"a1", "丙", "新类"},
                                  {"A4", "丁", "另类"}, {"A5", "戊", "另类"}};
    const QStringList columns = {"GoodsCode", "GoodsName", "GoodsTypeName"};
    ImportResult r = run("商品资料", columns, rows, sameNames(columns));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.failedRows, QList<int>{3});
    // Every row is in the log, the bad one with its number and reason; the good ones were
    // rolled back with it, and the log does not call them imported.
    EXPECT_EQ(r.log.filter("导入 成功").size(), 0) << s(r.log.join('\n'));
    // Five rows less the bad one leave four. These include the two rows after the failure, so
    // checking goes on to the end of the list instead of stopping at the first bad row.
    EXPECT_EQ(r.log.filter("数据无误，因其他行失败未导入").size(), 4) << s(r.log.join('\n'));
    EXPECT_TRUE(r.log.contains("【甲】第1行 数据无误，因其他行失败未导入")) << s(r.log.join('\n'));
    const QStringList bad = r.log.filter("导入 失败");
    ASSERT_EQ(bad.size(), 1);
    EXPECT_TRUE(bad.first().startsWith("【丙】第3行")) << s(bad.first());
    EXPECT_TRUE(bad.first().contains("失败原因")) << s(bad.first());
    // One row failed and four were fine out of five, so a 3 in the closing line comes from the
    // row's number and not from any of those counts.
    EXPECT_TRUE(r.log.last().contains("3")) << s(r.log.last());
    EXPECT_EQ(count("select count(*) from JBGoods"), 0);
    // Categories created on behalf of the rows belong to the same transaction, so 新类 and 另类 vanish
    // together with the goods.
    EXPECT_EQ(count("select count(*) from JBGoodsType"), 0);

    // Index 2 is the third row. Nothing but its code changes, so the second run also shows that
    // the failed one left no code or category behind to clash with.
    rows[2][0] = "A3";
    r = run("商品资料", columns, rows, sameNames(columns));
    ASSERT_TRUE(r.committed) << s(r.log.join('\n'));
    EXPECT_EQ(count("select count(*) from JBGoods"), 5);
    // The five rows name two categories between them, 新类 three times and 另类 twice, and each is
    // created once.
    EXPECT_EQ(count("select count(*) from JBGoodsType"), 2);
}

// Bad rows of a workbook, imported through the wizard: each is named with its reason in
// the program's words, its cell by the workbook's own title, and the rows that were
// fine are not called imported, since nothing was kept.
TEST_F(Import, BadRowsAreNamedInTheProgramsWordsAndNothingIsCalledImported)
{
    const QString file = dir.filePath("bad.xlsx");
    // Each bad row breaks a different rule: a code of 51 characters where 50 fit, letters in a
    // price, a code repeated in another case, and a price of 1e15, above the largest value the
    // column takes. Only the first row is in order.
    writeSheet(file, {"商品编号", "商品名称", "参考销价"},
               {{"Y1", "毛巾", 8.8},
                {QString(51, QLatin1Char('K')), "长码", 1},
                {"Y3", "牙刷", "abc"},
                {"y1", "重复", 2},
                {"Y5", "香皂", 1e15}});
    TfrmImportBaseInfo w;
    w.show();
    click(w.nextButton(TfrmImportBaseInfo::pgSource));
    QTest::keyClicks(w.edtExcelPath, file);
    click(w.nextButton(TfrmImportBaseInfo::pgExcel));
    // The steps after this need the mapping page. If the wizard stayed behind, the messages it
    // showed are printed as the explanation.
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgFields)) << s(boxes->messages().join('\n'));
    // No destination is chosen by hand: the titles are the captions of goods fields, so the grid
    // maps itself and the import can start at once.
    pickFirstTable(w);
    click(w.btnImport);
    const QString log = w.memLog->toPlainText();
    EXPECT_EQ(count("select count(*) from JBGoods"), 0);
    struct Expected {
        const char* line;
    };
    // Row numbers are those of the sheet, so 毛巾, the first data row, is 第2行 and the last one is
    // 第6行. The duplicate is quoted as its own row spells it, y1, not as the earlier Y1. Four
    // failures among five rows give the 4 of the closing line.
    const Expected expected[] = {
        {"【毛巾】第2行 数据无误，因其他行失败未导入"},
        {"【长码】第3行 导入 失败！"},
        {"失败原因：【商品编号】内容太长，最多50个字符"},
        {"【牙刷】第4行 导入 失败！"},
        {"失败原因：【参考销价】不是有效的数字"},
        {"【重复】第5行 导入 失败！"},
        {"失败原因：【商品编号】y1已存在"},
        {"【香皂】第6行 导入 失败！"},
        {"失败原因：【参考销价】超出范围，最大为99999999999999.9999"},
        {"有4行导入失败，全部数据未导入"},
    };
    for (const Expected& e : expected)
        EXPECT_TRUE(log.contains(QString::fromUtf8(e.line))) << e.line << "\n" << s(log);
    // Neither a single row nor the import as a whole may be reported with the word for success,
    // since the table is empty afterwards.
    EXPECT_FALSE(log.contains("成功")) << s(log);
    // These are fragments of PostgreSQL's own English error messages. Finding one in the log would
    // mean that a server error had reached the clerk untranslated. Case is ignored so that a
    // differently written message is caught too.
    for (const char* server : {"ERROR", "violates", "invalid input", "duplicate key", "value too long", "overflow"})
        EXPECT_FALSE(log.contains(QLatin1String(server), Qt::CaseInsensitive)) << server << "\n" << s(log);
}

// Each case maps a single field and leaves out another that the table requires. The import then
// stops before any row is tried and reports the missing field by caption in setupError, rather
// than by throwing or by listing failed rows.
TEST_F(Import, RequiredFieldsMustBeMapped)
{
    struct Case {
        const char* kind;
        QStringList mapped;
        const char* missing;
    } cases[] = {{"商品资料", {"GoodsName"}, "商品编号"},
                 {"商品资料", {"GoodsCode"}, "商品名称"},
                 {"客户类别资料", {"TypeName"}, "类别编号"},
                 {"会员资料", {"CardsCode"}, "姓名"}};
    for (const Case& c : cases) {
        const ImportResult r = run(c.kind, c.mapped, {{"X1"}}, sameNames(c.mapped));
        EXPECT_FALSE(r.committed) << c.kind;
        EXPECT_EQ(r.setupError, QString("导入初始化失败！出错原因：在目的字段中没有字段【%1】。").arg(c.missing));
    }
    // Counts cannot be negative, so a sum of zero proves that each of the three tables is empty.
    EXPECT_EQ(count("select count(*) from JBGoods") + count("select count(*) from JBClientType")
                  + count("select count(*) from QTCards"),
              0);
}

// Three tables need values that the rows do not bring or must not decide: a category's place in
// its tree, an employee's department number, and a card's type, sales type and discount.
TEST_F(Import, CategoriesEmployeesAndCardsGetWhatTheListsNeed)
{
    // The row tries to set ParentNo to "9" and AutoCode to "x". Neither is taken over, although
    // both are mapped.
    ImportResult r = run("客户类别资料", {"TypeCode", "TypeName", "ParentNo", "AutoCode"},
                         {{"K1", "批发客户", "9", "x"}}, sameNames({"TypeCode", "TypeName", "ParentNo", "AutoCode"}));
    ASSERT_TRUE(r.committed) << s(r.log.join('\n'));
    // The category becomes a top-level one with parent 0, and its AutoCode equals its own number,
    // which is organisation code 1111 followed by serial 0001. Joining with || yields null if any
    // part is null, so a match also proves that all three are filled.
    EXPECT_EQ(text("select TypeNo || '|' || ParentNo || '|' || AutoCode from JBClientType"), "11110001|0|11110001");

    r = run("员工资料", {"EmployeeCode", "EmployeeName", "DepartmentName"},
            {{"E1", "张三", "仓储部"}, {"E2", "李四", "仓储部"}},
            sameNames({"EmployeeCode", "EmployeeName", "DepartmentName"}));
    ASSERT_TRUE(r.committed) << s(r.log.join('\n'));
    // Both employees name a department that does not exist yet. The first creates it and the
    // second must find it, and the join below then counts two employees with a valid number.
    EXPECT_EQ(count("select count(*) from JBDepartMent where DepartmentName = '仓储部'"), 1);
    EXPECT_EQ(count("select count(*) from JBEmployee e join JBDepartMent d using (DepartmentNo)"), 2);

    // C1 leaves discount and card type blank and gets the defaults, 100 and 普通会员卡. C2 brings its
    // own values and keeps them. The sales type is not mapped at all, so it is filled in for both.
    r = run("会员资料", {"CardsCode", "HolderNAme", "Discount", "CardType"},
            {{"C1", "王五", QVariant(), QVariant()}, {"C2", "赵六", 90, "金卡"}},
            sameNames({"CardsCode", "HolderNAme", "Discount", "CardType"}));
    ASSERT_TRUE(r.committed) << s(r.log.join('\n'));
    EXPECT_EQ(text("select CardType || '|' || SalesType || '|' || Discount::int from QTCards where CardsCode = 'C1'"),
              "普通会员卡|固定折扣|100");
    EXPECT_EQ(text("select CardType || '|' || SalesType || '|' || Discount::int from QTCards where CardsCode = 'C2'"),
              "金卡|固定折扣|90");
}

// Each string is used as the supplier's name and also as the name of its category, so it passes
// through the writing of the row as well as the lookup and creation of a category.
TEST_F(Import, HostileTextLandsAsText)
{
    QVector<QVariantList> rows;
    // Codes H1, H2 and so on are distinct, so no row can fail for a reason other than its text.
    int n = 0;
    for (const QString& bad : testsupport::InjectionStrings())
        rows << QVariantList{QString("H%1").arg(++n), bad, bad};
    const QStringList columns = {"SupplierCode", "SupplierName", "SupplierTypeName"};
    const ImportResult r = run("供应商资料", columns, rows, sameNames(columns));
    ASSERT_TRUE(r.committed) << s(r.log.join('\n'));
    for (const QString& bad : testsupport::InjectionStrings()) {
        // Dollar quoting lets the check hold strings with quotes and backslashes as they are,
        // provided none contains $q$ itself. QString::arg fills both places marked %1 in one call.
        // The join finds the row only if name and category were both stored unchanged.
        EXPECT_EQ(count(QString("select count(*) from JBSupplier a join JBSupplierType t using (SupplierTypeNo) "
                                "where a.SupplierName = $q$%1$q$ and t.SupplierTypeName = $q$%1$q$")
                            .arg(bad)),
                  1)
            << s(bad);
    }
    // The hostile strings went through as data, so the user 001 and the rows of XTSqlData are
    // still in place.
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '001'"), 1);
    EXPECT_GT(count("select count(*) from XTSqlData"), 0);
}

// Every row goes to the server at once in COPY's text form: what that form gives a
// meaning of its own (its NULL mark, tabs, line ends, backslashes) lands as typed. Each
// text is imported alone into a column that takes NULL, so that a text read wrongly
// lands wrongly instead of failing into the row-by-row import.
TEST_F(Import, TextsThatMeanSomethingToCopyLandAsTyped)
{
    // In COPY's text form \N stands for null and \. ends the data, while a tab separates columns
    // and a line end separates rows. A closing backslash would swallow the separator after it. The
    // last text is a backslash and a letter t, which must not turn into the real tab of the second
    // one.
    const QStringList texts = {"\\N", "tab\there", "two\nlines", "cr\rhere", "back\\slash", "\\.", "end\\", "\\t"};
    const QStringList columns = {"GoodsCode", "GoodsName", "Memo"};
    int n = 0;
    for (const QString& typed : texts) {
        // A fresh code for each text, T1 to T8, keeps the single-row imports from clashing, since
        // the goods of earlier passes stay in the table.
        const QString code = QString("T%1").arg(++n);
        const ImportResult r = run("商品资料", columns, {{code, "name", typed}}, sameNames(columns));
        ASSERT_TRUE(r.committed) << s(r.log.join('\n'));
        EXPECT_EQ(text(QString("select Memo from JBGoods where GoodsCode = '%1'").arg(code)), typed) << s(typed);
        EXPECT_FALSE(isNull(QString("select Memo from JBGoods where GoodsCode = '%1'").arg(code))) << s(typed);
    }
}

// A cell holding a NUL fails its row, naming the sheet's column in the program's
// words; the row writes nothing, not even the category it names.
TEST_F(Import, ACellHoldingANulFailsItsRowNamingTheColumn)
{
    const QStringList columns = {"SupplierCode", "SupplierName", "SupplierTypeName"};
    // The categories are compared with the number found at the start, so the check does not depend
    // on the table being empty.
    const int typesBefore = count("select count(*) from JBSupplierType");
    for (const QString& nul : testsupport::NulStrings()) {
        // A NUL would be invisible or cut the text short in the test's output, so the trace shows
        // the string's bytes in hex.
        SCOPED_TRACE(nul.toUtf8().toHex().toStdString());
        ExecPlain(db(), "delete from JBSupplier");
        // N1 has the NUL in its name beside a harmless category, and N2 has it in the category
        // itself. N3 is a good row with a blank category, which must not be listed among the
        // failed ones.
        const QVector<QVariantList> rows{{"N1", nul, "plain type"}, {"N2", "plain name", nul}, {"N3", "good", ""}};
        const ImportResult r = run("供应商资料", columns, rows, sameNames(columns));
        EXPECT_EQ(r.failedRows, (QList<int>{1, 2})) << s(r.log.join('\n'));
        const QString log = r.log.join('\n');
        // The message names the column by its source title. Here the titles are the field names,
        // so the field name appears and not the Chinese caption.
        EXPECT_TRUE(log.contains("【SupplierName】不能含有空字符")) << s(log);
        EXPECT_TRUE(log.contains("【SupplierTypeName】不能含有空字符")) << s(log);
        EXPECT_EQ(count("select count(*) from JBSupplier where SupplierCode in ('N1', 'N2')"), 0);
        // The category of N1 was harmless in itself, but its row failed, so it must not have been
        // created.
        EXPECT_EQ(count("select count(*) from JBSupplierType where SupplierTypeName = 'plain type'"), 0);
    }
    EXPECT_EQ(count("select count(*) from JBSupplierType"), typesBefore);
}

// A missing right on the table itself is not a failed row: run() throws a DbError and returns no
// result. The second half imports the same code after the right is granted.
TEST_F(Import, WithoutTheAddRightNothingIsWritten)
{
    testsupport::LogInOperator(db(), "778", "clerk", false);
    // The session that run() passes on is taken at the call, so the clerk has to be made the
    // current operator first.
    GOperatorNo = "778";
    GOperatorCode = "clerk";
    EXPECT_THROW(run("商品资料", {"GoodsCode", "GoodsName"}, {{"N1", "无权"}}, sameNames({"GoodsCode", "GoodsName"})),
                 DbError);
    EXPECT_EQ(count("select count(*) from JBGoods"), 0);
    // Granted the add right of the goods list, the clerk may.
    ExecPlain(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                    "select '778', m.ModuleId, r.RightTypeNo from XTModule m, XTSysRight r "
                    "where lower(m.ModuleNo) = 'frmgoodsinfo' and r.AsRightName = 'bAdd'");
    // The grant takes effect at the next run, without the operator logging in again.
    EXPECT_TRUE(run("商品资料", {"GoodsCode", "GoodsName"}, {{"N1", "有权"}}, sameNames({"GoodsCode", "GoodsName"}))
                    .committed);
}

// Each table the import offers belongs to a list (a category table to its tree): an
// operator holding every right of every other list is refused, in the words of every
// refusal, and nothing is written; granted the add right of the table's own list, the
// same rows go in.
TEST_F(Import, EachTableAsksTheRightOfItsOwnList)
{
    struct Case {
        const char* title;
        const char* table;
        const char* module;   // the list the table belongs to
    };
    const Case cases[] = {
        {"商品资料", "JBGoods", "frmGoodsInfo"},
        {"客户资料", "JBClient", "frmClientInfo"},
        {"供应商资料", "JBSupplier", "frmSupplierInfo"},
        {"员工资料", "JBEmployee", "frmEmployeeInfo"},
        {"商品类别资料", "JBGoodsType", "frmGoodsType"},
        {"客户类别资料", "JBClientType", "frmClientTpye"},
        {"供应商类别资料", "JBSupplierType", "frmSupplierType"},
        {"会员资料", "QTCards", "frmCardsInfo"},
    };
    // Holds the list of cases to the tables the import offers. A table added to the import fails
    // here until its list is named above.
    ASSERT_EQ(ImportKinds().size(), qsizetype(std::size(cases)));
    // Module names are kept in lower case because the grant compares them with lower(ModuleNo).
    QStringList modules;
    for (const Case& c : cases)
        modules << QString::fromLatin1(c.module).toLower();
    testsupport::LogInOperator(db(), "778", "clerk", false);
    GOperatorNo = "778";
    GOperatorCode = "clerk";
    // An empty right name makes the condition true for every right, so grant(list, "") gives all
    // rights of those modules and grant(list, "bAdd") gives one. Repeating a grant is harmless
    // because of "on conflict do nothing". The module names travel as a single text array
    // parameter.
    const auto grant = [&](const QStringList& granted, const char* rightName) {
        ExecQuery(db(),
                  "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                  "select '778', m.ModuleId, r.RightTypeNo from XTModule m, XTSysRight r "
                  "where lower(m.ModuleNo) = any(cast(? as text[])) and (cast(? as text) = '' or r.AsRightName = ?) "
                  "on conflict do nothing",
                  {TextArrayLiteral(granted), QString::fromLatin1(rightName), QString::fromLatin1(rightName)});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const ImportKind& kind = kindOf(c.title);
        // The code and name fields are read from the kind itself, so the same two-cell row
        // satisfies the required fields of each table.
        const QStringList fields{QString::fromLatin1(kind.codeField), QString::fromLatin1(kind.nameField)};
        const QVector<QVariantList> rows{{QStringLiteral("R%1").arg(c.title), QStringLiteral("导入%1").arg(c.title)}};
        const QString counted = QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(c.table));
        // Rights are wiped for each case. Those given as "others" in an earlier case include the
        // list under test now, and the refusal would then not happen.
        ExecPlain(db(), "delete from XTOPRight where UserNo = '778'");
        QStringList others = modules;
        others.removeAll(QString::fromLatin1(c.module).toLower());
        grant(others, "");
        const int before = count(counted);
        // A try block is used instead of EXPECT_THROW because the exception itself is examined: it
        // must be the kind that means a missing right and must carry the common refusal text.
        // Reaching ADD_FAILURE means that no refusal came.
        try {
            run(c.title, fields, rows, sameNames(fields));
            ADD_FAILURE() << "imported without the right of its list";
        } catch (const DbError& e) {
            EXPECT_TRUE(IsNoRightError(e));
            EXPECT_EQ(e.message(), NoRightText());
        }
        EXPECT_EQ(count(counted), before);
        // The rights of the other lists are still held, so the only difference from the refused
        // attempt is this one add right.
        grant({QString::fromLatin1(c.module).toLower()}, "bAdd");
        const ImportResult r = run(c.title, fields, rows, sameNames(fields));
        EXPECT_TRUE(r.committed) << s(r.log.join('\n'));
        EXPECT_EQ(count(counted), before + 1);
    }
}

// A name the rows give that no category bears makes a category of its tree: the
// clerk holding every right of the table's list but none of that tree is refused each
// such row, by the refusal's words, and nothing is kept; a name that is there takes
// its number without the tree's right; granted the tree's add right, the new name
// goes in. Each list whose import makes categories, with its tree.
TEST_F(Import, ACategoryTheRowsMakeAsksTheRightOfItsTree)
{
    struct Case {
        const char* title;
        const char* module;     // the table's list
        const char* tree;       // the tree of the category it makes
        const char* nameField;  // the category's name in the rows
        const char* categories; // the tree's table
        const char* existing;   // a category there before, by its columns
    };
    // The category placed beforehand sits at the top level, with parent 0 and an AutoCode equal to
    // its number, as the import itself creates them.
    const Case cases[] = {
        {"商品资料", "frmGoodsInfo", "frmGoodsType", "GoodsTypeName", "JBGoodsType",
         "(GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values ('11119001', 'e1', '已有', 0, '11119001')"},
        {"供应商资料", "frmSupplierInfo", "frmSupplierType", "SupplierTypeName", "JBSupplierType",
         "(SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) values ('11119001', 'e1', '已有', 0, "
         "'11119001')"},
        {"客户资料", "frmClientInfo", "frmClientTpye", "TypeName", "JBClientType",
         "(TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values ('11119001', 'e1', '已有', 0, '11119001')"},
        {"员工资料", "frmEmployeeInfo", "frmDepartMent", "DepartmentName", "JBDepartMent",
         "(DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values ('11119001', 'e1', '已有', 0, "
         "'11119001')"},
    };
    testsupport::LogInOperator(db(), "778", "clerk", false);
    GOperatorNo = "778";
    GOperatorCode = "clerk";
    const auto grant = [&](const char* module, const char* rightName) {
        ExecQuery(db(),
                  "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                  "select '778', m.ModuleId, r.RightTypeNo from XTModule m, XTSysRight r "
                  "where lower(m.ModuleNo) = lower(?) and (cast(? as text) = '' or r.AsRightName = ?) "
                  "on conflict do nothing",
                  {QString::fromLatin1(module), QString::fromLatin1(rightName), QString::fromLatin1(rightName)});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ExecPlain(db(), "delete from XTOPRight where UserNo = '778'");
        ExecPlain(db(), QStringLiteral("insert into %1 %2").arg(QString::fromLatin1(c.categories), QString::fromUtf8(c.existing)));
        // An empty right name grants all rights of the table's list. None is given for the tree,
        // so only the creation of a category can be refused.
        grant(c.module, "");
        const ImportKind& kind = kindOf(c.title);
        const QStringList fields{QString::fromLatin1(kind.codeField), QString::fromLatin1(kind.nameField),
                                 QString::fromLatin1(c.nameField)};
        const QString table = QString::fromLatin1(kind.table);
        const QString rowsIn = QStringLiteral("select count(*) from ") + table;
        const QString categoriesIn = QStringLiteral("select count(*) from ") + QString::fromLatin1(c.categories);
        const int rowsBefore = count(rowsIn);
        const int categoriesBefore = count(categoriesIn);

        // Row 1 names the existing category and would be fine alone, while row 2 needs a new one.
        // The refusal is recorded against row 2 and the call returns normally, unlike a missing
        // right on the table itself, which throws.
        ImportResult r = run(c.title, fields, {{"A1", "甲", "已有"}, {"A2", "乙", "新类"}}, sameNames(fields));
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(r.failedRows, QList<int>{2});
        EXPECT_TRUE(r.log.join('\n').contains(NoRightText())) << s(r.log.join('\n'));
        EXPECT_EQ(count(rowsIn), rowsBefore);
        EXPECT_EQ(count(categoriesIn), categoriesBefore);

        // With no new name among the rows the tree's right is not asked for, and the category is
        // simply looked up.
        r = run(c.title, fields, {{"A1", "甲", "已有"}}, sameNames(fields));
        EXPECT_TRUE(r.committed) << s(r.log.join('\n'));
        grant(c.tree, "bAdd");
        r = run(c.title, fields, {{"A2", "乙", "新类"}}, sameNames(fields));
        EXPECT_TRUE(r.committed) << s(r.log.join('\n'));
        // A1 came from the second run and A2 from the third. The refused first run added nothing,
        // otherwise A1 would have clashed with its own code.
        EXPECT_EQ(count(rowsIn), rowsBefore + 2);
        // Only 新类 was created. The existing category was reused and not added a second time.
        EXPECT_EQ(count(categoriesIn), categoriesBefore + 1);
    }
}

// The clerk of the case above, with every right of the goods list and none of the
// goods category tree, imports a workbook of categories through the wizard: the
// refusal alone, as any window says it, and no category; granted the tree, imported.
TEST_F(Import, TheWizardRefusesACategoryWorkbookWithoutTheTreesRight)
{
    testsupport::LogInOperator(db(), "778", "clerk", false);
    GOperatorNo = "778";
    GOperatorCode = "clerk";
    const auto grant = [&](const char* module) {
        ExecQuery(db(),
                  "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                  "select '778', m.ModuleId, r.RightTypeNo from XTModule m, XTSysRight r "
                  "where lower(m.ModuleNo) = lower(?) on conflict do nothing",
                  {QString::fromLatin1(module)});
    };
    grant("frmGoodsInfo");
    // The clerk also holds the rights of the import window's own module, so the refusal can only
    // concern the category tree.
    grant("frmImportBaseInfo");
    const QString file = dir.filePath("types.xlsx");
    writeSheet(file, {"商品类别编号", "商品类别名称"}, {{"T1", "日用品"}});
    TfrmImportBaseInfo w;
    w.show();
    click(w.nextButton(TfrmImportBaseInfo::pgSource));
    QTest::keyClicks(w.edtExcelPath, file);
    click(w.nextButton(TfrmImportBaseInfo::pgExcel));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgFields)) << s(boxes->messages().join('\n'));
    // The destination is changed from goods to categories before the source table is picked, and
    // the titles are then matched with the fields of the category table.
    const int types = w.cmbDestKind->findText("商品类别资料");
    ASSERT_GE(types, 0);
    pick(w.cmbDestKind, types);
    pickFirstTable(w);
    ASSERT_EQ(w.dbgFiedls->rowCount(), 2);
    EXPECT_EQ(w.mappedField(0), QString("GoodsTypeCode"));
    EXPECT_EQ(w.mappedField(1), QString("GoodsTypeName"));
    // Earlier messages are dropped so that the comparison below sees only what this click brings
    // up. It is an exact list, so a second box would fail it as well.
    boxes->clear();
    click(w.btnImport);
    EXPECT_EQ(boxes->messages(), QStringList{NoRightText()});
    EXPECT_EQ(count("select count(*) from JBGoodsType"), 0);
    grant("frmGoodsType");
    boxes->clear();
    // The same window is used again after the grant. Its mapping is still there and the right is
    // checked anew at each click.
    click(w.btnImport);
    EXPECT_TRUE(w.memLog->toPlainText().contains("导入数据完毕")) << s(w.memLog->toPlainText());
    EXPECT_EQ(count("select count(*) from JBGoodsType where GoodsTypeName = '日用品'"), 1);
}

// Each drawn key is the one before it plus one. Past the last serial of its width it
// would carry into the organisation code (another organisation's key), and a key
// longer than its column would not be stored as drawn: either refuses its row by the
// key's caption and the limit, and nothing is kept.
TEST_F(Import, AKeyPastItsWidthIsRefusedByCaptionAndLimit)
{
    struct Case {
        const char* name;
        const char* org;
        const char* lastKey;    // nullptr: no goods yet
        const char* reason;     // nullptr: both rows are imported
    };
    // A key is the organisation code plus a six-digit serial. After 1111999998 the first row gets
    // 1111999999, and the second would need 1112000000, which starts with another code. A 15-digit
    // code plus 6 digits makes 21 characters, one more than the column's 20, and a 14-digit code
    // fills it exactly.
    const Case cases[] = {
        {"serials of the width used up", "1111", "1111999998", "失败原因：【商品内码】编号已用完，最多6位"},
        {"longer than the key column", "111122223333444", nullptr, "失败原因：【商品内码】内容太长，最多20个字符"},
        {"exactly as long as the key column", "11112222333344", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goods of the case before are removed, so that the seeded key, or none at all, decides
        // where the series continues.
        ExecPlain(db(), "delete from JBGoods");
        GOrgDptNo = QString::fromLatin1(c.org);
        if (c.lastKey)
            ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values (?, 'old', 'old goods')",
                      {QString::fromLatin1(c.lastKey)});
        const ImportResult r = run("商品资料", {"GoodsCode", "GoodsName"}, {{"N1", "一号"}, {"N2", "二号"}},
                                   sameNames({"GoodsCode", "GoodsName"}));
        if (!c.reason) {
            EXPECT_TRUE(r.committed) << s(r.log.join('\n'));
            // Both rows must carry a key of full length, so a key cut to fit the column could not
            // pass for a drawn one.
            EXPECT_EQ(count("select count(*) from JBGoods where GoodsCode in ('N1', 'N2') and length(GoodsNo) = 20"), 2);
            continue;
        }
        EXPECT_FALSE(r.committed);
        EXPECT_TRUE(r.log.join('\n').contains(QString::fromUtf8(c.reason))) << s(r.log.join('\n'));
        // In the first case N1 still had a serial left, but it is dropped along with N2. Counting
        // by code leaves the seeded 'old' row out.
        EXPECT_EQ(count("select count(*) from JBGoods where GoodsCode in ('N1', 'N2')"), 0);
    }
}

// The text must be the shortest plain decimal form: 1e6 becomes 1000000 and 0.000001 keeps its
// zeros, both without an exponent, and 0.1 shows none of the digits of its binary approximation.
TEST_F(Import, NumberCellsReachTheDatabaseAsDecimalText)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {{12.5, "12.5"}, {0.1, "0.1"}, {1e6, "1000000"}, {-3.25, "-3.25"}, {1234567.891, "1234567.891"},
                 {0.000001, "0.000001"}};
    for (const Case& c : cases)
        EXPECT_EQ(ImportService::NumberText(c.value), QString(c.text)) << c.value;
}

// ---- the wizard

TEST_F(Import, AWorkbookTitledWithTheCaptionsMapsItselfAndImports)
{
    const QString file = dir.filePath("goods.xlsx");
    writeSheet(file, {"商品编号", "商品名称", "商品类别", "参考销价", "仓位"},
               {{"X1", "毛巾", "日用品", 8.8, "A"}, {"X2", "牙刷", "日用品", QVariant(), "B"}});
    TfrmImportBaseInfo w;
    w.show();
    EXPECT_TRUE(w.rbExcel->isChecked());
    click(w.nextButton(TfrmImportBaseInfo::pgSource));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgExcel));
    QTest::keyClicks(w.edtExcelPath, file);
    click(w.nextButton(TfrmImportBaseInfo::pgExcel));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgFields)) << s(boxes->messages().join('\n'));
    EXPECT_EQ(w.cmbDestKind->currentText(), QString("商品资料"));
    EXPECT_EQ(w.cmbSourceTable->count(), 1);
    pickFirstTable(w);
    ASSERT_EQ(w.dbgFiedls->rowCount(), 5);
    // The fifth title, 仓位, matches no caption and stays without a destination. An unmapped column
    // does not hold up the import and its cells are left out.
    const QStringList expected = {"GoodsCode", "GoodsName", "GoodsTypeName", "SRefPrice", ""};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(w.mappedField(r), expected.at(r)) << r;
    click(w.btnImport);
    EXPECT_TRUE(w.memLog->toPlainText().contains("导入数据完毕")) << s(w.memLog->toPlainText());
    // The join counts both goods only if each was given the number of the category created from
    // the name 日用品.
    EXPECT_EQ(count("select count(*) from JBGoods g join JBGoodsType t using (GoodsTypeNo) where t.GoodsTypeName = '日用品'"),
              2);
    EXPECT_EQ(text("select SRefPrice::text from JBGoods where GoodsCode = 'X1'"), "8.8000");
}

// A sheet without data rows still has titles to map, so it is accepted as far as the mapping page.
// The refusal comes when the import is started.
TEST_F(Import, AWorkbookOfTitlesAloneSaysNoRowWasFound)
{
    const QString file = dir.filePath("titles.xlsx");
    writeSheet(file, {"商品编号", "商品名称"}, {});
    TfrmImportBaseInfo w;
    w.show();
    click(w.nextButton(TfrmImportBaseInfo::pgSource));
    QTest::keyClicks(w.edtExcelPath, file);
    click(w.nextButton(TfrmImportBaseInfo::pgExcel));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgFields)) << s(boxes->messages().join('\n'));
    pickFirstTable(w);
    ASSERT_EQ(w.dbgFiedls->rowCount(), 2);
    boxes->clear();
    click(w.btnImport);
    // The exact list shows that the clerk gets this one message and no further box about a
    // finished or failed import.
    EXPECT_EQ(boxes->messages(), QStringList{"没有找到要导入的数据行！"});
    EXPECT_FALSE(w.memLog->toPlainText().contains("导入数据完毕")) << s(w.memLog->toPlainText());
    EXPECT_EQ(count("select count(*) from JBGoods"), 0);
}

// The whole manual route: titles that match no caption, a first attempt with the code unmapped,
// the mapping completed by hand, and then the same sheet imported twice.
TEST_F(Import, TheLegacyWorkbookIsMappedInTheGridAndABadRowIsShown)
{
    TfrmImportBaseInfo w;
    w.show();
    click(w.nextButton(TfrmImportBaseInfo::pgSource));
    QTest::keyClicks(w.edtExcelPath, BRIMTEK_SOURCE_DIR "/tests/fixtures/goods.xls");
    click(w.nextButton(TfrmImportBaseInfo::pgExcel));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgFields)) << s(boxes->messages().join('\n'));
    pickFirstTable(w);
    // The steps below choose destinations for grid rows 0, 1 and 2, so at least three source
    // columns are needed.
    ASSERT_GE(w.dbgFiedls->rowCount(), 3);
    EXPECT_EQ(w.dbgFiedls->item(0, 0)->text(), QString("编码"));
    // Nothing maps itself; with the name alone the import stops at the missing code field.
    choose(w, 1, "商品名称");
    click(w.btnImport);
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_TRUE(boxes->messages().last().contains("【商品编号】")) << s(boxes->messages().join('\n'));
    // The choice made for row 1 survives the refused attempt, so only the code and the price have
    // to be added.
    choose(w, 0, "商品编号");
    choose(w, 2, "参考销价");
    click(w.btnImport);
    EXPECT_TRUE(w.memLog->toPlainText().contains("导入数据完毕")) << s(w.memLog->toPlainText());
    // The sheet's rows include the title row, which is not imported, so one is subtracted.
    const int rows = int(w.sourceSheet().rows.size()) - 1;
    EXPECT_EQ(count("select count(*) from JBGoods"), rows);
    // A second run clashes on every code: all rows named, nothing added.
    click(w.btnImport);
    EXPECT_EQ(count("select count(*) from JBGoods"), rows);
    // The phrase stands once in the log for each failed row, so its number of occurrences must
    // equal the number of data rows.
    EXPECT_EQ(w.memLog->toPlainText().count("导入 失败"), rows) << s(w.memLog->toPlainText());
    EXPECT_TRUE(w.memLog->toPlainText().contains("第2行")) << s(w.memLog->toPlainText());
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_TRUE(boxes->messages().last().contains("全部数据未导入")) << s(boxes->messages().last());
}

// The wizard's list and grid are compared with what the Access reader returns for the same file,
// so the test does not repeat the fixture's contents.
TEST_F(Import, TheAccessFileListsItsTables)
{
    const QString file = BRIMTEK_SOURCE_DIR "/tests/fixtures/DateTestDatabase.mdb";
    const QStringList tables = report::AccessTableNames(file);
    // tables.first() is used further down and would have nothing to return for an empty list.
    ASSERT_FALSE(tables.isEmpty());
    TfrmImportBaseInfo w;
    w.show();
    click(w.rbAccess);
    click(w.nextButton(TfrmImportBaseInfo::pgSource));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgAccess));
    QTest::keyClicks(w.edtAccessPath, file);
    click(w.nextButton(TfrmImportBaseInfo::pgAccess));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgFields)) << s(boxes->messages().join('\n'));
    QStringList listed;
    for (int i = 0; i < w.cmbSourceTable->count(); ++i)
        listed << w.cmbSourceTable->itemText(i);
    EXPECT_EQ(listed, tables);
    // Access keeps its own system tables under names beginning with MSys, and these must not be
    // offered to the clerk.
    for (const QString& t : listed)
        EXPECT_FALSE(t.startsWith("MSys")) << s(t);
    pickFirstTable(w);
    const report::Sheet sheet = report::ReadAccessTable(file, tables.first());
    ASSERT_FALSE(sheet.rows.isEmpty());
    // The grid has one line for each source column, named after the cells of the table's first
    // row.
    EXPECT_EQ(w.dbgFiedls->rowCount(), sheet.rows.first().size());
    EXPECT_EQ(w.dbgFiedls->item(0, 0)->text(), sheet.rows.first().first().toString());
    // A file that is no Access database fails with the reader's box and stays.
    click(w.backButton(TfrmImportBaseInfo::pgFields));
    click(w.nextButton(TfrmImportBaseInfo::pgSource));
    // keyClicks types at the cursor and does not replace, so the path entered before must be
    // removed first.
    w.edtAccessPath->clear();
    QTest::keyClicks(w.edtAccessPath, BRIMTEK_SOURCE_DIR "/tests/fixtures/goods.xls");
    click(w.nextButton(TfrmImportBaseInfo::pgAccess));
    // A failed opening leaves the wizard on the page where the path can be corrected, and the
    // message names the file.
    EXPECT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgAccess));
    EXPECT_TRUE(boxes->messages().last().contains("goods.xls")) << s(boxes->messages().last());
}

// A second database on the test server plays the old system. Its table has lower-case column names
// and a price that may be null, so the mapping must ignore case and the blank rule must hold for
// this source too.
TEST_F(Import, AnotherPostgreSQLDatabaseIsASource)
{
    // The inner block limits the life of the setup connection, so the wizard later reads the table
    // through a connection of its own.
    const QString source = scratch.create();
    {
        ScopedConnection c(db(), source);
        ASSERT_TRUE(c.open());
        ExecPlain(c.db(), "create table old_goods (goodscode text, goodsname text, srefprice numeric(12,2));"
                          "insert into old_goods values ('P1', '旧货一', 3.50), ('P2', '旧货二', null)");
    }
    TfrmImportBaseInfo w;
    w.show();
    click(w.rbDatabase);
    click(w.nextButton(TfrmImportBaseInfo::pgSource));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgDatabase));
    // The first attempt is made with the database name empty. The check answers with the field's
    // caption and keeps the page, so the name can be typed and the same button pressed again.
    click(w.nextButton(TfrmImportBaseInfo::pgDatabase));
    EXPECT_EQ(boxes->messages().last(), QString("【数据库名】不能为空"));
    QTest::keyClicks(w.edtDatabase, source);
    click(w.nextButton(TfrmImportBaseInfo::pgDatabase));
    ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgFields)) << s(boxes->messages().join('\n'));
    // The table is picked by name, so the test does not rely on its place in the list.
    pickFirstTable(w, "old_goods");
    EXPECT_EQ(w.mappedField(0), QString("GoodsCode"));
    EXPECT_EQ(w.mappedField(2), QString("SRefPrice"));
    click(w.btnImport);
    EXPECT_TRUE(w.memLog->toPlainText().contains("导入数据完毕")) << s(w.memLog->toPlainText());
    // The source column has two decimals and the destination four, so 3.50 reads back as 3.5000.
    // The null price of P2 becomes zero, just as a blank cell of a workbook does.
    EXPECT_EQ(text("select string_agg(GoodsCode || '=' || SRefPrice::text, ',' order by GoodsCode) from JBGoods"),
              "P1=3.5000,P2=0.0000");
}

// One window is opened per case. The radio button leads to the source page, the field is filled
// wrongly or left empty, and pressing on must bring one message, no change of page, no tables to
// choose from and no imported goods.
TEST_F(Import, EachSourcePageChecksItsInputAndKeepsThePage)
{
    // Pointers to members let the table name a radio button and an edit field before any window
    // exists. They are applied to the window of each pass. An empty message means that the wording
    // is not checked.
    struct Case {
        QRadioButton* TfrmImportBaseInfo::*radio;
        int page;
        QLineEdit* TfrmImportBaseInfo::*edit;
        QString typed;
        QString message;
    } cases[] = {
        {&TfrmImportBaseInfo::rbExcel, TfrmImportBaseInfo::pgExcel, &TfrmImportBaseInfo::edtExcelPath, "",
         "请选择【Excel 文件】"},
        {&TfrmImportBaseInfo::rbExcel, TfrmImportBaseInfo::pgExcel, &TfrmImportBaseInfo::edtExcelPath, "nofile.xls",
         "【nofile.xls】不存在！"},
        // A workbook that lists no sheet is refused where it is opened, not taken on to
        // a mapping page whose "开始导入" could do nothing.
        {&TfrmImportBaseInfo::rbExcel, TfrmImportBaseInfo::pgExcel, &TfrmImportBaseInfo::edtExcelPath,
         BRIMTEK_SOURCE_DIR "/tests/fixtures/import/nosheet.xlsx",
         "【" BRIMTEK_SOURCE_DIR "/tests/fixtures/import/nosheet.xlsx】没有工作表，无法导入！"},
        // Nor one that lists a sheet the file does not hold.
        {&TfrmImportBaseInfo::rbExcel, TfrmImportBaseInfo::pgExcel, &TfrmImportBaseInfo::edtExcelPath,
         BRIMTEK_SOURCE_DIR "/tests/fixtures/import/lostsheet.xlsx",
         "【" BRIMTEK_SOURCE_DIR "/tests/fixtures/import/lostsheet.xlsx】工作表不存在: Sheet1"},
        {&TfrmImportBaseInfo::rbAccess, TfrmImportBaseInfo::pgAccess, &TfrmImportBaseInfo::edtAccessPath, "",
         "请选择【Access 文件】"},
        {&TfrmImportBaseInfo::rbAccess, TfrmImportBaseInfo::pgAccess, &TfrmImportBaseInfo::edtAccessPath, "no.mdb",
         "【no.mdb】不存在！请检查."},
        {&TfrmImportBaseInfo::rbDatabase, TfrmImportBaseInfo::pgDatabase, &TfrmImportBaseInfo::edtServer, "",
         "请选择【服务器名】"},
        {&TfrmImportBaseInfo::rbDatabase, TfrmImportBaseInfo::pgDatabase, &TfrmImportBaseInfo::edtDatabase,
         "no_such_database_here", ""},
    };
    for (const Case& c : cases) {
        TfrmImportBaseInfo w;
        w.show();
        click(w.*(c.radio));
        click(w.nextButton(TfrmImportBaseInfo::pgSource));
        (w.*(c.edit))->clear();
        QTest::keyClicks(w.*(c.edit), c.typed);
        // The recorded messages add up over the cases, so the check looks for exactly one more
        // than before the click and then reads the last.
        const int before = int(boxes->messages().size());
        click(w.nextButton(c.page));
        EXPECT_EQ(w.pages->currentIndex(), c.page) << s(c.message);
        ASSERT_EQ(int(boxes->messages().size()), before + 1) << s(c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes->messages().last(), c.message);
        }
        // The list of source tables must stay empty, so nothing of a source that failed to open
        // can be picked.
        EXPECT_EQ(w.cmbSourceTable->count(), 0) << s(c.message);
        EXPECT_EQ(count("select count(*) from JBGoods"), 0) << s(c.message);
    }
}

// A row counts as blank when its mapped cells are all blank, whatever stands in the other columns.
// Blank rows are counted and skipped without an error, yet they keep their place in the numbering.
TEST_F(Import, BlankRowsArePassedOverAndAPartlyFilledRowIsStillChecked)
{
    const QStringList columns = {"GoodsCode", "GoodsName", "SRefPrice", "Unmapped"};
    const QList<ImportPair> map = {{"GoodsCode", "GoodsCode"}, {"GoodsName", "GoodsName"}, {"SRefPrice", "SRefPrice"}};
    // Empty cells as the readers give them: missing, invalid, null, empty or blank text;
    // a cell in a column nobody mapped does not make a row.
    const QVector<QVariantList> blanks = {{},
                                          {QVariant(), QVariant()},
                                          {QString(), QString(""), QVariant(QMetaType(QMetaType::Double))},
                                          {"  ", "", QVariant(), "注"}};
    // B1 is row 1, the four blank rows are 2 to 5, and B2 is row 6.
    QVector<QVariantList> rows = {{"B1", "甲", 1.5}};
    rows += blanks;
    rows << QVariantList{"B2", "乙", QVariant()};
    ImportResult r = run("商品资料", columns, rows, map);
    ASSERT_TRUE(r.committed) << s(r.log.join('\n'));
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(count("select count(*) from JBGoods"), 2);
    EXPECT_TRUE(r.log.contains("跳过4个空行")) << s(r.log.join('\n'));

    // A row with one mapped cell filled is a row, refused by the number the clerk sees.
    ExecPlain(db(), "delete from JBGoods");
    // Inserted at index 3, the price-only row becomes row 4 in the midst of the blanks and moves
    // B2 from row 6 to row 7.
    rows.insert(3, QVariantList{QVariant(), QVariant(), 2.5});
    r = run("商品资料", columns, rows, map);
    EXPECT_FALSE(r.committed);
    // Only the partly filled row is listed as failed, and the blank rows around it are not.
    EXPECT_EQ(r.failedRows, QList<int>{4}) << s(r.log.join('\n'));
    EXPECT_TRUE(r.log.join('\n').contains("第4行 导入 失败")) << s(r.log.join('\n'));
    EXPECT_TRUE(r.log.join('\n').contains("【GoodsCode】不能为空")) << s(r.log.join('\n'));
    // The row after the blanks keeps its number.
    EXPECT_TRUE(r.log.contains("【乙】第7行 数据无误，因其他行失败未导入")) << s(r.log.join('\n'));
    EXPECT_EQ(count("select count(*) from JBGoods"), 0);

    // Nothing but blank rows: nothing to import.
    r = run("商品资料", columns, blanks, map);
    // With nothing left after skipping, the outcome is a setup error and not an empty import
    // reported as done.
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.setupError, QString("没有找到要导入的数据行！"));
}

// Workbooks LibreOffice Calc saved (tests/fixtures/sheets/make_fixtures.sh): formula
// cells, dates, a merged title and a blank row midway. Each sheet goes in through the
// wizard, and what is stored is what Calc shows of the same file.
class ImportCalcWorkbook : public Import {
protected:
    // The destination is set first and the sheet second, and the window can be used for several
    // sheets in turn. Both sheets of the fixtures have five columns whose titles must map
    // themselves, so no destination is chosen by hand.
    void importSheet(TfrmImportBaseInfo& w, const char* kind, const QString& sheet)
    {
        pick(w.cmbDestKind, w.cmbDestKind->findText(QString::fromUtf8(kind)));
        pickFirstTable(w, sheet);
        ASSERT_GE(w.dbgFiedls->rowCount(), 5);
        for (int r = 0; r < 5; ++r)
            EXPECT_FALSE(w.mappedField(r).isEmpty()) << s(w.dbgFiedls->item(r, 0)->text());
        // The box list is emptied before the import so that the last check proves that the import
        // itself raised no message.
        boxes->clear();
        click(w.btnImport);
        EXPECT_TRUE(w.memLog->toPlainText().contains("导入数据完毕")) << s(w.memLog->toPlainText());
        // The blank row in the middle of the sheet must be reported as skipped, and the rows below
        // it must still be read.
        EXPECT_TRUE(w.memLog->toPlainText().contains("跳过1个空行")) << s(w.memLog->toPlainText());
        EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('\n'));
    }

    // Each row Calc shows against the stored row of its code, column by column.
    void expectStoredAsShown(const testsupport::OfficeSheet& shown, const char* table,
                             const QList<std::pair<QString, QString>>& columns)
    {
        // The title row and at least one data row are needed, otherwise the comparison would pass
        // without having compared anything.
        ASSERT_GE(shown.rows.size(), 2);
        int rows = 0;
        for (const QStringList& row : shown.rows.mid(1)) {
            if (row.join(QString()).trimmed().isEmpty())
                continue;
            ++rows;
            for (int c = 0; c < columns.size(); ++c) {
                const QString calc = row.value(c);
                // Table and column names cannot be bound as parameters and are put into the text,
                // whereas the code is bound. Column 0 of the list is the code in both uses, so its
                // cell finds the stored row. value() returns an empty string where a row is
                // shorter than the titles.
                const QVariant stored = ScalarQuery(
                    db(), QStringLiteral("select %1::text from %2 where %3 = ?").arg(columns.at(c).second, table, columns.at(0).second),
                    {row.value(0)});
                const QString got = stored.toString();
                bool isNumber = false;
                const double number = calc.toDouble(&isNumber);
                // What is shown and what is stored may differ in form. Numbers are compared by
                // value, so 2.5 equals 2.5000. For dates only the first ten characters count, the
                // length of an ISO date, which drops any time of day. Everything else must match
                // as text, so a cell shown empty matches a null or empty column.
                if (isNumber)
                    EXPECT_LT(std::abs(got.toDouble() - number), 1e-9) << s(columns.at(c).first + ": " + got + " != " + calc);
                else if (QDate::fromString(calc, Qt::ISODate).isValid())
                    EXPECT_EQ(got.left(10), calc) << s(columns.at(c).first);
                else
                    EXPECT_EQ(got, calc) << s(columns.at(c).first);
            }
        }
        // The total must equal the non-blank rows, so a stored blank or title row would be
        // noticed. This needs a table that was empty before the import.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), rows);
    }

    // What Calc shows is read first and then serves as the expected result for both sheets. The
    // goods go in before the employees, through one window, so the second import also tests
    // switching the destination and the sheet.
    void importAsCalcShows(const QString& fixture)
    {
        QString error;
        const QList<testsupport::OfficeSheet> shown = testsupport::OfficeSheets(fixture, &error);
        ASSERT_EQ(shown.size(), 2) << s(error);
        ASSERT_EQ(shown.at(0).name, QString("商品"));
        ASSERT_EQ(shown.at(1).name, QString("员工"));
        // What Calc shows of the formulas: the fixture is the case it is meant to be.
        ASSERT_GE(shown.at(0).rows.size(), 2);
        // Guards the fixture: column 3 of the first data row has to show the result 2.5. If the
        // formula had no such result, the comparisons below would prove little.
        ASSERT_EQ(shown.at(0).rows.at(1).value(3), QString("2.5"));

        TfrmImportBaseInfo w;
        w.show();
        click(w.nextButton(TfrmImportBaseInfo::pgSource));
        QTest::keyClicks(w.edtExcelPath, fixture);
        click(w.nextButton(TfrmImportBaseInfo::pgExcel));
        ASSERT_EQ(w.pages->currentIndex(), int(TfrmImportBaseInfo::pgFields)) << s(boxes->messages().join('\n'));
        importSheet(w, "商品资料", "商品");
        expectStoredAsShown(shown.at(0), "JBGoods",
                            {{"商品编号", "GoodsCode"}, {"商品名称", "GoodsName"}, {"成本价", "CostPrice"},
                             {"参考销价", "SRefPrice"}, {"备注", "Memo"}});
        importSheet(w, "员工资料", "员工");
        expectStoredAsShown(shown.at(1), "JBEmployee",
                            {{"员工编号", "EmployeeCode"}, {"员工姓名", "EmployeeName"}, {"出生日期", "BirthDay"},
                             {"入职日期", "JoinDate"}, {"工资", "Wage"}});
    }
};

// The older binary format and the newer one below are held to the same expectations: results of
// formulas rather than their text, and dates as days rather than serial numbers.
TEST_F(ImportCalcWorkbook, AnXlsSavedByCalcImportsTheFormulasResults)
{
    importAsCalcShows(BRIMTEK_SOURCE_DIR "/tests/fixtures/sheets/basedata.xls");
}

TEST_F(ImportCalcWorkbook, AnXlsxSavedByCalcImportsTheFormulasResults)
{
    importAsCalcShows(BRIMTEK_SOURCE_DIR "/tests/fixtures/sheets/basedata.xlsx");
}

} // namespace
