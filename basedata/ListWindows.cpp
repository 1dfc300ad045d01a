/*
 * Runs a whole family of base-data lists with one window class, each described by a row of a table
 * instead of a subclass. A row names the query, table, key, fields and editor, plus optional
 * reports, sums, value translation and drill target. The constructor copies the row into the
 * inherited settings and connects what it asks for; IniForm and initDbGrid add the report menu,
 * footers and translated choices once the base class has done its part. Windows are built from a
 * row directly or by class name, and RegisterListWindow offers a row to the window factory.
 */
#include "ListWindows.h"

#include "BalanceType.h"
#include "BrandInfo.h"
#include "ClientLevel.h"
#include "CounterEdits.h"
#include "CounterMasterEdits.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Grid/GridChoices.h"
#include "InOutTypeInfo.h"
#include "Language.h"
#include "LanguageDataSet.h"
#include "Main/MainCommands.h"
#include "PagedQueryModel.h"
#include "ReportLinks.h"
#include "RootSet.h"
#include "SeededValues.h"
#include "SqlUtil.h"
#include "StoreInfo.h"


namespace {

// clang-format off
const QList<ListWindowRow> kRows = {
    {.className = "TfrmStoreInfo", .moduleNo = "frmStoreInfo", .caption = "仓库资料",
     .moduleSql = "SQLStore", .table = "JBStore", .key = "StoreNo", .codeField = "StoreCode", .nameField = "StoreName",
     .editor = EditorOf<TfrmStoreEdit>,
     .reports = "N183,N195,-,N199,N202,-,N214,N215"},
    {.className = "TfrmBrandInfo", .moduleNo = "frmBrandInfo", .caption = "品牌资料",
     .moduleSql = "SQLBrand", .table = "JBBrand", .key = "BrandNo", .codeField = "BrandCode", .nameField = "BrandName",
     .editor = EditorOf<TfrmBrandEdit>},
    {.className = "TfrmClientLevelInfo", .moduleNo = "frmClientLevelInfo", .caption = "客户级别资料",
     .moduleSql = "SQLClientLevel", .table = "JBClientLevel", .key = "ClientLevelNo", .codeField = "LevelCode",
     .nameField = "LevelName", .editor = EditorOf<TfrmClientLevelEdit>},
    {.className = "TfrmBalanceType", .moduleNo = "frmBalanceType", .caption = "结算方式",
     .moduleSql = "SQLBalanceType", .table = "JBAccountDetail", .key = "AccSubjectNo", .codeField = "AccSubjectCode",
     .nameField = "AccSubjectName", .editor = EditorOf<TfrmBalanceTypeEdit>,
     .values = ListValues::AccountNames, .translateFields = "AccSubjectName"},
    {.className = "TfrmInOutTypeInFo", .moduleNo = "frmInOutTypeInFo", .caption = "其它收发货类型",
     .moduleSql = "SQLSTInOutType", .table = "JBSTInOutType", .key = "STInOutTypeNo", .codeField = "",
     .nameField = "Name", .editor = EditorOf<TfrmInOutTypeEdit>,
     .values = ListValues::Translated, .translateFields = "Name,YesNoName,InOutTypeName"},
    {.className = "TfrmShopInfo", .moduleNo = "frmShopInfo", .caption = "零售店资料",
     .moduleSql = "SQLShopInfo", .table = "QTShop", .key = "ShopNo", .codeField = "ShopCode", .nameField = "ShopNAme",
     .editor = EditorOf<TfrmShopInfoEdit>, .values = ListValues::Translated, .translateFields = "RegistFlag"},
    {.className = "TfrmCashierInfo", .moduleNo = "frmCashierInfo", .caption = "收银员资料",
     .moduleSql = "SQLCashier", .table = "QTCashier", .key = "CashierNo", .codeField = "CashierCode",
     .nameField = "CashierName", .editor = EditorOf<TfrmCashierEdit>, .values = ListValues::Translated,
     .translateFields = "PremiumTypeName"},
    {.className = "TfrmCardsInfo", .moduleNo = "frmCardsInfo", .caption = "会员卡/储值卡资料",
     .moduleSql = "SQLCards", .table = "QTCards", .key = "CardNo", .codeField = "CardsCode", .nameField = "HolderNAme",
     .editor = EditorOf<TfrmCardsInfoEdit>, .values = ListValues::Translated,
     .translateFields = "CardType,SalesType,Sex,IsStopName", .paged = true},
    {.className = "TfrmShopTemInfo", .moduleNo = "frmShopTemInfo", .caption = "柜组资料",
     .moduleSql = "SQLShopTemInfo", .table = "QTShopTem", .key = "ShopTemNo", .codeField = "ShopTemCode",
     .nameField = "ShopTemName", .editor = EditorOf<TfrmShopTemEdit>},
    {.className = "TfrmCardDiscount", .moduleNo = "frmCardDiscount", .caption = "累计积分折扣率设置",
     .moduleSql = "SQLCardDiscount", .table = "QTCardDiscount", .key = "IntegralNo", .codeField = "",
     .nameField = "DownAmount", .editor = EditorOf<TfrmCardDiscountEdit>},
    {.className = "TfrmAddCardAmount", .moduleNo = "frmAddCardAmount", .caption = "储值卡充值",
     .moduleSql = "SQLQTAddCardAmount", .table = "QTADDCardAmount", .key = "AddCardNo", .codeField = "CardsCode",
     .nameField = "HolderNAme", .editor = EditorOf<TfrmAddCardAmountEdit>, .sums = "Amount",
     .values = ListValues::AdminName, .translateFields = "Operator"},
};
// clang-format on

QStringList splitList(const char* text)
{
    // An empty text gives an empty list, which callers take as nothing to do. "N183,N195,-" gives
    // three entries: the dash is kept as an entry of its own. Blanks around a name are trimmed.
    QStringList l;
    for (const QString& s : QString::fromUtf8(text).split(QLatin1Char(','), Qt::SkipEmptyParts))
        l << s.trimmed();
    return l;
}

} // namespace

