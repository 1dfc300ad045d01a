// The goods card: unit rules, proposed codes, components, barcodes, the catalogue,
// the picture, keep-and-continue, a failing save, and the barcode dialog.
#include "BarCodeInput.h"
#include "BaseDataInstall.h"
#include "BaseDataTest.h"
#include "DataSet.h"
#include "Decimal.h"
#include "GoodsCatalogue.h"
#include "GoodsEdit.h"
#include "GoodsPictures.h"
#include "Grid/BrimGrid.h"
#include "TypeBase.h"
#include "IniFile.h"
#include "InjectionStrings.h"
#include "DataRoutines.h"
#include "CurrentSession.h"
#include "DbError.h"
#include "records/GoodsService.h"
#include "SqlUtil.h"
#include <QSqlError>
#include <QSqlQuery>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The keys are numeric text because tests pass them through toInt() to SendGoodsPicked, so a new
// key must stay below 2147483647. seedGoods() repeats them as literals in its SQL, and the two
// have to change together.
const QString B1 = QStringLiteral("1111000001");   // "Bolt", code 00007
const QString B2 = QStringLiteral("1111000002");   // "Nut", code A-2
const QString B3 = QStringLiteral("1111000003");   // "Washer", code A-3
const QString KIT = QStringLiteral("1111000004");  // "Kit": components Bolt and Nut, extra barcode X-KIT-1

// The buffer writes straight into the byte array, so the picture never touches the disk. The
// colour tells pictures apart, and the size has no bearing on any check.
QByteArray jpegBytes(const QColor& colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Writes a goods catalogue file as the shipped one is made: an SQLite table xtgoods.
void writeCatalogue(const QString& file, const QList<QStringList>& rows)
{
    // SQLite is driven through its own C interface, apart from the program's database connection.
    // The ASSERT lines need a void function and leave only this helper when they fail, not the
    // test that called it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table xtgoods (Barcode text, GoodsName text, Model text, Unit text, PArea text)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // One prepared statement serves all rows. Values are bound rather than written into the SQL,
    // so a row may hold quotes.
    sqlite3_prepare_v2(db, "insert into xtgoods values (?1, ?2, ?3, ?4, ?5)", -1, &st, nullptr);
    for (const QStringList& r : rows) {
        QList<QByteArray> keep;
        for (int i = 0; i < 5; ++i) {
            // value(i) gives an empty string past the end of a short row, so a missing column is
            // stored as empty text. The length -1 below makes SQLite read up to the terminating
            // zero.
            keep << r.value(i).toUtf8();
            sqlite3_bind_text(st, i + 1, keep.last().constData(), -1, SQLITE_TRANSIENT);
        }
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        // A stepped statement has to be reset before it takes new bindings. Without this the binds
        // for the second row would be refused.
        sqlite3_reset(st);
    }
    // The statement goes before the connection, since sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Digits at even positions, counted from 0, weigh 1 and those at odd positions weigh 3. For
// 6901234567892 the first twelve give 26 + 3 x 34 = 128, the distance to the next ten is 2, and
// the last digit is 2, so the code is valid.
bool validEan13(const QString& code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        if (!code[i].isDigit())
            return false;
        sum += code[i].digitValue() * (i % 2 ? 3 : 1);
    }
    // The outer remainder turns a distance of 10 into 0 when the sum is already a multiple of ten.
    // A last character that is no digit has the value -1 and therefore never matches.
    return code[12].digitValue() == (10 - sum % 10) % 10;
}

// Gives each test a new card and clean hooks. A test normally seeds rows, calls open(), works the
// widgets as an operator would, clicks save, and then compares the message boxes and the stored
// rows with what it expects.
class GoodsCard : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the card is built on what it prepares. Both hooks
        // are cleared before the card exists, so nothing set by an earlier test can reach it.
        BaseDataTest::SetUp();
        GoodsCatalogueOverride().clear();
        GoodsPickerForCard() = nullptr;
        card = std::make_unique<TfrmGoodsEdit>(&owner);
    }
    void TearDown() override
    {
        // The card is destroyed while the base fixture is still up. The hooks are cleared as well,
        // because tests store lambdas there that capture their own locals by reference, and those
        // are gone once the test body has returned.
        card.reset();
        GoodsCatalogueOverride().clear();
        GoodsPickerForCard() = nullptr;
        BaseDataTest::TearDown();
    }

    // Tests count on these totals: four goods, two component lines and one extra barcode. Every
    // goods has CombineFlag 1, so the first click on the combine box of an opened one clears the
    // flag. Washer has neither barcode nor model, which leaves nulls in the data.
    void seedGoods()
    {
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, Model, CombineFlag) values "
                        "('1111000001', '00007', 'Bolt', '6900000000017', 'pc', 'M6', 1), "
                        "('1111000002', 'A-2', 'Nut', null, 'pc', 'M6', 1), "
                        "('1111000003', 'A-3', 'Washer', null, 'pc', null, 1), "
                        "('1111000004', 'K-1', 'Kit', 'KIT-MAIN', 'set', null, 1)");
        ExecPlain(db(), "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values "
                        "('1111000004', '1111000001', 4, 0), ('1111000004', '1111000002', 4, 1.5)");
        ExecPlain(db(), "insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values ('1111000004', 'X-KIT-1', 2)");
    }

    // Mode 1 is a new goods, 2 edits the goods of the given key and 3 only views it. A new card
    // gets the condition 1=2, so its query finds no rows. The fields are filled before show(), and
    // a test may call this again on the same card.
    void open(int edit, const QString& key = {})
    {
        QString sql;
        GetModuleSQL(QStringLiteral("SQLGoods"), sql);
        card->strTableName = QStringLiteral("JBGoods");
        card->strTableKey = QStringLiteral("GoodsNo");
        card->strBaseSQL = FillCondition(sql, edit == 1 ? QStringLiteral("1=2") : QStringLiteral("1=1"));
        card->strKeyValue = key;
        card->intEdit = edit;
        card->show();
    }

    // Types into an edit as the operator would (the bound column follows).
    static void type(QLineEdit* edit, const QString& text)
    {
        // Selecting everything first makes the typed text replace the old content instead of being
        // added to it.
        edit->setFocus();
        edit->selectAll();
        // Only printable ASCII other than the dollar sign goes through key events. One character
        // outside that range sends the whole text down the other path.
        bool keyable = true;
        for (QChar ch : text)
            keyable = keyable && ch.unicode() >= 0x20 && ch.unicode() < 0x7f && ch != u'$';
        // keyClicks with an empty text would press nothing and leave the old content, so the
        // selection is deleted with a key instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else if (keyable)
            QTest::keyClicks(edit, text);
        else {
            // Characters the test keyboard cannot type arrive as an edit of the whole text.
            edit->setText(text);
            // setText() does not emit textEdited, the signal Qt keeps for changes made by the
            // user. It is sent by hand so that whatever listens for typing sees this change too.
            emit edit->textEdited(text);
        }
    }

    QVariant stored(const QString& sql, const QVariantList& values = {}) { return ScalarQuery(db(), sql, values); }
    // A null or non-numeric result becomes 0 here. Use stored() where null and zero have to be
    // told apart.
    int count(const QString& sql, const QVariantList& values = {}) { return stored(sql, values).toInt(); }

    // The keys come back in row order, so comparing the list checks the order of the lines as well
    // as their content.
    QStringList componentKeys() const
    {
        QStringList out;
        DataSet& ds = *card->dtsGoodsCombine;
        ds.checkBrowseMode();
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, ds.fieldIndex(QStringLiteral("CGoodsNo"))).toString();
        return out;
    }

    // The tab is asked and not the page, because a QTabWidget hides every page but the current one
    // even while their tabs are shown.
    bool combinePageVisible() const { return card->pgcGoods->isTabVisible(card->pgcGoods->indexOf(card->tsCombine)); }

    // Declared before the card so that it is destroyed after it. The card is a child of this
    // widget and is also held by a unique_ptr; were the owner to go first, the card would be
    // deleted twice.
    QWidget owner;
    std::unique_ptr<TfrmGoodsEdit> card;
};

