/*
 * Describes and registers the queries over counter sales and cards. Most subjects come as a
 * summary and a detail: a summary row opens the detail through qtDetail, and a detail row opens
 * the sale itself through qtSale. Both halves of a pair use the same filter panel, so the values
 * copied from the row have a matching filter in the detail. The cashiers' withdrawals, the card
 * points, the top-ups, and the shop, category and lay-by lists stand alone, without a drill.
 */
#include "QryCounter.h"

#include "DescriptorKit.h"

namespace {

using descriptorkit::fields;
using descriptorkit::filter;
using descriptorkit::monthMember;

// Both boxes filter the same column, one for each end of the period. The field given here has to
// be the date column given to qtMember, or the panel and the member would work on different dates.
QList<QueryFilter> qtPeriod(const char* field = "OrderDate", const char* begin = "开始日期", const char* end = "结束日期")
{
    return {filter(begin, field, 31, 0, "dtBeginDate"), filter(end, field, 32, 0, "dtEndDate")};
}

// A member over a period of this month on its date column.
QueryDescriptor qtMember(const char* className, const char* caption, const char* moduleSql, int viewType,
                         const QStringList& footer, const char* dateField = "OrderDate")
{
    QueryDescriptor d = monthMember(className, caption, moduleSql, viewType, footer);
    d.dateField = QLatin1String(dateField);
    return d;
}

// Summary to detail on one column of the row; an empty value matches an empty one.
QueryDrill qtDetail(const char* target, const char* column, const QStringList& copied)
{
    // In SQL null = null does not hold, so a plain comparison would find nothing for a summary row
    // whose column is null. Wrapping both sides lets that row open its lines. For GoodsCode the
    // piece reads coalesce(GoodsCode, '') = coalesce(?, ''). The column name becomes part of the
    // SQL text and must be a fixed name from this code, while the row's value is bound to the '?'.
    const QString c = QLatin1String(column);
    return {QLatin1String(target), {}, QStringLiteral("coalesce(%1, '') = coalesce(?, '')").arg(c), {c}, copied};
}

// No piece is given: the target is a document window, which gets the row's OrderNo, not a list to
// be narrowed.
QueryDrill qtSale()
{
    return {QStringLiteral("TfrmQTSaleOrder"), {}, {}, {QStringLiteral("OrderNo")}, {}};
}

} // namespace