const QList<ListWindowRow>& BaseDataListWindows() { return kRows; }

// Matches the class name exactly, including case: "TfrmInOutTypeInFo" is found,
// "TfrmInOutTypeInfo" is not and gives null. The pointer leads into the constant table, so it
// stays valid while the program runs and must not be deleted.
const ListWindowRow* FindListWindowRow(const QString& className)
{
    for (const ListWindowRow& r : kRows)
        if (QLatin1String(r.className) == className)
            return &r;
    return nullptr;
}

TfrmListWindow::TfrmListWindow(const ListWindowRow& row, QWidget* parent)
    : TfrmRootBaseInfo(QString::fromUtf8(row.moduleNo), parent), row_(row)
{
    setWindowTitle(QString::fromUtf8(row.caption));
    strMDataSQL = QString::fromUtf8(row.moduleSql);
    strMTableName = QString::fromUtf8(row.table);
    strBTableKey = QString::fromUtf8(row.key);
    strWhere = QString::fromUtf8(row.where);
    blnPaged = row.paged;
    // The editor is created with this window as its owner. A row without one leaves the inherited
    // editor setting untouched.
    if (row.editor)
        frmSRootSet = row.editor(this);
    if (row.values != ListValues::AsStored && !row.paged) {
        // Hooked to afterOpen because each opening brings the stored values back and they have to
        // be translated again. The function reads row_ and not the constructor's parameter, which
        // it does not capture. Paged lists are left out here and handled in showTranslatedValues.
        connect(dtsBaseData, &DataSet::afterOpen, this, [this] {
            const QString fields = QString::fromUtf8(row_.translateFields);
            if (row_.values == ListValues::AccountNames)
                TranslateAccountNames(*dtsBaseData, fields);
            else if (row_.values == ListValues::AdminName)
                TranslateAdminName(*dtsBaseData, fields);
            else
                TranslateFieldValues(*dtsBaseData, fields);
        });
    }
    // An empty text means no drill target; the first character is tested, so the field must not be
    // null. With a target, a double click opens that window in place of the record view, hence the
    // disconnect first.
    if (*row.drillTarget) {
        disconnect(dbgBaseInfo, &QAbstractItemView::doubleClicked, this, &TfrmRootBaseInfo::bViewExecute);
        connect(dbgBaseInfo, &QAbstractItemView::doubleClicked, this, &TfrmListWindow::drillDown);
    }
}