// ---- required fields and unit pairs

struct UnitCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold letters and
    // digits only.
    const char* name;
    const char* baseUnit;
    const char* smallUnit;
    const char* smallQty;
    const char* bigUnit;
    const char* bigQty;
    const char* message;   // empty: saved
};

// Each case is a test of its own with a new card and its own setup, so no case sees the rows saved
// by another.
class GoodsCardUnits : public GoodsCard, public ::testing::WithParamInterface<UnitCase> {};

// Fills in all three units and both contents of a new goods, empty ones included, then saves once.
// A refused card must stay open with the table still empty, while a saved one closes.
TEST_P(GoodsCardUnits, UnitPairsAreCheckedBeforeAnythingIsWritten)
{
    const UnitCase c = GetParam();
    open(1);
    type(card->suidbGoodsCode, "U-1");
    type(card->suidbGoodsName, "Rope");
    type(card->suidbBaseUnit, c.baseUnit);
    type(card->suidbSmallUnit, c.smallUnit);
    type(card->suidbSmallUnitQty, c.smallQty);
    type(card->suidbBigUnit, c.bigUnit);
    type(card->suidbBigUnitQty, c.bigQty);
    card->suibtSave->click();
    if (QString::fromUtf8(c.message).isEmpty()) {
        EXPECT_EQ(count("select count(*) from JBGoods where GoodsCode='U-1'"), 1);
        EXPECT_FALSE(card->isVisible());
    } else {
        // The whole list is compared, so a second box would fail the test just as a wrong text
        // would.
        EXPECT_EQ(boxes->messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(count("select count(*) from JBGoods"), 0);
        EXPECT_TRUE(card->isVisible());
    }
}

const char* const kNeedsBase = "大件或小件单位不为空时，基本单位不能为空！";
// The same text covers both halves of a broken pair: a unit without its content, and a content
// without its unit.
const char* const kNeedsQty = "大件或小件单位不为空时，内装数不能为空！";

// In SmallUnitWithoutBaseUnit the pair box/10 is complete, so only the missing base unit can be
// the cause. BigUnitWithoutContent has a complete small pair beside the broken big one, which
// shows that one good pair does not excuse the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsCardUnits,
    ::testing::Values(UnitCase{"SmallUnitWithoutContent", "pc", "box", "", "", "", kNeedsQty},
                      UnitCase{"SmallUnitWithoutBaseUnit", "", "box", "10", "", "", kNeedsBase},
                      UnitCase{"BigUnitWithoutBaseUnit", "", "", "", "case", "12", kNeedsBase},
                      UnitCase{"BigContentWithoutUnit", "pc", "", "", "", "12", kNeedsQty},
                      UnitCase{"BigUnitWithoutContent", "pc", "box", "10", "case", "", kNeedsQty},
                      UnitCase{"AllPairsComplete", "pc", "box", "10", "case", "12", ""},
                      UnitCase{"BaseUnitOnly", "pc", "", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CodeCase {
    const char* name;
    // Codes stored before the card opens, one goods for each, in the order given.
    QStringList existingCodes;
    const char* expected;
};

class GoodsCardCodes : public GoodsCard, public ::testing::WithParamInterface<CodeCase> {};

// The code edit is left untouched and only a name is typed, so the code found afterwards was
// assigned during the save. The row is looked up by name because its code is the thing under test.
TEST_P(GoodsCardCodes, AnEmptyCodeTakesTheNextFiveDigitCode)
{
    const CodeCase c = GetParam();
    int n = 0;
    // A braced list is evaluated from left to right, so the name further along already uses the
    // raised n.
    for (const QString& code : c.existingCodes)
        ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values (?, ?, ?)",
                  {QStringLiteral("11119%05d").arg(++n), code, QStringLiteral("g") + QString::number(n)});
    open(1);
    type(card->suidbGoodsName, "Fresh");
    card->suibtSave->click();
    EXPECT_EQ(stored("select GoodsCode from JBGoods where GoodsName='Fresh'").toString(), QString::fromUtf8(c.expected));
}

// Only codes of exactly five digits count. With 00007, 00041, A-9 and 9 present the largest is
// 00041 and the next is 00042; with A-1, 123 and 123456 none qualifies, so numbering begins at
// 00001.
INSTANTIATE_TEST_SUITE_P(Cases, GoodsCardCodes,
                         ::testing::Values(CodeCase{"EmptyTable", {}, "00001"},
                                           CodeCase{"NoFiveDigitCode", {"A-1", "123", "123456"}, "00001"},
                                           CodeCase{"LargestPlusOne", {"00007", "00041", "A-9", "9"}, "00042"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsCard, EmptyNameIsRefusedWithItsCaption)
{
    // A code is typed so that the name is the only thing missing, and the one message expected can
    // come from nothing else.
    open(1);
    type(card->suidbGoodsCode, "N-0");
    card->suibtSave->click();
    EXPECT_EQ(boxes->messages(), QStringList{"【商品名称】不能为空"});
    EXPECT_EQ(count("select count(*) from JBGoods"), 0);
}

// ---- components

TEST_F(GoodsCard, PickedGoodsBecomeComponentLinesInTheirOrder)
{
    // AddComponentByText() finds no goods for the text and asks the hook for a picker. The card
    // shows the returned dialog, and the callback given to onNextDialog sends the picks to the
    // dialog's parent while it is up. Each pick then becomes a component line.
    seedGoods();
    QString askedCode, askedWhere;
    GoodsPickerForCard() = [&](QWidget* owner, const QString& code, const QString&, const QString& where) {
        askedCode = code;
        askedWhere = where;
        return new QDialog(owner);
    };
    // The picker sends its three picks to its owner while it is open.
    onNextDialog([&](QDialog* picker) {
        SendGoodsPicked(picker->parentWidget(), B3.toInt(), 1);
        SendGoodsPicked(picker->parentWidget(), B1.toInt(), 1);
        SendGoodsPicked(picker->parentWidget(), B2.toInt(), 2);
    });
    open(1);
    type(card->suidbGoodsName, "Box set");
    card->suidbCombine->click();
    EXPECT_TRUE(combinePageVisible());
    // The hook and the dialog callback must both be in place by now, since the picker opens and
    // closes inside this call.
    card->AddComponentByText("no such goods");
    EXPECT_EQ(askedCode, "no such goods");
    EXPECT_EQ(askedWhere.trimmed(), "CombineFlag=1");
    // The picks were sent as Washer, Bolt, Nut, which is neither key order nor code order, so any
    // sorting would show here.
    EXPECT_EQ(componentKeys(), (QStringList{B3, B1, B2}));
    card->suibtSave->click();
    const QString key = stored("select GoodsNo from JBGoods where GoodsName='Box set'").toString();
    // No quantity was entered, so this also fixes 1 as the quantity a picked line starts with.
    EXPECT_EQ(count("select count(*) from JBGoodsCombine where GoodsNo=? and Quantity=1", {key}), 3);
}

TEST_F(GoodsCard, AComponentFoundByExactNameOrCodeNeedsNoPicker)
{
    seedGoods();
    open(1);
    card->suidbCombine->click();
    // Both texts differ in case from the stored "Washer" and "A-2", so the match must ignore case.
    // One is found by name and the other by code.
    for (const auto& [text, key] : {std::pair{"washer", B3}, std::pair{"a-2", B2}}) {
        card->AddComponentByText(QString::fromUtf8(text));
        // value() reads the current record, so the line just added has to be the current one.
        EXPECT_EQ(card->dtsGoodsCombine->value("CGoodsNo").toString(), key) << text;
    }
    EXPECT_EQ(modalShown, 0);
}

TEST_F(GoodsCard, TheSameComponentTwiceLeavesOneLine)
{
    seedGoods();
    open(1);
    type(card->suidbGoodsName, "Pair");
    card->suidbCombine->click();
    // The picks go straight to the card without any dialog. The second differs in its last
    // argument, yet it is refused because the goods is the same.
    SendGoodsPicked(card.get(), B1.toInt(), 1);
    SendGoodsPicked(card.get(), B1.toInt(), 2);
    EXPECT_EQ(boxes->messages(), QStringList{"【Bolt】已存在"});
    EXPECT_EQ(componentKeys(), QStringList{B1});
    card->suibtSave->click();
    EXPECT_EQ(count("select count(*) from JBGoodsCombine c join JBGoods g on g.GoodsNo=c.GoodsNo where g.GoodsName='Pair'"), 1);
}

TEST_F(GoodsCard, ClearingTheCombineFlagDeletesTheComponents)
{
    seedGoods();
    open(2, KIT);
    EXPECT_TRUE(combinePageVisible());
    EXPECT_EQ(componentKeys(), (QStringList{B1, B2}));
    // The seeded flag is 1, so this click clears it. The page disappears at once, while the stored
    // lines are looked at after the save.
    card->suidbCombine->click();
    EXPECT_FALSE(combinePageVisible());
    card->suibtSave->click();
    EXPECT_EQ(count("select count(*) from JBGoodsCombine where GoodsNo=?", {KIT}), 0);
    EXPECT_EQ(count("select CombineFlag from JBGoods where GoodsNo=?", {KIT}), 0);
}

// A goods may not be its own component, directly or through the bills below the
// component: the card refuses the save before anything is written. Kit is made of Bolt
// and Nut; Nut is made of Washer here.
struct CycleCase {
    // May contain spaces here, since the suite's name function replaces them.
    const char* name;
    const char* goods;       // the card opened
    const char* component;   // the goods picked as its component
    const char* message;     // empty: saved
};

class GoodsCardCycles : public GoodsCard, public ::testing::WithParamInterface<CycleCase> {};

// Opens one goods, picks another through the components grid and saves. A refusal must leave the
// stored lines as they were, and an accepted pick must add exactly one.
TEST_P(GoodsCardCycles, AComponentMadeOfTheGoodsIsRefused)
{
    const CycleCase& c = GetParam();
    seedGoods();
    ExecPlain(db(), "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values ('1111000002', '1111000003', 2, 0)");
    const QString goods = QString::fromLatin1(c.goods);
    const QString component = QString::fromLatin1(c.component);
    // Kit starts with two lines, Nut with one, Bolt and Washer with none, so the expectations are
    // set against this count and not a fixed number.
    const int before = count("select count(*) from JBGoodsCombine where GoodsNo=?", {goods});
    GoodsPickerForCard() = [](QWidget* owner, const QString&, const QString&, const QString&) { return new QDialog(owner); };
    onNextDialog([&](QDialog* picker) { SendGoodsPicked(picker->parentWidget(), component.toInt(), 2); });
    open(2, goods);
    ASSERT_TRUE(combinePageVisible());
    card->pgcGoods->setCurrentWidget(card->tsCombine);
    // The clerk double-clicks the code cell of the components grid and picks the goods.
    TBrimGrid* grid = card->dbgGoodsCombine;
    // The column is found by the field name kept under the header's UserRole, so neither the
    // column order nor the visible caption matters.
    int codeColumn = -1;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (grid->model()->headerData(i, Qt::Horizontal, Qt::UserRole).toString().compare("GoodsCode", Qt::CaseInsensitive) == 0)
            codeColumn = i;
    ASSERT_GE(codeColumn, 0);
    // Taken before the append, the count equals the zero-based index of the new line: with two
    // lines the new one is row 2.
    const int row = card->dtsGoodsCombine->recordCount();
    card->dtsGoodsCombine->append();   // the line under the last, as the grid's arrow key makes it
    const QPoint at = grid->visualRect(grid->model()->index(row, codeColumn)).center();
    // Item views take mouse events on their viewport, and visualRect() gives coordinates of that
    // viewport. The single click first makes the cell current, as a press by hand would.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    // Proves the pick arrived. Without it, a pick that never reached the card would look the same
    // as a refused save, as neither stores the line.
    ASSERT_TRUE(componentKeys().contains(component));
    // Drops anything shown so far, so the list compared below holds only what the save put up.
    boxes->clear();
    card->suibtSave->click();
    if (*c.message) {
        EXPECT_EQ(boxes->messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(count("select count(*) from JBGoodsCombine where GoodsNo=?", {goods}), before);
        EXPECT_EQ(count("select count(*) from JBGoodsCombine where GoodsNo=? and CGoodsNo=?", {goods, component}), 0);
        EXPECT_EQ(card->pgcGoods->currentWidget(), card->tsCombine);
    } else {
        EXPECT_EQ(count("select count(*) from JBGoodsCombine where GoodsNo=?", {goods}), before + 1);
    }
}

// The third case opens Washer and picks Kit. Kit contains Nut and Nut contains Washer, so the
// circle shows only on the second level. Bolt with Washer is accepted although both lie below Kit,
// because Washer has no components and so never leads back to Bolt.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsCardCycles,
    ::testing::Values(CycleCase{"itself", "1111000004", "1111000004", "【Kit】由本商品组成，不能作为其物料！"},
                      CycleCase{"made of it directly", "1111000001", "1111000004", "【Kit】由本商品组成，不能作为其物料！"},
                      CycleCase{"made of it two levels down", "1111000003", "1111000004", "【Kit】由本商品组成，不能作为其物料！"},
                      CycleCase{"a goods beside it in a bill", "1111000001", "1111000003", ""},
                      CycleCase{"no circle", "1111000002", "1111000001", ""}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "made of it
        // directly" becomes "made_of_it_directly". The cast is needed because isalnum is undefined
        // for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// The service refuses the same circles when a goods is saved without the card's check,
// and the table itself refuses a goods as its own component.
TEST_F(GoodsCard, TheServiceAndTheTableRefuseACircle)
{
    seedGoods();
    ExecPlain(db(), "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values ('1111000002', '1111000003', 2, 0)");
    // The accepted case has to stay last. It replaces Nut's component Washer with Bolt, which cuts
    // the chain from Kit over Nut to Washer that the "two levels down" case depends on.
    const struct {
        const char* name;
        QString goods;
        QString component;
        QString text;
    } cases[] = {
        {"itself", KIT, KIT, "【Kit】由本商品组成，不能作为其物料！"},
        {"made of it", B1, KIT, "【Kit】由本商品组成，不能作为其物料！"},
        {"two levels down", B3, KIT, "【Kit】由本商品组成，不能作为其物料！"},
        {"no circle", B2, B1, ""},
    };
    for (const auto& c : cases) {
        // The check is first called alone. It returns the refusal text, or an empty text when
        // there is no circle.
        EXPECT_EQ(ComponentCycleRefusal(db(), c.goods, {c.component}), c.text) << c.name;
        DataSet row;
        row.open(db(), "select * from JBGoods where GoodsNo=?", {c.goods});
        DataSet components;
        // A one-row component list made without any table. The cast gives the bound parameter a
        // type, which a bare parameter in a select list lacks.
        components.open(db(), "select cast(? as varchar) as CGoodsNo, 1.0 as Quantity, 0.0 as LoseRate", {c.component});
        GoodsParts parts;
        // GoodsParts holds only a pointer, so the data set has to outlive the SaveGoods() call.
        parts.components = &components;
        parts.combined = true;
        const int before = count("select count(*) from JBGoodsCombine where GoodsNo=?", {c.goods});
        // Stays empty when nothing is thrown, so one comparison with the expected text covers both
        // the refused and the accepted cases.
        QString failure;
        try {
            SaveGoods(CurrentSession(), row, false, parts);
        } catch (const DbError& e) {
            failure = e.message();
            EXPECT_EQ(e.kind(), DbFailure::BusinessRule) << c.name;
        }
        EXPECT_EQ(failure, c.text) << c.name;
        // Nut already had one line, so finding 1 and not 2 after the accepted save shows that the
        // new lines replace the old ones.
        EXPECT_EQ(count("select count(*) from JBGoodsCombine where GoodsNo=?", {c.goods}), c.text.isEmpty() ? 1 : before)
            << c.name;
    }
    // The table: a row naming the goods as its own component is refused by its check.
    QSqlQuery q(db());
    // Runs as a plain QSqlQuery so that the driver's error code can be read. SQLSTATE 23514 is a
    // check violation, which tells this refusal apart from a duplicate key or a missing reference.
    EXPECT_FALSE(q.exec("insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values ('1111000003', '1111000003', 1, 0)"));
    EXPECT_EQ(q.lastError().nativeErrorCode(), "23514");
}

// ---- barcodes

struct BarcodeCase {
    const char* name;
    const char* barcode;
    bool refused;
};

class GoodsCardBarcodes : public GoodsCard, public ::testing::WithParamInterface<BarcodeCase> {};

// Changes the main barcode of Kit and saves. A refused barcode must leave KIT-MAIN stored, so the
// test reads the database and not the edit.
TEST_P(GoodsCardBarcodes, TheMainBarcodeMustBeFreeOverMainAndExtraBarcodes)
{
    const BarcodeCase c = GetParam();
    seedGoods();
    open(2, KIT);
    type(card->suidbBarCode, c.barcode);
    card->suibtSave->click();
    if (c.refused) {
        EXPECT_EQ(boxes->messages(), QStringList{"【条码】已存在"});
        EXPECT_EQ(stored("select BarCode from JBGoods where GoodsNo=?", {KIT}).toString(), "KIT-MAIN");
    } else {
        // Only error boxes are looked at here, so a box of another kind does not fail an accepted
        // case.
        EXPECT_TRUE(boxes->messagesOfKind(mbkError).isEmpty());
        EXPECT_EQ(stored("select BarCode from JBGoods where GoodsNo=?", {KIT}).toString(), c.barcode);
    }
    // The extra barcode stays whatever happened.
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode where GoodsNo=? and BarCode='X-KIT-1'", {KIT}), 1);
}

// OwnExtraBarcode is typed in lower case against the stored X-KIT-1, so the comparison ignores
// case and includes the goods' own extra barcodes. The goods' own main barcode is no clash,
// otherwise an unchanged card could not be saved.
INSTANTIATE_TEST_SUITE_P(Cases, GoodsCardBarcodes,
                         ::testing::Values(BarcodeCase{"OwnExtraBarcode", "x-kit-1", true},
                                           BarcodeCase{"AnotherGoodsMainBarcode", "6900000000017", true},
                                           BarcodeCase{"OwnMainBarcodeKept", "KIT-MAIN", false},
                                           BarcodeCase{"FreeBarcode", "6901234567892", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsCard, ExtraBarcodesAreEnteredThroughTheBarcodeDialog)
{
    seedGoods();
    open(2, KIT);
    // Registered before the click, because the dialog runs inside the click and nothing after it
    // executes until the dialog has closed. An ASSERT in here leaves only the callback.
    onNextDialog([](QDialog* d) {
        auto* dlg = qobject_cast<TfrmBarCodeInPut*>(d);
        ASSERT_NE(dlg, nullptr);
        // Begins with the stored X-KIT-1 and must still be accepted, so barcodes are compared
        // whole and not by prefix.
        QTest::keyClicks(dlg->suidbBarCode, "X-KIT-12");
        dlg->rbBigUnit->click();
        dlg->suibtOK->click();
    });
    card->sptADD->click();
    // The new line is in the card's own data set before saving; the stored rows are checked after
    // the save.
    EXPECT_EQ(card->dtsBarCode->recordCount(), 2);
    card->suibtSave->click();
    EXPECT_EQ(count("select UnitType from JBGoodsBarCode where BarCode='X-KIT-12' and GoodsNo=?", {KIT}), 2);
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode where GoodsNo=?", {KIT}), 2);
}

// ---- catalogue

struct CatalogueCase {
    const char* name;
    // When false, the catalogue path points into an empty folder, so the lookup meets a file that
    // does not exist.
    bool fileExists;
    const char* codeBefore;
    const char* typed;
    const char* goodsName;   // expected afterwards
    const char* code;
    const char* unit;
};

class GoodsCardCatalogue : public GoodsCard, public ::testing::WithParamInterface<CatalogueCase> {};

// Points the lookup at a catalogue written for the test, types a barcode and presses Enter. The
// fields are read straight afterwards, so the lookup must be finished when the key press returns.
TEST_P(GoodsCardCatalogue, EnterInTheBarcodeLooksTheCatalogueUp)
{
    const CatalogueCase c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath("sysgoods.db");
    if (c.fileExists)
        writeCatalogue(file, {{"6901234567892", "Green tea", "250g", "tin", "Hangzhou"},
                              {"6907777777773", "Rice", "5kg", "bag", "Harbin"}});
    GoodsCatalogueOverride() = file;
    open(1);
    type(card->suidbGoodsCode, c.codeBefore);
    type(card->suidbBarCode, c.typed);
    QTest::keyClick(card->suidbBarCode, Qt::Key_Return);
    EXPECT_EQ(card->suidbGoodsName->text(), QString::fromUtf8(c.goodsName));
    EXPECT_EQ(card->suidbGoodsCode->text(), QString::fromUtf8(c.code));
    EXPECT_EQ(card->suidbBaseUnit->text(), QString::fromUtf8(c.unit));
    if (QString::fromUtf8(c.goodsName) == "Green tea") {
        EXPECT_EQ(card->suidbModel->text(), "250g");
        EXPECT_EQ(card->suidbProduceArea->text(), "Hangzhou");
        // The edit and the bound column are checked separately, since a text that only reached the
        // widget would not be saved.
        EXPECT_EQ(card->dtsBaseInfo->value("ProduceArea").toString(), "Hangzhou");
    }
    // No question may appear in any case, not even when the barcode is unknown or the file is
    // missing.
    EXPECT_TRUE(boxes->asked.isEmpty());
}

// A miss leaves the code empty; the barcode becomes the code only on a hit with no code typed. The
// quoted text would match every row if it were pasted into the condition, and a goods name would
// then appear. Empty fields show that it was compared as a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsCardCatalogue,
    ::testing::Values(CatalogueCase{"EmptyCodeTakesTheBarcode", true, "", "6901234567892", "Green tea", "6901234567892", "tin"},
                      CatalogueCase{"TypedCodeIsKept", true, "T-1", "6901234567892", "Green tea", "T-1", "tin"},
                      CatalogueCase{"UnknownBarcode", true, "", "6900000000000", "", "", ""},
                      CatalogueCase{"TextIsBoundNotPasted", true, "", "' or '1'='1", "", "", ""},
                      CatalogueCase{"MissingFile", false, "", "6901234567892", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs no card and no database fixture, so it is a plain TEST that reads the catalogue file from
// the program's folder.
TEST(GoodsCatalogueFile, TheShippedCatalogueHoldsValidEan13Barcodes)
{
    const QString file = AppDir() + "/Data/sysgoods.db";
    sqlite3* db = nullptr;
    // Opened read-only so that a missing file is an error. sqlite3_open would create an empty one
    // and fail only later, on the missing table.
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << file.toStdString();
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select Barcode from xtgoods", -1, &st, nullptr), SQLITE_OK);
    QStringList codes;
    // The text pointer is valid only until the next step, so each barcode is copied into a QString
    // straight away.
    while (sqlite3_step(st) == SQLITE_ROW)
        codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Without a lower bound an empty table would pass, as the loop below would check nothing.
    EXPECT_GE(codes.size(), 20);
    for (const QString& code : codes) {
        EXPECT_TRUE(validEan13(code)) << code.toStdString();
        CatalogueGoods g;
        EXPECT_TRUE(LookupGoodsCatalogue(file, code, g));
        EXPECT_FALSE(g.goodsName.isEmpty());
    }
}

// ---- picture

TEST_F(GoodsCard, RemovingThePictureKeepsARowWithoutPictureAndANewChangeNumber)
{
    seedGoods();
    ExecQuery(db(), "insert into JBGoodsPicture (GoodsNo, Picture, DownLogNo) values (?, ?, 5), ('1111000001', null, 9)",
              {KIT, jpegBytes(Qt::red)});
    DownloadPictures("JBGoodsPicture", false);   // the picture cache as a fresh workstation has it
    open(2, KIT);
    EXPECT_FALSE(card->imgPicture->pixmap().isNull());
    card->SpeedButton2->click();
    EXPECT_TRUE(card->blnImageChanged);
    EXPECT_TRUE(card->imgPicture->pixmap().isNull());
    card->suibtSave->click();
    EXPECT_EQ(count("select count(*) from JBGoodsPicture where GoodsNo=? and Picture is null", {KIT}), 1);
    EXPECT_EQ(count("select DownLogNo from JBGoodsPicture where GoodsNo=?", {KIT}), 10);
}

TEST_F(GoodsCard, AChosenPictureIsSavedAsJpeg)
{
    QTemporaryDir dir;
    // The source is a bitmap on purpose, so that finding JPEG bytes in the database proves a
    // conversion took place.
    const QString file = dir.filePath("blue.bmp");
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file));
    // The fixture does not reset this hook, so the test keeps the earlier chooser and puts it back
    // itself. The replacement captures the local file name by reference and must not outlive the
    // test.
    const PictureFileChooser previous = GoodsPictureFileChooser();
    GoodsPictureFileChooser() = [&](QWidget*) { return file; };
    open(1);
    type(card->suidbGoodsName, "Blue");
    card->SpeedButton1->click();
    GoodsPictureFileChooser() = previous;
    card->suibtSave->click();
    const QByteArray bytes = stored("select p.Picture from JBGoodsPicture p join JBGoods g on g.GoodsNo=p.GoodsNo "
                                    "where g.GoodsName='Blue'")
                                 .toByteArray();
    // Every JPEG stream starts with the bytes FF D8, while a bitmap starts with the letters BM.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));   // a JPEG
}

// ---- keep and continue, failing save

TEST_F(GoodsCard, KeepAndContinueStartsACopyWithoutCodeAndBarcode)
{
    open(1);
    type(card->suidbGoodsCode, "C-1");
    type(card->suidbGoodsName, "Cup");
    type(card->suidbBarCode, "6901111111113");
    type(card->suidbBaseUnit, "pc");
    card->suichkContinue->setChecked(true);
    card->suibtSave->click();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->intEdit, 1);
    EXPECT_EQ(card->suidbGoodsCode->text(), "");
    EXPECT_EQ(card->suidbBarCode->text(), "");
    EXPECT_EQ(card->suidbGoodsName->text(), "Cup");
    EXPECT_EQ(card->dtsBaseInfo->value("BaseUnit").toString(), "pc");
    // The column must be null and not just empty text, and the last check finds the copy stored
    // that way.
    EXPECT_TRUE(card->dtsBaseInfo->value("BarCode").isNull());
    type(card->suidbGoodsCode, "C-2");
    card->suibtSave->click();
    // Both rows carry the unit although it was typed once, so the carried value reached the data
    // and not only the screen.
    EXPECT_EQ(count("select count(*) from JBGoods where GoodsName='Cup' and BaseUnit='pc'"), 2);
    EXPECT_EQ(count("select count(*) from JBGoods where GoodsCode='C-2' and BarCode is null"), 1);
}

// Bolt's code makes the save fail while the card also holds an extra barcode and a component. None
// of the three may be stored, and the card must keep them all, so that correcting the code is
// enough for a second save.
TEST_F(GoodsCard, AFailingSaveRollsBackTheRowItsBarcodesAndComponents)
{
    seedGoods();
    onNextDialog([](QDialog* d) {
        auto* dlg = qobject_cast<TfrmBarCodeInPut*>(d);
        QTest::keyClicks(dlg->suidbBarCode, "EXTRA-1");
        dlg->suibtOK->click();
    });
    open(1);
    type(card->suidbGoodsCode, "00007");   // the code of Bolt
    type(card->suidbGoodsName, "Copy");
    card->sptADD->click();
    card->suidbCombine->click();
    SendGoodsPicked(card.get(), B2.toInt(), 2);
    card->suibtSave->click();
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"保存失败，已存在相同编号"});
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->dtsBaseInfo->state(), DataSet::State::Edit);   // back to editing
    // These are the seeded totals, so the failed save left no row in any of the three tables.
    EXPECT_EQ(count("select count(*) from JBGoods"), 4);
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode where BarCode='EXTRA-1'"), 0);
    EXPECT_EQ(count("select count(*) from JBGoodsCombine"), 2);

    // Corrected, the same card saves everything it held.
    type(card->suidbGoodsCode, "00008");
    card->suibtSave->click();
    const QString key = stored("select GoodsNo from JBGoods where GoodsCode='00008'").toString();
    // Follows directly after 1111000004, the largest seeded key.
    EXPECT_EQ(key, "1111000005");
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode where BarCode='EXTRA-1' and GoodsNo=?", {key}), 1);
    EXPECT_EQ(count("select count(*) from JBGoodsCombine where GoodsNo=? and CGoodsNo=?", {key, B2}), 1);
}

// The name is changed along with the barcode as a witness: it must still read "Kit" afterwards,
// which shows that the goods row was not written either.
TEST_F(GoodsCard, AnExtraBarcodeThatIsAMainBarcodeFailsTheWholeSave)
{
    seedGoods();
    open(2, KIT);
    onNextDialog([](QDialog* d) {
        auto* dlg = qobject_cast<TfrmBarCodeInPut*>(d);
        QTest::keyClicks(dlg->suidbBarCode, "kit-main");   // its own stored main barcode
        dlg->suibtOK->click();
    });
    card->sptADD->click();
    type(card->suidbGoodsName, "Kit 2");
    card->suibtSave->click();
    // The clash names the barcode.
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"保存失败！出错原因：【条码】kit-main已存在"});
    EXPECT_EQ(stored("select GoodsName from JBGoods where GoodsNo=?", {KIT}).toString(), "Kit");
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode where GoodsNo=?", {KIT}), 1);
}

TEST_F(GoodsCard, ANewGoodsTakesTheOwnersCategoryAndShowsItsStockPerStore)
{
    seedGoods();
    ExecPlain(db(), "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) "
                    "values ('11110001', '01', 'Hardware', 0, '11110001')");
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '001', 'Main'), ('S2', '002', 'Annex')");
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('1111000004', 'S2', 7)");
    // The category comes from these fields and not from the form, so they must be set before the
    // card is opened.
    card->strTypeNOValue = "11110001";
    card->strTypeNameValue = "Hardware";
    open(1);
    EXPECT_EQ(card->edtGoodsType->text(), "Hardware");
    type(card->suidbGoodsName, "Hinge");
    card->suibtSave->click();
    EXPECT_EQ(stored("select GoodsTypeNo from JBGoods where GoodsName='Hinge'").toString(), "11110001");

    // The same card is opened again for an existing goods, so the category preset for the new one
    // is removed first.
    card->strTypeNOValue.clear();
    open(2, KIT);
    ASSERT_EQ(card->dtsGoodsStore->recordCount(), 2);   // every store, with or without stock
    // Row 0 is Main and row 1 is Annex. A store without stock shows null and not 0, which is why
    // the two rows are checked differently.
    EXPECT_EQ(card->dtsGoodsStore->valueAt(1, card->dtsGoodsStore->fieldIndex("Quantity")).toString(), "7");
    EXPECT_TRUE(card->dtsGoodsStore->valueAt(0, card->dtsGoodsStore->fieldIndex("Quantity")).isNull());
}

TEST_F(GoodsCard, TheStoreGridShowsEachStoresCostAndValueAsPostingsLeaveThem)
{
    seedGoods();
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '001', 'Main'), ('S2', '002', 'Annex')");
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('1111000004', 'S2', 7)");
    // A receipt of 3 at 12 into S1, as a posting moves cost and stock: the cost over
    // both stores becomes (7 x 0 + 3 x 12) / 10 = 3.6, and each store holds it.
    ExecPlain(db(), "select P_UpdateCostPrice('1111000004', 3, 12, 0); "
                    "select * from P_InOutCurrStock('1111000004', 'S1', 3, 1, 0)");
    open(2, KIT);
    ASSERT_EQ(card->dtsGoodsStore->recordCount(), 2);
    // Normalising drops trailing zeros, so 3.600 and 3.6 give the same text whatever scale the
    // column has.
    const auto figure = [&](int row, const char* field) {
        return Decimal::fromVariant(card->dtsGoodsStore->valueAt(row, card->dtsGoodsStore->fieldIndex(field)))
            .normalized()
            .toNormalizedString()
            .toStdString();
    };
    // Written as one line of text, so a failure shows all three figures together. The two amounts,
    // 10.8 and 25.2, add up to 36, the value of the 3 received at 12.
    EXPECT_EQ(figure(0, "Quantity") + " x " + figure(0, "CostPrice") + " = " + figure(0, "Amount"), "3 x 3.6 = 10.8");
    EXPECT_EQ(figure(1, "Quantity") + " x " + figure(1, "CostPrice") + " = " + figure(1, "Amount"), "7 x 3.6 = 25.2");
}