QList<QueryDescriptor> CounterQueryDescriptors()
{
    const QList<QueryFilter> goodsPanel = {filter("商品编号", "GoodsCode", 21, 0, "suiEdtGoodsCode"),
                                           filter("商品名称", "GoodsName", 21, 7, "suiEdtGoodsName"),
                                           filter("商品类别名称", "g.AutoCode", 21, 10, "suiEdtGoodsType"),
                                           filter("仓库名称", "StoreName", 21, 3, "suiEdtStore")};
    const QList<QueryFilter> cashierPanel = {filter("收银员编号", "CashierCode", 21, 0, "suiEdtCashierCode"),
                                             filter("收银员名称", "CashierName", 21, 13, "suiEdtCashierName")};
    const QList<QueryFilter> guidePanel = {filter("导购员编号", "EmployeeCode", 21, 0, "suiEdtEmployeeCode"),
                                           filter("导购员名称", "EmployeeName", 21, 60, "suiEdtEmployeeName")};
    // Counter groups have no picker of their own.
    const QList<QueryFilter> groupPanel = {filter("柜组编号", "ShopTemCode", 21, 0, "suiEdtShopTemCode"),
                                           filter("柜组名称", "ShopTemName", 21, 0, "suiEdtShopTemName")};
    const QueryFilter card = filter("卡编号", "CardsCode", 23, 0, "suiEdtCardsCode");
    // Shared by the cashier summary and its detail so that both total the same payment columns;
    // only the column put in front differs, CashierCode or OrderNo.
    const QStringList payments = fields({"CashAmount", "CardAmount", "BankCardAmount", "Card1Amount", "RealAmount",
                                           "AdjustAmount", "Amount"});
    QList<QueryDescriptor> out;
    QueryDescriptor d;

    d = qtMember("TfrmQryQTXSGoodsTotal", "前台商品销售汇总表", "SQLQryQTXSGoodsTotal", 1,
                 fields({"GoodsCode", "Quantity", "Amount", "TaxAmount", "AmountIncludeTax"}));
    // The period list is a fresh temporary and the panel is appended to it, so the shared panel
    // stays unchanged for the next member.
    d.filters = qtPeriod() << goodsPanel;
    d.drill = qtDetail("TfrmQryQTXSGoodsDetail", "GoodsCode", fields({"GoodsCode", "GoodsName", "StoreName"}));
    out << d;
    d = qtMember("TfrmQryQTXSGoodsDetail", "前台商品销售明细表", "SQLQryQTXSGoodsDetail", 2,
                 fields({"OrderNo", "Quantity", "DisAmount", "Amount", "TaxAmount", "AmountIncludeTax"}));
    d.filters = qtPeriod() << goodsPanel;
    d.drill = qtSale();
    // The key is the line, not the sale, so two lines of one sale remain separate rows. Both still
    // open the same sale, because the drill passes OrderNo.
    d.keyField = QStringLiteral("LineKey");
    out << d;

    d = qtMember("TfrmQryQTXSCashierTotal", "前台收银员收银汇总表", "SQLQryQTXSCashierTotal", 1,
                 QStringList{QStringLiteral("CashierCode")} << payments);
    d.filters = qtPeriod() << cashierPanel;
    d.drill = qtDetail("TfrmQryQTXSCashierDetail", "CashierCode", fields({"CashierCode", "CashierName"}));
    out << d;
    d = qtMember("TfrmQryQTXSCashierDetail", "前台收银员收银明细表", "SQLQryQTXSCashierDetail", 2,
                 QStringList{QStringLiteral("OrderNo")} << payments);
    d.filters = qtPeriod() << cashierPanel;
    d.drill = qtSale();
    // Unlike the goods detail, this list is keyed by the sale number itself, so its statement must
    // give one row per sale.
    d.keyField = QStringLiteral("OrderNo");
    out << d;

    d = qtMember("TfrmQryQTOverTotal", "前台收银员取款汇总表", "SQLQryQTOverTotal", 0, fields({"CashierCode", "GetAmount"}),
                 "OverTime");
    // A code box of its own: the cashier picker would put the cashier's name in it.
    d.filters = qtPeriod("OverTime") << filter("收银员编号", "CashierCode", 21, 0, "suiEdtCashierCode");
    out << d;

    d = qtMember("TfrmQryQTXSEmployeeTotal", "导购员销售汇总表", "SQLQryQTXSEmployeeTotal", 1,
                 fields({"EmployeeCode", "Quantity", "Amount"}));
    d.filters = qtPeriod() << guidePanel;
    d.drill = qtDetail("TfrmQryQTXSEmployeeDetail", "EmployeeCode", fields({"EmployeeCode", "EmployeeName"}));
    out << d;
    d = qtMember("TfrmQryQTXSEmployeeDetail", "导购员销售明细表", "SQLQryQTXSEmployeeDetail", 2,
                 fields({"OrderNo", "Quantity", "Amount"}));
    d.filters = qtPeriod() << guidePanel;
    d.drill = qtSale();
    d.keyField = QStringLiteral("LineKey");
    out << d;

    d = qtMember("TfrmQryQTXSShopTemTotal", "前台柜组销售汇总表", "SqlQryQTXSShopTemTotal", 1,
                 fields({"ShopTemCode", "Quantity", "Amount"}));
    d.filters = qtPeriod() << groupPanel;
    d.drill = qtDetail("TfrmQryQTXSShopTemDetail", "ShopTemCode", fields({"ShopTemCode", "ShopTemName"}));
    out << d;
    d = qtMember("TfrmQryQTXSShopTemDetail", "前台柜组销售明细表", "SqlQryQTXSShopTemDetail", 2,
                 fields({"OrderNo", "Quantity", "Amount"}));
    d.filters = qtPeriod() << groupPanel;
    d.drill = qtSale();
    d.keyField = QStringLiteral("LineKey");
    out << d;

    d = qtMember("TfrmQryQTCardTotal", "会员卡/储值卡销售汇总表", "SqlQryQTCardTotal", 1,
                 fields({"CardsCode", "CardAmount", "CashAmount", "AdjustAmount", "Amount"}));
    d.filters = qtPeriod() << card;
    // The target has to be the exact class name of the card detail below, which does not follow
    // the naming of this summary.
    d.drill = qtDetail("TfrmQryCardsDetail", "CardsCode", fields({"CardsCode"}));
    d.translatedColumns = fields({"CardType"});
    out << d;
    d = qtMember("TfrmQryCardsDetail", "会员卡/储值卡销售明细表", "SqlQryQTCarddetail", 2,
                 fields({"OrderNo", "Quantity", "Amount"}));
    d.filters = qtPeriod() << card;
    d.drill = qtSale();
    d.keyField = QStringLiteral("LineKey");
    out << d;

    // This member is not built by qtMember, so the descriptor is reset by hand; otherwise the
    // drill and period filters of the card detail would stay in it. It gets no date column and no
    // period, just the card filter.
    d = QueryDescriptor{};
    d.className = QStringLiteral("TfrmQryCardsTotal");
    d.caption = QStringLiteral("卡类积分情况汇总表");
    d.moduleSql = QStringLiteral("SqlQryQTCardsTotal");
    d.footerFields = fields({"CardsCode", "PointTotal"});
    d.filters = {card};
    d.translatedColumns = fields({"CardType"});
    d.keyField = QStringLiteral("CardNo");
    out << d;

    // Opens on every top-up though its dates show this month; they apply from the next
    // query on.
    d = qtMember("TfrmQryQTAddCardPoint", "会员充减积分表", "SQLQryQTAddCardPoint", 1, fields({"AddCardNo", "Point"}),
                 "AddDate");
    d.firstOpenUnlimited = true;
    d.filters = qtPeriod("AddDate") << filter("收银员名称", "CashierName", 21, 13, "suiEdtCashierName") << card;
    d.keyField = QStringLiteral("AddCardNo");
    out << d;

    // Shops, goods categories per shop and lay-by orders.
    d = qtMember("TfrmQryShopSaleT", "零售店销售汇总表", "SQLQryShopSaleT", 0,
                 fields({"ShopCode", "CashAmount", "BankCardAmount", "CardAmount", "Card1Amount", "RealAmount",
                           "AdjustAmount", "Amount"}));
    d.filters = qtPeriod();
    out << d;
    d = qtMember("TfrmQryQTDay", "前台商品类别销售汇总表", "SqlQryQTDay", 0,
                 fields({"ShopName", "Amount", "TaxAmount", "AmountIncludeTax"}));
    // A picked category takes every category below it (its code is their prefix).
    d.filters = qtPeriod() << filter("商品类别", "AutoCode", 4, 10, "suiEdtGoodsType")
                           << filter("零售店名称", "ShopName", 23, 0, "suiEdtShopName");
    out << d;
    d = qtMember("TfrmQryLayBy", "Layby单汇总表", "SQLQryQryLayBy", 0,
                 fields({"OrderNo", "CashAmount", "Card1Amount", "BankCardAmount", "Deposit", "Balance", "Amount"}));
    // The field equals the default but must be written out, since C++ lets arguments be left off
    // from the right only and the captions come after it.
    d.filters = qtPeriod("OrderDate", "Beginning Date", "Ending Date") << filter("单号", "OrderNo", 23, 0, "suiEdtOrderNo");
    d.keyField = QStringLiteral("OrderNo");
    out << d;
    return out;
}

void InstallCounterQueryWindows()
{
    for (const QueryDescriptor& d : CounterQueryDescriptors())
        RegisterQueryWindow(d);
}
