// Operation log, module rights, customer visibility, the small text checks, the
// goods-picture cache and the column layout written back, on a fresh account set.
#include "DataSet.h"
#include "Root.h"
#include "Globals.h"
#include "GoodsPictures.h"
#include "Grid/BrimGrid.h"
#include "Grid/GridLayout.h"
#include "IniFile.h"
#include "InjectionStrings.h"
#include "SharedRoutines.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "DataRoutines.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QFile>
#include <QSet>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include "TestHelpers.h"

namespace {

using testsupport::AccountSetTest;

// A set, because the rights are compared without regard to order. Both iterators must come from
// the same list, hence the reference.
QSet<QString> allEight()
{
    const QStringList& l = RightsBearingActions();
    return QSet<QString>(l.begin(), l.end());
}

// Helpers that write users, modules and grants straight into the tables, so a test states exactly
// the rights it needs. A grant refers to a module by its ModuleId, not by its ModuleNo, which may
// occur in several rows.
class RootServices : public AccountSetTest {
protected:
    void addUser(const QString& no, const QString& code, bool system)
    {
        ExecQuery(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values (?,?,?,?)",
                  {no, code, QStringLiteral("操作员") + no, system ? 1 : 0});
    }
    void addModule(int id, const QString& moduleNo, const QString& name, int isMain)
    {
        ExecQuery(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (?,?,?,?)",
                  {id, moduleNo, name, isMain});
    }
    void grant(const QString& userNo, int moduleId, int rightTypeNo)
    {
        ExecQuery(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) values (?,?,?)",
                  {userNo, moduleId, rightTypeNo});
    }
    // Sets the operator globals directly, without going through ApplyOperatorLogin. The user need
    // not exist in JBUser for this.
    void login(const QString& no, const QString& code)
    {
        GOperatorNo = no;
        GOperatorCode = code;
        GOperatorName = QStringLiteral("操作员") + no;
    }
    int logRows(const QString& content)
    {
        return ScalarQuery(db(), "select count(*) from XTUserLog where ActionContent=?", {content}).toInt();
    }
};

// ---------------------------------------------------------------- rights

struct RightsCase {
    const char* name;
    const char* userNo;
    const char* userCode;
    const char* moduleNo;
    QList<int> grants;          // right types granted on module 9001 ("frmRightsProbe")
    // False means that the rights do not touch the window's actions at all, which is different
    // from an empty set of held rights.
    bool applies;
    bool noViewRight;
    QSet<QString> held;
};

// Right type 1 is the view right and opens the module without adding an action. Types 2, 4 and 9
// give three of the eight actions, type 5 gives bPrint, and 10 and 11 give nothing. Without type 1
// the other grants are void: {2, 3} ends with no view right and nothing held.
TEST_F(RootServices, ModuleRightsByCase)
{
    addUser("101", "u101", false);
    addUser("102", "u102", false);
    addModule(9001, "frmRightsProbe", "权限测试", 1);
    // Shares its ModuleNo with 9001 but has IsMain 0. The grants are made on 9001 alone, so this
    // second row must not disturb the result.
    addModule(9002, "frmRightsProbe", "权限测试附属", 0);
    addModule(9003, "frmNotMain", "附属模块", 0);
    grant("102", 9001, 1);   // another operator's rights never count
    grant("102", 9001, 2);
    // Operator 001 is not added here; it comes with the account set. A module counts as restricted
    // only if it has a row with IsMain set, so a missing row and frmNotMain both leave all eight
    // actions open.
    const std::vector<RightsCase> cases{
        {"system user holds everything", "001", "001", "frmRightsProbe", {}, true, false, allEight()},
        {"view right only", "101", "u101", "frmRightsProbe", {1}, true, false, {}},
        {"view and some rights", "101", "u101", "frmRightsProbe", {1, 2, 4, 9}, true, false,
         {"bAdd", "bDeleteOrder", "bUnCheck"}},
        {"rights beyond the eight are passed over", "101", "u101", "frmRightsProbe", {1, 10, 11, 5}, true, false,
         {"bPrint"}},
        {"rights without the view right", "101", "u101", "frmRightsProbe", {2, 3}, true, true, {}},
        {"no view right at all", "101", "u101", "frmRightsProbe", {}, true, true, {}},
        {"no module row: open to all", "101", "u101", "frmNoSuchModule", {}, true, false, allEight()},
        {"only rows without IsMain: open to all", "101", "u101", "frmNotMain", {}, true, false, allEight()},
        {"start-up window keeps its own state", "101", "u101", "frmMain", {}, false, false, {}},
        {"operator login dialog keeps its own state", "101", "u101", "frmOpertorLogin", {}, false, false, {}},
    };
    for (const RightsCase& c : cases) {
        // The cases share one database, so the grants of the previous case must go first. Those of
        // operator 102 stay for the whole test.
        ExecPlain(db(), "delete from XTOPRight where UserNo='101'");
        for (int r : c.grants)
            grant("101", 9001, r);
        login(c.userNo, c.userCode);
        const ModuleRights r = ReadModuleRights(c.moduleNo);
        EXPECT_EQ(r.applies, c.applies) << c.name;
        EXPECT_EQ(r.noViewRight, c.noViewRight) << c.name;
        EXPECT_EQ(r.held, c.held) << c.name;
    }
    // Nobody logged in: the actions keep their own state.
    ResetLoginState();
    EXPECT_FALSE(ReadModuleRights("frmRightsProbe").applies);
}