// Besides the disabled widgets, the test clicks the add and remove buttons and calls
// AddComponentByText() directly. The refusal must therefore also hold in the method, which is
// reachable without any button.
TEST_F(GoodsCard, ViewingRefusesEveryChange)
{
    seedGoods();
    open(3, KIT);
    EXPECT_FALSE(card->suibtSave->isEnabled());
    EXPECT_FALSE(card->suidbGoodsName->isEnabled());
    EXPECT_TRUE(card->dbgGoodsCombine->isReadOnly());
    card->sptADD->click();
    card->SpeedButton2->click();
    card->AddComponentByText("Washer");
    EXPECT_EQ(modalShown, 0);
    EXPECT_FALSE(card->blnImageChanged);
    EXPECT_EQ(componentKeys(), (QStringList{B1, B2}));
}

TEST_F(GoodsCard, TheCardIsRegisteredAsAnEditor)
{
    // The windows must be registered before CreateEditor() can find the class by its name. The
    // unique_ptr deletes the editor before the fixture's owner goes, so the parent link does no
    // harm.
    InstallGoodsCardWindows();
    std::unique_ptr<TfrmRootSet> editor(CreateEditor("TfrmGoodsEdit", &owner));
    EXPECT_NE(qobject_cast<TfrmGoodsEdit*>(editor.get()), nullptr);
}