// For subclasses and callers that know only the class name, which must be listed in kRows.
TfrmListWindow::TfrmListWindow(const QString& className, QWidget* parent)
    : TfrmListWindow(*FindListWindowRow(className), parent)
{
}

void TfrmListWindow::IniForm()
{
    TfrmRootBaseInfo::IniForm();
    // The drop-down is requested only for rows that list reports, so other lists make no call for
    // one.
    if (*row_.reports)
        SetReportMenuItems(ReportDropDown(this), splitList(row_.reports));
}

void TfrmListWindow::showTranslatedValues()
{
    // A paged list never holds all its rows: its translated fields show the values the
    // program writes there (known without reading the rows), each in the operator's
    // language; a cell not among them shows as stored.
    for (const QString& f : splitList(row_.translateFields)) {
        const int d = dbgBaseInfo->columnIndexOf(f);
        // A translated field need not be a column of the grid; such a field is skipped.
        if (d < 0)
            continue;
        dbgBaseInfo->column(d).pickList = SeededValuesOf(f);
        // Keys from an earlier setup would not belong to the new pick list, so they are dropped.
        dbgBaseInfo->column(d).keyList.clear();
    }
    // Comes after the loop so that the fitting sees the choices just set.
    FitColumnsToChoices(*dbgBaseInfo);
}

void TfrmListWindow::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    TfrmRootBaseInfo::initDbGrid(grid, dataNo);
    // The grid is compared because this method may be called for another grid, which must get
    // neither the choices nor the sums of the main list.
    if (grid == dbgBaseInfo && row_.paged && row_.values == ListValues::Translated)
        showTranslatedValues();
    const QStringList sums = splitList(row_.sums);
    if (grid != dbgBaseInfo || sums.isEmpty())
        return;
    // This is a copy, so the footers take effect only through setColumns below. For
    // TfrmAddCardAmount the sums text is "Amount", and a column named "amount" matches as well
    // because case is ignored.
    QList<TBrimGridColumn> columns = grid->columns();
    for (TBrimGridColumn& c : columns)
        if (sums.contains(c.fieldName, Qt::CaseInsensitive))
            c.footer = TBrimGridColumn::SumFooter;
    grid->setColumns(columns);
    grid->setFooterVisible(true);
}

// Opens the target window restricted to the current row's key. Without a target, a row or a key it
// does nothing, so the target is never opened with a null condition value.
void TfrmListWindow::drillDown()
{
    if (!*row_.drillTarget || rowCount() == 0)
        return;
    const QVariant key = currentValue(strBTableKey);
    if (key.isNull())
        return;
    // The target's rows carry the key under the same name; the value is bound.
    QString explain = QString::fromUtf8(row_.caption) + QStringLiteral("：");
    // Lists without a code field show the name alone. For code 01 and name X the text after the
    // caption is "01 X"; trimming later removes the blank left by an empty name.
    if (*row_.codeField)
        explain += currentValue(QString::fromUtf8(row_.codeField)).toString() + QLatin1Char(' ');
    explain += currentValue(QString::fromUtf8(row_.nameField)).toString();
    // For key StoreNo the condition is the quoted name storeno followed by =?, and the key value
    // travels separately to fill the placeholder.
    OpenHandedWindow(QString::fromUtf8(row_.drillTarget), this,
                     WindowHandOver::forDrill(QuoteIdent(strBTableKey.toLower()) + QStringLiteral("=?"), {key},
                                              QStringLiteral("【") + explain.trimmed() + QStringLiteral("】")));
}

// The hand-over is set after construction, so code in the constructor cannot rely on it. The
// caller receives the window with it in place.
TfrmListWindow* CreateListWindow(const ListWindowRow& row, QWidget* owner, const WindowHandOver& handOver)
{
    auto* w = new TfrmListWindow(row, owner);
    w->setHandOver(handOver);
    return w;
}

// A name that is not in the table registers nothing and reports nothing.
void RegisterListWindow(const QString& className)
{
    const ListWindowRow* row = FindListWindowRow(className);
    if (!row)
        return;
    // The function keeps the row pointer beyond this call, which works because the row lives in
    // the constant table and not in a local copy. Each call builds a fresh window.
    RegisterWindowFactory(className, [row](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        return CreateListWindow(*row, owner, handOver);
    });
}