TEST_F(RootServices, ModuleNumbersFromInputChangeNoStatement)
{
    // The operator has no grants at all, so noViewRight would turn true as soon as one of the
    // texts matched a restricted module.
    addUser("101", "u101", false);
    login("101", "u101");
    for (const QString& s : testsupport::InjectionStrings()) {
        const ModuleRights r = ReadModuleRights(s);
        EXPECT_FALSE(r.noViewRight) << qPrintable(s);   // no such module: open, nothing leaked
    }
    // Operator 001 of the account set and the 101 added above.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBUser").toInt(), 2);
}

// ---------------------------------------------------------------- log

TEST_F(RootServices, LogRowCarriesServerTimeComputerAndText)
{
    ASSERT_TRUE(WriteUserLog("001", EnterLogLine("采购订单")));
    // The age of the row is worked out on the server from its own clock, so a client clock that
    // runs wrong cannot fail the test. Less than 60 seconds counts as now.
    QSqlQuery q = ExecQuery(db(),
                            "select UserNo, Computer, ActionContent, abs(extract(epoch from (ActionDate - localtimestamp))) "
                            "from XTUserLog");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "001");
    EXPECT_EQ(q.value(1).toString(), GetLocalComputerName());
    EXPECT_FALSE(q.value(1).toString().isEmpty());
    EXPECT_EQ(q.value(2).toString(), "进入 [采购订单]");
    EXPECT_LT(q.value(3).toDouble(), 60.0);
    // No second row: one call writes exactly one line.
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(boxes->asked.isEmpty());
    EXPECT_EQ(ExitLogLine("采购订单"), "退出 [采购订单]");
}

TEST_F(RootServices, FailingLogInsertShowsItsBoxAndWorkGoesOn)
{
    // Without its table the insert is bound to fail, whatever the text.
    ExecPlain(db(), "drop table XTUserLog");
    EXPECT_FALSE(WriteUserLog("001", "进入 [x]"));
    // Must be an ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(boxes->asked.size(), 1);
    EXPECT_EQ(boxes->asked.first().kind, mbkError);
    EXPECT_EQ(boxes->asked.first().message, "日志写入错误，连接服务器失败或日志已满");
    // The connection is still usable for the work that was being logged.
    EXPECT_EQ(ScalarQuery(db(), "select 1").toInt(), 1);
}

// ---------------------------------------------------------------- customer visibility

class ClientVisibility : public RootServices {
protected:
    // An operator's mark is the number between two letters P, and several marks simply follow one
    // another. C5 carries those of 102 and 101. C6 belongs to 1011 and guards against a match on
    // the digits alone: "P1011P" contains 101 but not "P101P". C2 with null and C3 with empty text
    // both count as unmarked.
    void SetUp() override
    {
        RootServices::SetUp();
        addUser("101", "u101", false);
        const QList<QPair<QString, QVariant>> clients{
            {"C1", "P101P"}, {"C2", QVariant()}, {"C3", ""}, {"C4", "P102P"}, {"C5", "P102PP101P"}, {"C6", "P1011P"}};
        for (const auto& [no, marks] : clients)
            ExecQuery(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, OperatorRight) values (?,?,?,?)",
                      {no, no, no, marks});
    }
    // The filter is placed into the statement as it stands, just as a window would use it. The
    // fixed order lets the result be compared as a list.
    QStringList visible(const QString& filter)
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select ClientNo from JBClient where " + filter + " order by ClientNo");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Null and empty text both come back as an empty string here, so this cannot tell them apart.
    QString marks(const QString& client)
    {
        return ScalarQuery(db(), "select OperatorRight from JBClient where ClientNo=?", {client}).toString();
    }
};