// Sends each string through the catalogue, the barcode check, the component search and the save,
// and expects it back unchanged. The strings must differ from one another, because each is stored
// as a main barcode and the next must still count as unused.
TEST_F(GoodsCard, HostileTextIsOnlyEverData)
{
    seedGoods();
    QTemporaryDir dir;
    const QString catalogue = dir.filePath("sysgoods.db");
    writeCatalogue(catalogue, {{"6901234567892", "Green tea", "250g", "tin", "Hangzhou"}});
    QStringList asked;
    // Returning no dialog stands for a picker that offers nothing; the hook is used only to record
    // what was asked.
    GoodsPickerForCard() = [&](QWidget*, const QString& code, const QString&, const QString&) {
        asked << code;
        return nullptr;
    };
    int n = 0;
    for (const QString& text : testsupport::InjectionStrings()) {
        CatalogueGoods g;
        EXPECT_FALSE(LookupGoodsCatalogue(catalogue, text, g)) << text.toStdString();
        open(1);
        // Text that altered the condition could make it true for the seeded rows, and the barcode
        // would then be reported as used.
        EXPECT_FALSE(card->IsBarcodeUsed(text)) << text.toStdString();
        card->suidbCombine->click();
        card->AddComponentByText(text);   // found nowhere: the picker is asked
        type(card->suidbGoodsCode, QStringLiteral("I-%1").arg(++n));
        type(card->suidbGoodsName, text);
        type(card->suidbBarCode, text);
        card->suibtSave->click();
        EXPECT_EQ(stored("select GoodsName from JBGoods where GoodsCode=?", {QStringLiteral("I-%1").arg(n)}).toString(), text);
        EXPECT_EQ(stored("select BarCode from JBGoods where GoodsCode=?", {QStringLiteral("I-%1").arg(n)}).toString(), text);
    }
    // Equal lists mean the picker was asked once per string, in order and with the text untouched.
    EXPECT_EQ(asked, testsupport::InjectionStrings());
    EXPECT_EQ(count("select count(*) from JBGoods"), 4 + n);
    EXPECT_TRUE(RecordExists("XTSqlData", "DataNo", "SQLGoods"));
}

