/*
 * Lists the cashiers' shifts with their shop and amounts, filtered by dates and names. The filter
 * inputs become a where clause with bound values in condition, openLog gives the statement to the
 * paged model, and the grid shows that model. The first show loads the list, and the query button
 * or Enter in a name field loads it again. For printing, PrintMenuClick sets a flag that CanPrint
 * reads to decide whether the rows must first be loaded into frDBDataSet1.
 */
#include "QTOnOverLog.h"

#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "ListTemplate.h"
#include "MessageBox.h"
#include "PagedQueryModel.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The text ends in an open "where", so a condition must always follow it. Wrapping the joins as s
// lets that condition use plain column names such as ShopName. The left joins keep a shift whose
// shop or cashier row is missing.
const char* const ShiftLogSql =
    "select * from (select a.OrderNo, b.ShopName, c.CashierCode, c.CashierName, a.OnTime, a.OnBoxAmount, a.SaleAmount, "
    "a.GetAmount, a.OverTime, a.OverAmount, a.CashAmount, a.CardAmount, a.BankCardAmount, a.Card1Amount "
    "from QTOnOverORder a left join QTShop b on a.ShopNo = b.ShopNo "
    "left join QTCashier c on a.CashierNo = c.CashierNo) s where ";

// A date input that may stay empty: its lowest date shows blank and means "none".
QDateEdit* optionalDate(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows this text in place of the lowest date. It is a space because an empty text would
    // switch the feature off and 1900-01-01 would appear.
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(d->minimumDate());
    return d;
}

QDate dateOf(const QDateEdit* d)
{
    // The lowest date turns into a null QDate, so callers test for "none" with isValid.
    return d->date() == d->minimumDate() ? QDate() : d->date();
}

} // namespace

TfrmQTOnOverLog::TfrmQTOnOverLog(QWidget* parent) : TfrmRootMDI(QStringLiteral("frmQTOnOverLog"), parent)
{
    setWindowTitle(QStringLiteral("收银员交接班日志"));
    dtOnBeginDate = optionalDate(this, "dtOnBeginDate");
    dtOnEndDate = optionalDate(this, "dtOnEndDate");
    dtOverBeginDate = optionalDate(this, "dtOverBeginDate");
    dtOverEndDate = optionalDate(this, "dtOverEndDate");
    suiEdtShop = new QLineEdit(this);
    suiEdtShop->setObjectName(QStringLiteral("suiEdtShop"));
    edtCashier = new QLineEdit(this);
    edtCashier->setObjectName(QStringLiteral("edtCashier"));
    suiButton1 = new QPushButton(QStringLiteral("查 询"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiBtPrint = new QPushButton(QStringLiteral("打 印"), this);
    suiBtPrint->setObjectName(QStringLiteral("suiBtPrint"));
    suiBtPrint->setMenu(suiPrintMenu);
    auto* filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("当班日期"), this), 0, 0);
    filters->addWidget(dtOnBeginDate, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("至"), this), 0, 2);
    filters->addWidget(dtOnEndDate, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("零售店"), this), 0, 4);
    filters->addWidget(suiEdtShop, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("交班日期"), this), 1, 0);
    filters->addWidget(dtOverBeginDate, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("至"), this), 1, 2);
    filters->addWidget(dtOverEndDate, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("收银员"), this), 1, 4);
    filters->addWidget(edtCashier, 1, 5);
    filters->addWidget(suiButton1, 0, 6);
    filters->addWidget(suiBtPrint, 1, 6);
    filters->setColumnStretch(7, 1);
    dtsSystemLog = new PagedQueryModel(this);
    // The model keys its rows on OrderNo, so that column must stay in the select list of
    // ShiftLogSql.
    dtsSystemLog->setKeyField(QStringLiteral("OrderNo"));
    gdSystemLog = new TBrimGrid(this);
    gdSystemLog->setObjectName(QStringLiteral("gdSystemLog"));
    gdSystemLog->setReadOnly(true);
    auto* all = new QVBoxLayout(this);
    all->addLayout(filters);
    all->addWidget(gdSystemLog, 1);
    resize(980, 520);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmQTOnOverLog::suiButton1Click);
    connect(suiEdtShop, &QLineEdit::returnPressed, this, &TfrmQTOnOverLog::suiButton1Click);
    connect(edtCashier, &QLineEdit::returnPressed, this, &TfrmQTOnOverLog::suiButton1Click);
    frDBDataSet1 = new DataSet(this);
    report::OfferDefaultListPrint(this, gdSystemLog);
}