// The system operator gets a condition that is true for all rows. For 101, C1 and C5 match by mark
// and C2 and C3 because they have none; C4 and C6 belong to others. For 102 the marked ones are C4
// and C5.
TEST_F(ClientVisibility, OwnMarkOrNoMarksAreVisible)
{
    EXPECT_EQ(ClientRightFilter("001", "001", 0), " 1=1 ");
    EXPECT_EQ(visible(ClientRightFilter("101", "u101", 0)), (QStringList{"C1", "C2", "C3", "C5"}));
    EXPECT_EQ(visible(ClientRightFilter("102", "u102", 0)), (QStringList{"C2", "C3", "C4", "C5"}));
}

// The quoted form doubles its quotes so that it can stand inside an SQL text literal. Undoing the
// doubling must give the plain form exactly. In the query below the inner select does the same on
// the server, and the outer statement then finds the four customers visible to 101: C1, C2, C3 and
// C5.
TEST_F(ClientVisibility, QuotedFormReadsTheSameInsideAQuotedText)
{
    const QString quoted = ClientRightFilter("101", "u101", 1);
    QString unquoted = quoted;
    unquoted.replace("''", "'");
    EXPECT_EQ(unquoted, ClientRightFilter("101", "u101", 0));
    // As the share and transfer windows use it: inside a text run as a statement.
    QSqlQuery q = ExecQuery(db(), "select count(*) from JBClient where " +
                                      ScalarQuery(db(), "select '" + quoted + "'").toString());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
}

// Mode 0 appends a mark unless it is already there, so two calls turn "P102P" into "P102PP101P"
// and no more. It must also work on a null column, as for C2. Mode 1 cuts out the mark of the
// operator passed and leaves the others in place.
TEST_F(ClientVisibility, MarksAreAddedOnceAndRemovedForTheOperatorPassed)
{
    login("101", "u101");
    SetClientOperatorRight("C4", "101", 0);
    SetClientOperatorRight("C4", "101", 0);
    EXPECT_EQ(marks("C4"), "P102PP101P");
    SetClientOperatorRight("C2", "103", 0);
    EXPECT_EQ(marks("C2"), "P103P");
    // Mode 1 removes the mark of the operator passed, not the logged-in one's.
    SetClientOperatorRight("C5", "102", 1);
    EXPECT_EQ(marks("C5"), "P101P");
    SetClientOperatorRight("C5", "101", 1);
    EXPECT_EQ(marks("C5"), "");
    SetClientOperatorRight("C6", "101", 1);   // absent: nothing changes
    EXPECT_EQ(marks("C6"), "P1011P");
    // The last mark removed: the customer is visible to everyone again.
    SetClientOperatorRight("C1", "101", 1);
    EXPECT_TRUE(visible(ClientRightFilter("102", "u102", 0)).contains("C1"));
}

TEST_F(ClientVisibility, HostileOperatorAndCustomerNumbersStayData)
{
    login("101", "u101");
    for (const QString& s : testsupport::InjectionStrings()) {
        // No customer carries such a mark, so just the unmarked C2 and C3 remain.
        EXPECT_EQ(visible(ClientRightFilter(s, "u101", 0)), (QStringList{"C2", "C3"})) << qPrintable(s);
        SetClientOperatorRight("C2", s, 0);
        EXPECT_EQ(marks("C2"), "P" + s + "P") << qPrintable(s);
        // Makes C2 unmarked again; otherwise the next round would neither see it nor find a single
        // mark in it.
        ExecPlain(db(), "update JBClient set OperatorRight=null where ClientNo='C2'");
        // As a customer number the text names no row, so nothing may change; the counts below
        // confirm that no customer or user was lost.
        SetClientOperatorRight(s, "101", 0);
    }
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBClient").toInt(), 6);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBUser").toInt(), 2);
}

// ---------------------------------------------------------------- text checks