// A text holding a NUL comes into the card only by paste. The save refuses it naming
// the field in the program's words, before anything reaches the server.
TEST_F(GoodsCard, ATextHoldingANulIsRefusedNamingTheField)
{
    seedGoods();
    const int before = count("select count(*) from JBGoods");
    int n = 0;
    for (const QString& nul : testsupport::NulStrings()) {
        // The text is shown as hex in failure messages, since a NUL would not be visible there.
        SCOPED_TRACE(nul.toUtf8().toHex().toStdString());
        open(1);
        type(card->suidbGoodsCode, QStringLiteral("NUL-%1").arg(++n));
        QGuiApplication::clipboard()->setText(nul);
        card->suidbGoodsName->setFocus();
        card->suidbGoodsName->selectAll();
        QTest::keyClick(card->suidbGoodsName, Qt::Key_V, Qt::ControlModifier);
        // Confirms that the NUL survived the clipboard and the edit. If it had been dropped on the
        // way, the save would rightly succeed and the later checks would mislead.
        ASSERT_TRUE(card->suidbGoodsName->text().contains(QChar(0)));
        boxes->clear();
        card->suibtSave->click();
        ASSERT_FALSE(boxes->messages().isEmpty());
        EXPECT_EQ(boxes->messages().last(), QStringLiteral("【商品名称】不能含有空字符"));
        EXPECT_EQ(count("select count(*) from JBGoods where GoodsCode = ?", {QStringLiteral("NUL-%1").arg(n)}), 0);
        // The answer is queued before reject(), which asks about the unsaved changes. The card is
        // then free for the next round.
        boxes->answerNext(mrYes);   // leave the card without saving
        card->reject();
    }
    EXPECT_EQ(count("select count(*) from JBGoods"), before);
}