void TfrmQTOnOverLog::showEvent(QShowEvent* event)
{
    TfrmRootMDI::showEvent(event);
    // Qt sends a show event each time the window is shown again. The flag keeps the list, the grid
    // layout and the print menu from being loaded more than once here.
    if (opened_)
        return;
    opened_ = true;
    openLog();   // every shift at first
    // openLog handles a DbError itself, so the grid and the menu are set up even when the first
    // read failed.
    gdSystemLog->setSourceModel(dtsSystemLog);
    initDbGrid(gdSystemLog, QStringLiteral("SQLQTOnOverLog"));
    LoadPrintMenu();
}

bool TfrmQTOnOverLog::CanPrint()
{
    if (dtsSystemLog->rowCount() == 0) {
        ShowInfoBox(TranslateText(QStringLiteral("没有可打印的数据")));
        return false;
    }
    // The default list streams the shifts itself; a designed template prints every row
    // in the order the grid shows them.
    if (printingDefaultList_)
        return true;
    try {
        // The data set may still hold the rows of an earlier print under another filter, so it is
        // closed and filled again from the model's present statement. The statement and its values
        // belong together, as the placeholders are bound by position.
        frDBDataSet1->close();
        frDBDataSet1->open(DMFM->PADOConnetion1, dtsSystemLog->orderedStatement(), dtsSystemLog->statementValues());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return false;
    }
    return true;
}

QString TfrmQTOnOverLog::condition(QVariantList& values) const
{
    // The constant first part keeps the clause valid when no filter is set. With only a shop
    // typed, the result is "1=1 and strpos(lower(ShopName), lower(?)) > 0" and one value. Each
    // part must add its values in the order of its placeholders.
    QStringList parts{QStringLiteral("1=1")};
    // A range counts only with both ends given.
    const QDate onFrom = dateOf(dtOnBeginDate), onTo = dateOf(dtOnEndDate);
    if (onFrom.isValid() && onTo.isValid()) {
        // The cast drops the time of day, so a shift begun at 18:30 on the last day of the range
        // is still included.
        parts << QStringLiteral("cast(OnTime as date) between ? and ?");
        values << onFrom << onTo;
    }
    const QDate overFrom = dateOf(dtOverBeginDate), overTo = dateOf(dtOverEndDate);
    if (overFrom.isValid() && overTo.isValid()) {
        // A shift without an OverTime drops out as soon as this range is set, since a null never
        // lies between two dates.
        parts << QStringLiteral("cast(OverTime as date) between ? and ?");
        values << overFrom << overTo;
    }
    // Names contain the typed text, as typed (no wildcards), regardless of case.
    if (const QString shop = suiEdtShop->text().trimmed(); !shop.isEmpty()) {
        parts << QStringLiteral("strpos(lower(ShopName), lower(?)) > 0");
        values << shop;
    }
    if (const QString cashier = edtCashier->text().trimmed(); !cashier.isEmpty()) {
        parts << QStringLiteral("strpos(lower(CashierName), lower(?)) > 0");
        values << cashier;
    }
    return parts.join(QStringLiteral(" and "));
}

void TfrmQTOnOverLog::openLog()
{
    QVariantList values;
    const QString where = condition(values);
    try {
        dtsSystemLog->setQuery(DMFM->PADOConnetion1, QString::fromUtf8(ShiftLogSql) + where, values);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmQTOnOverLog::PrintMenuClick(QAction* item)
{
    // Set before the base class handles the click, so that CanPrint finds it, and cleared
    // afterwards so that it does not carry over to a later print. A null item counts as not being
    // the default list.
    printingDefaultList_ = item && item->objectName() == QStringLiteral("Pm") + QLatin1String(report::kDefaultListItem);
    TfrmRootMDI::PrintMenuClick(item);
    printingDefaultList_ = false;
}

void TfrmQTOnOverLog::suiButton1Click()
{
    openLog();
}