TEST(TextChecks, NumberText)
{
    // A decimal point needs digits on both sides, though blanks around it are accepted. The lower
    // limit lies between -99999998, which passes, and -99999999, which does not. 2147483648 is one
    // more than a signed 32-bit integer can hold.
    const QList<QPair<const char*, bool>> cases{
        {"123", true},     {"-45", true},       {"-1.5", true},     {"12 . 50", true}, {"0.0", true},
        {"-99999998", true}, {"-99999999", false}, {"1.", false},    {".5", false},     {"1.2.3", false},
        {"abc", false},    {"12a", false},      {"", false},        {"2147483648", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsNumberText(QString::fromUtf8(text)), expected) << text;
}

TEST(TextChecks, DateText)
{
    // The order is year, month, day with dashes, and a month or day of one digit will do. The day
    // must exist in the calendar: 29 February passes in the leap year 2024, 30 February does not.
    const QList<QPair<const char*, bool>> cases{
        {"2026-12-13", true}, {"2026-1-5", true}, {"2026-02-30", false}, {"2026/12/13", false},
        {"13-12-2026", false}, {"", false},       {"abc", false},        {"2024-02-29", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsDateText(QString::fromUtf8(text)), expected) << text;
    EXPECT_EQ(CaptionPixelWidth("商品名称"), 24);
}

// ---------------------------------------------------------------- goods pictures

class GoodsPictureCache : public RootServices {
protected:
    QTemporaryDir home;
    void SetUp() override
    {
        RootServices::SetUp();
        // An ini file in the temporary folder, so the download number starts without an entry and
        // the test leaves nothing in a real configuration.
        GIniFileName = home.filePath("ConfigServer.ini");
        for (const char* g : {"000001", "000002", "000003"})
            ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values (?,?,?)", {g, g, g});
        // The picture folders lie under DataDir, not in the temporary folder, so files of an
        // earlier run could pass for fetched ones. They are removed before and after each test.
        QDir(PictureFolder("JBGoodsPicture")).removeRecursively();
        QDir(PictureFolder("JBGoodsPhoto")).removeRecursively();
    }
    void TearDown() override
    {
        QDir(PictureFolder("JBGoodsPicture")).removeRecursively();
        QDir(PictureFolder("JBGoodsPhoto")).removeRecursively();
        GIniFileName.clear();
        RootServices::TearDown();
    }
    // Inserts the row or replaces the one already there, so a test can change a picture and its
    // number in one call. A null byte array is stored as a typed SQL null, which stands for an
    // emptied picture.
    void picture(const QString& goods, const QByteArray& bytes, int logNo)
    {
        ExecQuery(db(),
                  "insert into JBGoodsPicture (GoodsNo, Picture, DownLogNo) values (?,?,?) "
                  "on conflict (GoodsNo) do update set Picture=excluded.Picture, DownLogNo=excluded.DownLogNo",
                  {goods, bytes.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes), logNo});
    }
    // A missing file and an empty one both give an empty array; to prove that a file is gone, use
    // QFile::exists.
    QByteArray file(const QString& name)
    {
        QFile f(PictureFolder("JBGoodsPicture") + name + ".jpg");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The highest DownLogNo fetched so far is kept in the ini file. After numbers 1 and 2 it is 2, so
// the next run takes only rows above 2: the changed 000001 still has 2 and is passed over, 000002
// with 3 has lost its picture and its file is deleted, and 000003 with 4 is written and moves the
// stored number to 4.
TEST_F(GoodsPictureCache, OnlyNewRowsAreFetchedAndEmptiedPicturesDeleteTheirFiles)
{
    picture("000001", "one", 1);
    picture("000002", "two", 2);
    DownloadNewPictures("JBGoodsPicture");
    EXPECT_EQ(file("000001"), "one");
    EXPECT_EQ(file("000002"), "two");
    EXPECT_EQ(ReadIniString(GIniFileName, "DownLogNo", "JBGoodsPicture"), "2");
    EXPECT_TRUE(PictureFolder("JBGoodsPicture").startsWith(DataDir()));

    // A row changed without a higher number is not fetched again; one above is.
    picture("000001", "one-changed", 2);
    picture("000002", QByteArray(), 3);
    picture("000003", "three", 4);
    DownloadNewPictures("JBGoodsPicture");
    EXPECT_EQ(file("000001"), "one");
    EXPECT_FALSE(QFile::exists(PictureFolder("JBGoodsPicture") + "000002.jpg"));
    EXPECT_EQ(file("000003"), "three");
    EXPECT_EQ(ReadIniString(GIniFileName, "DownLogNo", "JBGoodsPicture"), "4");

    // A full download writes every row again.
    DownloadPictures("JBGoodsPicture", false);
    EXPECT_EQ(file("000001"), "one-changed");
}

TEST_F(GoodsPictureCache, PhotosAreKeyedByGoodsAndColour)
{
    ExecQuery(db(), "insert into JBGoodsPhoto (GoodsNo, ColorNo, Picture, DownLogNo) values (?,?,?,?)",
              {"000001", "R", QByteArray("red"), 5});
    WriteIniString(GIniFileName, "DownLogNo", "JBGoodsPhoto", "abc");   // not a number: 0
    // Since the unreadable entry counts as 0, the row with number 5 is above it and gets fetched,
    // and 5 then replaces the entry.
    DownloadNewPictures("JBGoodsPhoto");
    QFile f(PictureFolder("JBGoodsPhoto") + "000001_R.jpg");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "red");
    EXPECT_EQ(ReadIniString(GIniFileName, "DownLogNo", "JBGoodsPhoto"), "5");
}

// ---------------------------------------------------------------- column layout

class ColumnLayout : public RootServices {
protected:
    // Stores five column definitions and a model that holds four of them in another order:
    // GoodsName 0, Amount 1, GoodsCode 2, Quantity 3. Position in the model and position in the
    // stored rows therefore differ throughout, and a mix-up of the two shows. Quantity has no
    // client width, and Amount is read-only and hidden.
    void SetUp() override
    {
        RootServices::SetUp();
        const QList<QVariantList> rows{
            {1, "GoodsCode", "商品编号", 80, 1, 0, 1, 1, "商品编号", 80, 1},
            {2, "GoodsName", "商品名称", 120, 1, 0, 0, 0, "商品名称", 120, 1},
            {3, "Quantity", "数量", 60, 1, 0, 0, 0, "库存|数量", 0, 1},
            {4, "Amount", "金额", 90, 1, 1, 0, 0, "库存|金额", 90, 0},
            {5, "Remark", "备注", 100, 1, 0, 0, 0, "备注", 100, 1},
        };
        for (const QVariantList& r : rows)
            ExecQuery(db(),
                      "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, "
                      "ReadFlag, FixFlag, KeyFlag, CClientName, ClientWidth, ClientVisibleFlag) "
                      "values ('SQLLayoutProbe',?,?,?,?,?,?,?,?,?,?,?)",
                      r);
        // The model lacks "Remark": its definition must survive a save all the same.
        model.setColumnCount(4);
        const QStringList fields{"GoodsName", "Amount", "GoodsCode", "Quantity"};
        // The field name in the header's UserRole is what ties a model column to its definition.
        for (int c = 0; c < fields.size(); ++c)
            model.setHeaderData(c, Qt::Horizontal, fields.at(c), Qt::UserRole);
        model.appendRow({new QStandardItem("n"), new QStandardItem("1"), new QStandardItem("c"), new QStandardItem("2")});
        grid.setSourceModel(&model);
    }
    QList<SqlFieldRow> stored() { return ReadModuleFieldRows("SQLLayoutProbe"); }
    // Declared before the grid, so that it is destroyed after the grid that shows it.
    QStandardItemModel model;
    TBrimGrid grid;
};

TEST_F(ColumnLayout, ColumnsBuiltFromRows)
{
    grid.setColumns(GridColumnsFromFieldRows(stored()));
    // Remark counts as defined even though the model has no column for it.
    ASSERT_EQ(grid.columnCountDefined(), 5);
    const TBrimGridColumn& qty = grid.columns().at(2);
    EXPECT_EQ(qty.title, "库存|数量");
    // A stored width of 0 means none was set, and the column gets 90 instead.
    EXPECT_EQ(qty.width, 90);      // ClientWidth 0
    // The tag carries the SerialNo of the stored row, which is how a column finds its definition
    // again.
    EXPECT_EQ(qty.tag, 3);
    EXPECT_TRUE(grid.columns().at(3).readOnly);
    EXPECT_FALSE(grid.columns().at(3).visible);
    EXPECT_TRUE(grid.isColumnHidden(1));   // "Amount" not shown
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(2), 0);   // GoodsCode first
}

TEST_F(ColumnLayout, SavedLayoutReadBackKeepsEveryColumn)
{
    grid.setColumns(GridColumnsFromFieldRows(stored()));
    // The operator drags the third column to the front and widens the name column.
    QHeaderView* h = grid.horizontalHeader();
    // moveSection works with visual positions, so the place of model column 3, Quantity, has to be
    // looked up first.
    h->moveSection(h->visualIndex(3), 0);
    grid.setColumnWidth(0, 150);
    ASSERT_TRUE(SaveGridLayout(db(), "SQLLayoutProbe", grid));
    const QList<SqlFieldRow> rows = stored();
    ASSERT_EQ(rows.size(), 5);
    QStringList order;
    for (const SqlFieldRow& r : rows)
        order << r.sqFieldName;
    // Quantity was moved to the front and the others keep their order. Hidden Amount holds its
    // place, and Remark, which is not in the model, still comes last.
    EXPECT_EQ(order, (QStringList{"Quantity", "GoodsCode", "GoodsName", "Amount", "Remark"}));
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i).serialNo, i + 1);
    EXPECT_EQ(rows.at(2).clientWidth, 150);
    // The stored 0 became 90 when the columns were built, and the save writes that width back.
    EXPECT_EQ(rows.at(0).clientWidth, 90);
    EXPECT_EQ(rows.at(1).sqCFieldName, "商品编号");
    EXPECT_TRUE(rows.at(1).keyFlag && rows.at(1).fixFlag);
    EXPECT_TRUE(rows.at(3).readFlag);
    EXPECT_FALSE(rows.at(3).clientVisibleFlag);
    EXPECT_EQ(rows.at(4).clientWidth, 100);

    // Read back into a new grid, the order and widths are the saved ones.
    TBrimGrid again;
    again.setSourceModel(&model);
    again.setColumns(GridColumnsFromFieldRows(rows));
    QStringList shown;
    // The numbers returned are indexes into columns(), not model columns, so Remark is in the list
    // as well.
    for (int d : again.columnsInDisplayOrder())
        shown << again.columns().at(d).fieldName;
    EXPECT_EQ(shown, order);
    EXPECT_EQ(again.columnWidth(0), 150);
}