// Half a character pasted into the name or the memo has no form the server takes: the
// save refuses it naming the field, instead of storing "?" and saying it saved.
TEST_F(GoodsCard, HalfACharacterIsRefusedNamingTheFieldAndNothingIsStored)
{
    seedGoods();
    const int before = count("select count(*) from JBGoods");
    int n = 0;
    // Each string is tried in the name first and then in the memo, with the counter running on so
    // that every attempt has its own code.
    for (const bool memo : {false, true}) {
        for (const QString& half : testsupport::HalfCharacterStrings()) {
            SCOPED_TRACE(half.toUtf8().toHex().toStdString());
            open(1);
            type(card->suidbGoodsCode, QStringLiteral("HALF-%1").arg(++n));
            // A valid name comes first so that in the memo rounds the memo is the only fault. In
            // the name rounds the paste replaces it.
            type(card->suidbGoodsName, QStringLiteral("半字"));
            QGuiApplication::clipboard()->setText(half);
            if (memo) {
                card->suidbMemo->setFocus();
                QTest::keyClick(card->suidbMemo, Qt::Key_V, Qt::ControlModifier);
                ASSERT_EQ(card->suidbMemo->toPlainText(), half);
            } else {
                card->suidbGoodsName->setFocus();
                card->suidbGoodsName->selectAll();
                QTest::keyClick(card->suidbGoodsName, Qt::Key_V, Qt::ControlModifier);
                ASSERT_EQ(card->suidbGoodsName->text(), half);
            }
            boxes->clear();
            card->suibtSave->click();
            EXPECT_EQ(boxes->messages(),
                      QStringList{memo ? QStringLiteral("【备注】含有无法保存的字符") : QStringLiteral("【商品名称】含有无法保存的字符")});
            EXPECT_EQ(count("select count(*) from JBGoods where GoodsCode = ?", {QStringLiteral("HALF-%1").arg(n)}), 0);
            boxes->answerNext(mrYes);   // leave the card without saving
            card->reject();
        }
    }
    EXPECT_EQ(count("select count(*) from JBGoods"), before);
}