// Two columns lose their link to a stored row, one through tag 0 and one through tag 77. All five
// definitions must still be there after the save; a set is compared, so their order does not
// matter here.
TEST_F(ColumnLayout, ColumnsNotBuiltFromRowsLoseNoDefinition)
{
    QList<TBrimGridColumn> cols = GridColumnsFromFieldRows(stored());
    cols[1].tag = 0;           // a column added in code
    cols[3].tag = 77;          // a tag that names no row
    grid.setColumns(cols);
    ASSERT_TRUE(SaveGridLayout(db(), "SQLLayoutProbe", grid));
    QSet<QString> names;
    for (const SqlFieldRow& r : stored())
        names << r.sqFieldName;
    EXPECT_EQ(names, (QSet<QString>{"GoodsCode", "GoodsName", "Quantity", "Amount", "Remark"}));
}

TEST_F(ColumnLayout, NoRowsToSaveSaysSo)
{
    EXPECT_FALSE(SaveGridLayout(db(), "SQLNoSuchKey", grid));
    EXPECT_EQ(boxes->messages(), QStringList{"该模块没有SQL语句！"});
}

} // namespace

namespace {

// The balance is the previous one plus HKAmount and FYAmount, less SKAmount, YSAmount and
// AdjustAmount. The first row starts from 0 and ignores its own 999: 100 + 5 - 20 = 85. The
// opening row sets 50, and the next gives 50 - 30 - 1.5 - 0.25 = 18.25. The first row of C2 keeps
// its 7 despite the payment of 100, and the last one gives 7 + 10.1234 = 17.1234.
TEST(CustomerBalance, RunningBalancePerCustomer)
{
    DataSet ds;
    for (const char* f : {"ClientNo", "Type"})
        ds.addField(f, FieldKind::Text, 50);
    for (const char* f : {"EndAmount", "HKAmount", "FYAmount", "SKAmount", "YSAmount", "AdjustAmount"})
        ds.addField(f, FieldKind::Decimal, 18, 4);
    ds.createDataSet();
    struct Row {
        const char* client;
        const char* type;
        const char* end, *hk, *fy, *sk, *ys, *adj;
        const char* expected;
    };
    const Row rows[] = {
        {"C1", "销售", "999", "100", "5", "20", "0", "0", "85.0000"},          // first row: from 0
        {"C1", "期初应收", "50", "0", "0", "0", "0", "0", "50"},              // an opening row restarts
        {"C1", "收款", "0", "0", "0", "30", "1.5", "0.25", "18.2500"},
        {"C2", "收款", "7", "0", "0", "100", "0", "0", "7"},                  // a new customer keeps its own
        {"C2", "销售", "0", "10.1234", "0", "0", "0", "0", "17.1234"},
    };
    for (const Row& r : rows) {
        ds.append();
        ds.setValue("ClientNo", QString::fromUtf8(r.client));
        ds.setValue("Type", QString::fromUtf8(r.type));
        // Both arrays must keep the same order, since the loop pairs them by index.
        const char* values[] = {r.end, r.hk, r.fy, r.sk, r.ys, r.adj};
        const char* fields[] = {"EndAmount", "HKAmount", "FYAmount", "SKAmount", "YSAmount", "AdjustAmount"};
        for (int i = 0; i < 6; ++i)
            ds.setValue(fields[i], Decimal::fromString(values[i]).toVariant());
        ds.post();
    }
    TfrmRoot::CalcClientEndAmount(ds);
    // The calculation walks through the rows and must leave the data set on the first one again.
    EXPECT_EQ(ds.recNo(), 0);
    int i = 0;
    for (ds.first(); !ds.eof(); ds.next(), ++i)
        EXPECT_EQ(ds.fieldByName("EndAmount").asDecimal(), Decimal::fromString(rows[i].expected)) << i;
}

TEST_F(RootServices, SnapshotOfColumnRowsSaysWhenThereAreNone)
{
    // Inserted in reverse, so that reading A first proves the rows are sorted by SerialNo.
    ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName) values ('SQLSnap', 2, 'B'), ('SQLSnap', 1, 'A')");
    TfrmRoot w("frmSnapshotProbe");
    DataSet ds;
    w.OpenModuleFieldsSnapshot("SQLSnap", ds);
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.fieldByName("SqFieldName").asString(), "A");
    EXPECT_TRUE(boxes->asked.isEmpty());
    DataSet none;
    w.OpenModuleFieldsSnapshot("SQLNone", none);
    EXPECT_EQ(boxes->messages(), QStringList{"该模块没有SQL语句！"});
}

} // namespace

namespace {

// The size of 8 by 6 differs from the 2 by 2 picture a label is given beforehand, so a test can
// tell from the size which one is shown.
QByteArray jpegOf(QColor colour)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(colour);
    return PictureToJpeg(img);
}

TEST_F(GoodsPictureCache, LoadGoodsPictureShowsTheFetchedFile)
{
    picture("000001", jpegOf(Qt::red), 1);
    QLabel image;
    image.setPixmap(QPixmap::fromImage(QImage(2, 2, QImage::Format_RGB32)));
    // No download was run before this, so the call has to fetch the picture from the table itself.
    EXPECT_TRUE(LoadGoodsPicture(&image, "000001"));
    EXPECT_EQ(image.pixmap().size(), QSize(8, 6));
    // These goods have no picture row. The call must return false and also remove the picture of
    // the previous goods, which would otherwise appear to belong to these.
    EXPECT_FALSE(LoadGoodsPicture(&image, "000002"));
    EXPECT_TRUE(image.pixmap().isNull());      // cleared first
}

TEST(PictureField, ImageOrNullAndTheRowInEditState)
{
    DataSet ds;
    ds.addField("GoodsNo", FieldKind::Text, 20);
    ds.addField("Picture", FieldKind::Bytes);
    ds.createDataSet();
    ds.append();
    ds.setValue("GoodsNo", "000001");
    ds.post();
    QLabel image;
    image.setPixmap(QPixmap::fromImage(QImage::fromData(jpegOf(Qt::blue))));
    SavePictureToField(&image, ds, "Picture");
    // The row was posted before the call, so the field routine itself put it into edit state. It
    // does not post; that is left to the caller.
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    const QByteArray bytes = ds.value("Picture").toByteArray();
    ASSERT_GT(bytes.size(), 2);
    EXPECT_EQ(quint8(bytes.at(0)), 0xFF);     // a JPEG stream
    EXPECT_EQ(quint8(bytes.at(1)), 0xD8);
    // Ends the edit, so that the same state after the second call proves that it opened the row
    // anew.
    ds.post();
    // An empty label must store null, not a JPEG of nothing, so that a picture can be removed from
    // the row.
    image.clear();
    SavePictureToField(&image, ds, "Picture");
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_TRUE(ds.value("Picture").isNull());
}

} // namespace