TEST_F(GoodsCard, CategoryAndBrandArePickedFromTheirLists)
{
    ExecPlain(db(), "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) "
                    "values ('11110001', '01', 'Hardware', 0, '11110001')");
    // One brand is stopped, one has flag 0 and one has a null flag. The list must offer the last
    // two, so null counts as not stopped.
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName, StopFlag) values "
                    "('BR1', '01', 'Acme', 0), ('BR2', '02', 'Gone', 1), ('BR3', '03', 'Zeta', null)");
    // Stands in for the operator in the category tree: it selects the first node under the root
    // and returns it as the choice.
    onNextDialog([](QDialog* d) {
        auto* tree = qobject_cast<TfrmTypeBase*>(d);
        ASSERT_NE(tree, nullptr);
        tree->suitreeBase->setCurrentItem(tree->rootNode()->child(0));
        tree->ReturnSelectedType();
    });
    open(1);
    QStringList brands;
    for (int i = 0; i < card->cmbBrand->count(); ++i)
        brands << card->cmbBrand->itemText(i);
    EXPECT_EQ(brands, (QStringList{"", "Acme", "Zeta"}));   // stopped brands are not offered
    card->edtGoodsType->setFocus();
    QTest::keyClick(card->edtGoodsType, Qt::Key_Return);   // Enter in the category edit opens the tree
    EXPECT_EQ(modalShown, 1);
    EXPECT_EQ(card->edtGoodsType->text(), "Hardware");
    // The list is blank, Acme, Zeta, so index 2 is Zeta with key BR3. setCurrentIndex() does not
    // emit activated, which Qt sends only for a choice by the user, so the signal is emitted by
    // hand.
    card->cmbBrand->setCurrentIndex(2);
    emit card->cmbBrand->activated(2);
    type(card->suidbGoodsName, "Anvil");
    card->suibtSave->click();
    EXPECT_EQ(stored("select GoodsTypeNo from JBGoods where GoodsName='Anvil'").toString(), "11110001");
    EXPECT_EQ(stored("select BrandNo from JBGoods where GoodsName='Anvil'").toString(), "BR3");
}

TEST_F(GoodsCard, ADoubleClickShowsAnExtraBarcodeReadOnly)
{
    seedGoods();
    open(2, KIT);
    // Starting at -1, a value no dialog returns here, the checks below also fail if the dialog
    // never opened.
    int shownEdit = -1, shownType = -1;
    QString shownCode;
    onNextDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<TfrmBarCodeInPut*>(d);
        shownEdit = dlg->blnEdit;
        shownType = dlg->intBarType;
        shownCode = dlg->suidbBarCode->text();
        EXPECT_TRUE(dlg->suidbBarCode->isReadOnly());
    });
    // The handler is called without a mouse position, so the row to show is made current first.
    card->grdBarCode->setCurrentIndex(card->grdBarCode->model()->index(0, 0));
    card->grdBarCodeDblClick();
    EXPECT_EQ(shownEdit, 0);
    EXPECT_EQ(shownType, 2);
    EXPECT_EQ(shownCode, "X-KIT-1");
    // The line leaves the card's data set at once; the stored row is checked after the save.
    card->spdDelete->click();
    EXPECT_EQ(card->dtsBarCode->recordCount(), 0);
    card->suibtSave->click();
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode where GoodsNo=?", {KIT}), 0);
}

// ---- barcode dialog

struct BarDialogCase {
    const char* name;
    // Only 1 allows entry. The cases use both 0 and 2 for show-only, so this is not a plain yes or
    // no.
    int blnEdit;
    // 0 is the base unit, 1 the small and 2 the big one. Any other value, such as 7 in the last
    // case, leaves all three buttons unchecked.
    int barType;
    const char* barcode;
};

class BarCodeDialog : public testsupport::BaseDataTest, public ::testing::WithParamInterface<BarDialogCase> {};

TEST_P(BarCodeDialog, ShowOnlyDisablesEntryAndCancelReturnsNothing)
{
    const BarDialogCase c = GetParam();
    QWidget owner;
    TfrmBarCodeInPut dlg(&owner);
    dlg.strBarCode = QString::fromUtf8(c.barcode);
    dlg.intBarType = c.barType;
    dlg.blnEdit = c.blnEdit;
    // The checks run while the dialog is open, because its state is set up for showing and
    // ShowModal() returns only after it has closed.
    onNextDialog([&](QDialog*) {
        const bool editable = c.blnEdit == 1;
        EXPECT_EQ(dlg.suibtOK->isEnabled(), editable);
        EXPECT_EQ(dlg.suidbBarCode->isReadOnly(), !editable);
        for (QRadioButton* r : {dlg.rbBaseUnit, dlg.rbSmallUnit, dlg.rbBigUnit})
            EXPECT_EQ(r->isEnabled(), editable);
        const QList<QRadioButton*> radios{dlg.rbBaseUnit, dlg.rbSmallUnit, dlg.rbBigUnit};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radios[i]->isChecked(), i == c.barType) << i;
        EXPECT_EQ(dlg.suidbBarCode->text(), QString::fromUtf8(c.barcode));
        dlg.suibtCancel->click();
    });
    ShowModal(&dlg);
    // Cancel must empty the field even when a barcode was passed in, so a caller can take an empty
    // text as nothing entered.
    EXPECT_EQ(dlg.strBarCode, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BarCodeDialog,
                         ::testing::Values(BarDialogCase{"ShowOnlySmallUnit", 0, 1, "6901234567892"},
                                           BarDialogCase{"ShowOnlyOtherFlag", 2, 2, "X-1"},
                                           BarDialogCase{"EntryBaseUnit", 1, 0, ""},
                                           BarDialogCase{"EntryUnknownUnitSelectsNone", 1, 7, "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsCard, TheBarcodeDialogRefusesAnEmptyBarcodeAndReturnsTheUnit)
{
    QWidget owner;
    TfrmBarCodeInPut dlg(&owner);
    dlg.blnEdit = 1;
    dlg.intBarType = 7;
    onNextDialog([&](QDialog*) {
        // The first click meets an empty edit, and the dialog must stay open so that the second
        // attempt can follow in the same showing.
        dlg.suibtOK->click();
        EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"【条形码】不能为空"});
        EXPECT_TRUE(dlg.isVisible());
        QTest::keyClicks(dlg.suidbBarCode, "B-1");
        dlg.suibtOK->click();   // no unit chosen: the unit stays as it came
    });
    ShowModal(&dlg);
    EXPECT_EQ(dlg.strBarCode, "B-1");
    EXPECT_EQ(dlg.intBarType, 7);
    // The same dialog is shown again still holding B-1. This time a unit is chosen and F5 takes
    // the place of the OK button.
    onNextDialog([&](QDialog*) {
        dlg.rbSmallUnit->click();
        // Qt delivers window shortcuts only to the active window, so the dialog is made active
        // before the key is sent.
        QApplication::setActiveWindow(&dlg);
        QTest::keyClick(dlg.suidbBarCode, Qt::Key_F5);
    });
    ShowModal(&dlg);
    EXPECT_EQ(dlg.intBarType, 1);
    EXPECT_EQ(dlg.strBarCode, "B-1");
}

} // namespace
