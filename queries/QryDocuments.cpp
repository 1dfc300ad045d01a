/*
 * Describes and registers the queries over business documents: the overview of all kinds, the
 * stock alarms, the order, expense and payment lists, the stock bills, the mobile summaries and
 * the order completion lists. The usual path has three steps: a summary row opens a detail by
 * document number, and a detail row opens the document's own window. The mobile summaries are
 * copies of two stock bill summaries, so a change to those reaches them too. Each group is built
 * by a function returning descriptors, which its install function passes to registerAll.
 */
#include "QryDocuments.h"

#include "DescriptorKit.h"

namespace {

using descriptorkit::fields;
using descriptorkit::filter;
using descriptorkit::monthMember;
using descriptorkit::toBill;
using descriptorkit::toDetail;

// Returned by value, so each member can append its own filters with << without changing a shared
// list. The order of appending is the order of the filters in the descriptor.
QList<QueryFilter> docPeriod()
{
    return {filter("开始日期", "OrderDate", 31, 0, "dtBeginDate"), filter("结束日期", "OrderDate", 32, 0, "dtEndDate")};
}

// A line is its document's number and its serial: the primary key of the line table,
// so a page of a detail is a range of that index, not a sort of every line.
constexpr const char* kLineKey = "OrderNo,SerialNo";

void registerAll(const QList<QueryDescriptor>& members)
{
    for (const QueryDescriptor& d : members)
        RegisterQueryWindow(d);
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The texts are more than labels: the overview filter also uses them as its key
// values, so rewording one changes what is searched for.
const QStringList& OverviewDocumentTypes()
{
    // The kinds a clerk can pick, in the order of the box; the cost adjustment last.
    static const QStringList types = {
        QStringLiteral("进货订单"), QStringLiteral("进货退回单"), QStringLiteral("销售订单"), QStringLiteral("销售退回单"),
        QStringLiteral("采购收货入库单"), QStringLiteral("采购退货出库单"), QStringLiteral("销售发货出库单"),
        QStringLiteral("销售退货入库单"), QStringLiteral("采购费用单"), QStringLiteral("采购付款单"),
        QStringLiteral("销售费用单"), QStringLiteral("销售收款单"), QStringLiteral("期初库存商品录入单"),
        QStringLiteral("调拨单"), QStringLiteral("其他收发货单"), QStringLiteral("组装单"), QStringLiteral("拆卸单"),
        QStringLiteral("报损单"), QStringLiteral("盘点单（方法一）"), QStringLiteral("盘点单（方法二）"),
        QStringLiteral("盘点数录入单（方法二）"), QStringLiteral("其他费用单"), QStringLiteral("其他收入单"),
        QStringLiteral("银行存取款单"), QStringLiteral("主生产计划单"), QStringLiteral("生产单"), QStringLiteral("领料单"),
        QStringLiteral("退料单"), QStringLiteral("生产验收入库单"), QStringLiteral("成本调价单"),
    };
    return types;
}

// ---------------------------------------------------------------- overview and alarms

QList<QueryDescriptor> DocumentOverviewDescriptors()
{
    QList<QueryDescriptor> out;
    {
        // Documents of different kinds are listed together and a number need not be unique across
        // kinds, so the key is RowKey and not OrderNo.
        QueryDescriptor d = monthMember("TfrmQryAllOrderMsg", "单据信息汇总表", "SQLQryAllOrderMsg", 2, {}, "RowKey");
        QueryFilter type = filter("单据类型", "OrderType", 21, 0, "cmbOrderType");
        // The box shows items and filters by keyItems, matched by position. Both get the same list
        // here, so the picked text is itself the value compared with OrderType.
        type.kind = QueryFilter::Combo;
        type.keyItems = OverviewDocumentTypes();
        type.items = OverviewDocumentTypes();
        d.filters = docPeriod() << type;
        // The row's type name picks the document window.
        d.drill = {{}, QStringLiteral("OrderType"), {}, {QStringLiteral("OrderNo")}, {}};
        // The translated column is OrderTypeName, while the filter and the drill read OrderType.
        // Translating what is shown therefore does not change which window a row opens.
        d.translatedColumns = fields({"OrderTypeName", "ChkStatus"});
        d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("OrderDate")}};
        out << d;
    }
    {
        // Built without monthMember because the alarm concerns the stock as it stands: it has no
        // date column and no period filter. It has no drill either, so no detail or document is
        // named for its rows.
        QueryDescriptor d;
        d.className = QStringLiteral("TfrmQryCKGoodsLack");
        d.caption = QStringLiteral("库存不足报警表");
        d.moduleSql = QStringLiteral("SQLQryCKGoodsLack");
        d.footerFields = fields({"GoodsCode", "NowQuantity", "LackQuantity"});
        d.filters = {filter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode"),
                     filter("仓库名称", "StoreName", 21, 3, "suiEdtStore"),
                     filter("商品名称", "GoodsName", 23, 7, "suiEdtGoodsName")};
        out << d;
    }
    {
        // The counterpart of the shortage alarm, with OverQuantity in place of LackQuantity. The
        // filters are the same three in another order.
        QueryDescriptor d;
        d.className = QStringLiteral("TfrmQryCKOverTotal");
        d.caption = QStringLiteral("库存积压报警表");
        d.moduleSql = QStringLiteral("SQLQryCKGoodsAlarm");
        d.footerFields = fields({"GoodsCode", "NowQuantity", "OverQuantity"});
        d.filters = {filter("商品名称", "GoodsName", 23, 7, "suiEdtGoodsName"),
                     filter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode"),
                     filter("仓库名称", "StoreName", 21, 3, "suiEdtStore")};
        out << d;
    }
    return out;
}

void InstallDocumentOverviewWindows()
{
    registerAll(DocumentOverviewDescriptors());
}

// ---------------------------------------------------------------- purchasing and sales documents

namespace {

QueryFilter supplierFilter(const char* caption = "供应商名称") { return filter(caption, "SupplierName", 21, 1, "suiEdtSupplier"); }
// The last argument is the name of the edit, which varies from window to window: the sales order
// lists call it suiEdtSupplier although it filters ClientName. Go by the field, not by the edit's
// name, to see what is filtered.
QueryFilter clientFilter(const char* caption = "客户名称", const char* name = "suiEdtClient")
{
    return filter(caption, "ClientName", 21, 2, name);
}
QueryFilter storeFilter(const char* caption = "订货仓库") { return filter(caption, "StoreName", 21, 3, "suiEdtStore"); }
// The caller passes the field with or without a table alias, because the condition must name the
// column as that member's statement knows it. In a statement that joins several tables with an
// OrderNo, the bare name would be ambiguous.
QueryFilter orderNoFilter(const char* field) { return filter("单据编号", field, 23, 0, "suiEdtOrderNo"); }
// The alias is fixed here, so each statement used with this filter must know the expense item
// table as c.
QueryFilter expenseFilter() { return filter("费用项目", "c.ExpenseName", 23, 0, "suiedtExpense"); }
// The account's code filters; its name beside it only shows what the picker chose.
QList<QueryFilter> accountFilters()
{
    return {filter("结算账户编号", "AccSubjectCode", 21, 4, "suiEditAccSubjectCode"),
            filter("结算账户", "AccSubjectName", 0, 4, "suiEdtAccSubjectName")};
}

} // namespace

QList<QueryDescriptor> BillQueryDescriptors()
{
    // Summary and detail total the same quantities and amounts; only the leading column changes,
    // from the partner to the document number. Purchases count InStoreQty and sales OutStoreQty,
    // so the lists cannot be exchanged between the two sides.
    const QStringList supplierOrderSums = fields({"SupplierCode", "Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"});
    const QStringList supplierLineSums = fields({"OrderNo", "Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"});
    const QStringList clientOrderSums = fields({"ClientCode", "Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"});
    const QStringList clientLineSums = fields({"OrderNo", "Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"});
    const QStringList order = {QStringLiteral("OrderNo")};
    QList<QueryDescriptor> out;
    // One variable serves all members. Each monthMember call replaces it completely and << stores
    // a copy, so no filter, drill or mask leaks from one member into the next.
    QueryDescriptor d;

    // This pair shows the pattern of the whole function: the summary is keyed by document and
    // drills with toDetail, the detail is keyed by line and drills with toBill. A summary row
    // numbered 1001 opens the detail on OrderNo = 1001, with its supplier and store copied along,
    // and a line there opens that order.
    d = monthMember("TfrmQryJHOrderTotal", "采购订单汇总表", "SQLQryJHOrderTotal", 1, supplierOrderSums, "OrderNo");
    d.filters = docPeriod() << supplierFilter() << storeFilter();
    d.drill = toDetail("TfrmQryJHOrderDetail", "OrderNo = ?", order, fields({"SupplierName", "StoreName"}));
    out << d;
    d = monthMember("TfrmQryJHOrderDetail", "采购订单明细表", "SQLQryJHOrderDetail", 2, supplierLineSums, kLineKey);
    d.filters = docPeriod() << supplierFilter() << storeFilter() << orderNoFilter("OrderNo")
                            << filter("商品编号", "GoodsCode", 23, 0, "suiEdit1");
    d.drill = toBill("TfrmBuyOrder");
    out << d;
    // The detail's class name cannot be derived from the summary's here, so the drill target must
    // be kept equal to the name given to the next member.
    d = monthMember("TfrmQryJHReOederTatol", "采购退回总表", "SQLQryJHReOrderTotal", 1, supplierOrderSums, "OrderNo");
    d.filters = docPeriod() << storeFilter() << supplierFilter();
    d.drill = toDetail("TfrmQryJHReturnOrderDetail", "OrderNo = ?", order, fields({"SupplierName", "StoreName"}));
    out << d;
    d = monthMember("TfrmQryJHReturnOrderDetail", "采购退回单明细表", "SQLQryJHReturnOrderDetail", 2, supplierLineSums, kLineKey);
    d.filters = docPeriod() << storeFilter() << supplierFilter() << orderNoFilter("OrderNo");
    d.drill = toBill("TfrmBuyReturnOrder");
    out << d;

    d = monthMember("TfrmQryXSOrderTatol", "销售订单汇总表", "SQLXSOrderTotal", 1, clientOrderSums, "OrderNo");
    d.filters = docPeriod() << storeFilter() << clientFilter("客户名称", "suiEdtSupplier");
    d.drill = toDetail("TfrmQryXSOrderDetail", "OrderNo = ?", order, fields({"ClientName", "StoreName"}));
    out << d;
    d = monthMember("TfrmQryXSOrderDetail", "销售订单明细表", "SQLQryXSOrderDetail", 2, clientLineSums, kLineKey);
    // The list is spelled out around the first filter because storeFilter returns a single filter,
    // and << needs a list on its left to append to.
    d.filters = QList<QueryFilter>{storeFilter()} << docPeriod() << clientFilter(" 客户名称", "suiEdtSupplier")
                                                  << orderNoFilter("OrderNo");
    d.drill = toBill("TfrmSaleOrder");
    out << d;
    d = monthMember("TfrmQryXSReOrderTotal", "销售退回汇总表", "SQLQryXSReOrderTotal", 1, clientOrderSums, "OrderNo");
    d.filters = QList<QueryFilter>{storeFilter()} << docPeriod() << clientFilter("客户名称", "suiEdtSupplier");
    d.drill = toDetail("TfrmQryXSReOrderDetail", "OrderNo = ?", order, fields({"ClientName", "StoreName"}));
    out << d;
    d = monthMember("TfrmQryXSReOrderDetail", "销售退回明细表", "SQLQryXSReOrderDetail", 2, clientLineSums, kLineKey);
    d.filters = QList<QueryFilter>{storeFilter()} << docPeriod() << clientFilter(" 客户名称", "suiEdtSupplier")
                                                  << orderNoFilter("OrderNo");
    d.drill = toBill("TfrmSaleReturnOrder");
    out << d;

    // The drill below has two '?', filled in the order of its columns: ExpenseType first, OrderNo
    // second. Reordering the piece without the columns would compare a kind with a number. The
    // copied c.ExpenseName carries its alias, as in expenseFilter.
    d = monthMember("TfrmQryJHExpenseTotal", "采购费用单汇总表", "SQLQryJHExpenseTotal", 1,
                    fields({"SupplierCode", "Amount"}), "OrderNo");
    d.filters = docPeriod() << orderNoFilter("A.OrderNo") << supplierFilter() << expenseFilter();
    // The kind and the number: the detail lists that kind's lines of that document.
    d.drill = toDetail("TfrmQryJHExpenseDetail", "b.ExpenseType = ? And b.OrderNo = ?",
                       fields({"ExpenseType", "OrderNo"}), fields({"SupplierName", "c.ExpenseName"}));
    out << d;
    d = monthMember("TfrmQryJHExpenseDetail", "采购费用单明细表", "SQLQryJHExpenseDetail", 2, fields({"OrderNo", "Amount"}),
                    kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << supplierFilter() << expenseFilter();
    d.drill = toBill("TfrmJHExpense");
    out << d;
    d = monthMember("TfrmQryJHPayTotal", "采购付款单汇总表", "SQLQryJHPayTotal", 1, fields({"SupplierCode", "Amount"}),
                    "OrderNo");
    d.filters = docPeriod() << supplierFilter() << orderNoFilter("OrderNo") << accountFilters();
    // The piece becomes part of the detail's condition, not the summary's, so it uses a.OrderNo as
    // the detail's own number filter does, although this summary filters on plain OrderNo.
    d.drill = toDetail("TfrmQryJHPayDetail", "a.OrderNo = ?", order, fields({"SupplierName"}));
    out << d;
    d = monthMember("TfrmQryJHPayDetail", "采购付款单明细表", "SQLQryJHPayDetail", 2,
                    fields({"OrderNo", "Amount", "Adjust", "NowCollated"}), kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << supplierFilter() << accountFilters();
    d.drill = toBill("TfrmJHPay");
    out << d;

    d = monthMember("TfrmQryXSExpenseTotal", "销售费用单汇总表", "SQLQryXSExpenseTotal", 1, fields({"ClientCode", "Amount"}),
                    "OrderNo");
    d.filters = QList<QueryFilter>{clientFilter("客户名称", "suiEditClient")} << orderNoFilter("A.OrderNo") << expenseFilter()
                                                                          << docPeriod();
    // The number alone selects the detail lines here, whereas the purchase expenses bind the kind
    // as well. ExpenseType is only translated for display.
    d.drill = toDetail("TfrmQryXSExpenseDetail", "a.OrderNo = ?", order, fields({"ClientName"}));
    d.translatedColumns = fields({"ExpenseType"});
    out << d;
    d = monthMember("TfrmQryXSExpenseDetail", "销售费用单明细表", "SQLQryXSExpenseDetail", 2, fields({"OrderNo", "Amount"}),
                    kLineKey);
    d.filters = docPeriod() << clientFilter("客户名称", "suiEditClient") << expenseFilter() << orderNoFilter("a.OrderNo");
    d.drill = toBill("TfrmXSExpense");
    d.translatedColumns = fields({"ExpenseType"});
    out << d;
    d = monthMember("TfrmQryXSReceiveTotal", "销售收款单汇总表", "SQLQryXSReceiveTotal", 1, fields({"OrderNo", "Amount"}),
                    "OrderNo");
    d.filters = docPeriod() << clientFilter() << orderNoFilter("OrderNo") << accountFilters();
    d.drill = toDetail("TfrmQryXSReceiveDetail", "a.OrderNo = ?", order, fields({"ClientName"}));
    out << d;
    d = monthMember("TfrmQryXSReceiveDetail", "销售收款单明细表", "SQLQryXSReceiveDetail", 2,
                    fields({"OrderNo", "Amount", "Adjust", "NowCollated"}), kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << clientFilter() << accountFilters();
    // The receipts open TfrmXSPay: the document window's name does not follow from the query's
    // name.
    d.drill = toBill("TfrmXSPay");
    out << d;
    return out;
}

void InstallBillQueryWindows()
{
    registerAll(BillQueryDescriptors());
}

// ---------------------------------------------------------------- stock bills

QList<QueryDescriptor> StockBillQueryDescriptors()
{
    const QStringList order = {QStringLiteral("OrderNo")};
    const QStringList cost = fields({"CKAmount"});
    // A unit cost gives the amount away: 5 pieces at a cost of 20 are 100. Details that carry
    // CKPrice therefore have to mask it together with CKAmount.
    const QStringList costAndPrice = fields({"CKAmount", "CKPrice"});
    // Used by the summaries whose number alone identifies a document. It relies on each of their
    // detail statements calling the document table a; the stock-taking pair needs its own piece.
    const char* const piece = "a.OrderNo = ?";
    const QueryFilter store = filter("仓库名称", "StoreName", 21, 3, "suiEdtStore");
    // Assembly and dismantling statements have more than one goods name in play, so the filter is
    // tied to the one under alias f.
    const QueryFilter assembled = filter("商品名称", "f.GoodsName", 21, 7, "suiEdtGoodsName");
    // A transfer has two stores, so each filter names its own alias: d is the store the goods
    // leave and c the one they enter. Exchanging the aliases would silently turn the search round.
    const QList<QueryFilter> stores = {filter("调出仓库", "d.StoreName", 21, 31, "suiEdtOutStore"),
                                       filter("调入仓库", "c.StoreName", 21, 32, "suiEdtInStore")};
    QList<QueryDescriptor> out;
    QueryDescriptor d;

    const QStringList received = fields({"OrderNo", "Quantity", "BuyAmount", "TaxAmount", "Amount"});
    d = monthMember("TfrmQryCKJHCheckTotal", "采购入库单汇总表", "SQLQryCKJHCheckTotal", 1, received, "OrderNo");
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << supplierFilter() << store;
    d.drill = toDetail("TfrmQryCKJHCheckDetail", piece, order, fields({"SupplierName"}));
    // Set on the summary and again on the detail, because the drill passes row values only and no
    // display settings.
    d.translatedColumns = fields({"InOutTypeName"});
    out << d;
    d = monthMember("TfrmQryCKJHCheckDetail", "采购入库单明细表", "SQLQryCKJHCheckDetail", 2, received, kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << supplierFilter() << store
                            << filter("商品编号", "GoodsCode", 23, 0, "suiEdit1");
    d.translatedColumns = fields({"InOutTypeName"});
    d.drill = toBill("TfrmCKJHOrder");
    out << d;

    const QStringList delivered = fields({"OrderNo", "Quantity", "SaleAmount", "CKAmount", "TaxAmount", "Amount"});
    d = monthMember("TfrmQryCKXSCheckTotal", "销售出库单汇总表", "SQLQryCKXSCheckTotal", 1, delivered, "OrderNo");
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << clientFilter() << store;
    d.drill = toDetail("TfrmQryCKXSCheckDetail", piece, order, fields({"ClientName"}));
    d.translatedColumns = fields({"InOutTypeName"});
    d.maskedColumns = cost;
    out << d;
    d = monthMember("TfrmQryCKXSCheckDetail", "销售出库单明细表", "SQLQryCKXSCheckDetail", 2, delivered, kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << clientFilter() << store;
    d.drill = toBill("TfrmCKXSOrder");
    d.maskedColumns = costAndPrice;
    d.translatedColumns = fields({"InOutTypeName"});
    out << d;

    const QStringList moved = fields({"OrderNo", "Quantity", "CKAmount", "Amount"});
    d = monthMember("TfrmQryCKMoveTotal", "仓库调拨单汇总表", "SQLQryCKMoveTotal", 1, moved, "OrderNo");
    d.filters = docPeriod() << orderNoFilter("A.OrderNo") << stores;
    // No column is copied into the detail's edits, so the bound document number alone narrows it.
    d.drill = toDetail("TfrmQryCKMoveDetail", piece, order, {});
    d.maskedColumns = cost;
    out << d;
    d = monthMember("TfrmQryCKMoveDetail", "仓库调拨单明细表", "SQLQryCKMoveDetail", 2, moved, kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << stores;
    d.drill = toBill("TfrmCKMove");
    d.maskedColumns = costAndPrice;
    out << d;

    // Shared by the other receipts and issues, assembly, dismantling and loss lists, in summary
    // and detail alike. Changing it changes the footer of all of them.
    const QStringList costed = fields({"OrderNo", "Quantity", "CKAmount"});
    d = monthMember("TfrmQryCKOtherInOutTotal", "其它收发货单汇总表", "SQLQryCKOtherInOutTotal", 1, costed, "OrderNo");
    d.filters = docPeriod() << orderNoFilter("A.OrderNo") << store;
    d.drill = toDetail("TfrmQryCKOtherInOutDetail", piece, order, {});
    d.maskedColumns = cost;
    out << d;
    d = monthMember("TfrmQryCKOtherInOutDetail", "其它收发货明细表", "SQLQryCKOtherInOutDetail", 2, costed, kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << store;
    d.drill = toBill("TfrmCKOtherInOut");
    d.maskedColumns = costAndPrice;
    out << d;

    // The assembly and dismantling summaries show their cost in figures; their details mask it.
    d = monthMember("TfrmQryCKCombineTotal", "组装单汇总表", "SQLQryCKCombineTotal", 1, costed, "OrderNo");
    // The summary filters on plain OrderNo and its detail on a.OrderNo; each has to match its own
    // statement, so one cannot simply be copied to the other.
    d.filters = docPeriod() << orderNoFilter("OrderNo") << assembled << store;
    d.drill = toDetail("TfrmQryCKCombineDetail", piece, order, {});
    out << d;
    d = monthMember("TfrmQryCKCombineDetail", "组装单明细表", "SQLQryCKCombineDetail", 2, costed, kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << assembled << store;
    d.drill = toBill("TfrmCKCombine");
    d.maskedColumns = costAndPrice;
    out << d;
    d = monthMember("TfrmQryCKDepartTotal", "拆卸单汇总表", "SQLQryCKDepartTotal", 1, costed, "OrderNo");
    d.filters = docPeriod() << orderNoFilter("OrderNo") << assembled << store;
    d.drill = toDetail("TfrmQryCKDepartDetail", piece, order, {});
    out << d;
    d = monthMember("TfrmQryCKDepartDetail", "拆卸单明细表", "SQLQryCKDepartdetail", 2, costed, kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << assembled << store;
    d.drill = toBill("TfrmCKDepart");
    d.maskedColumns = costAndPrice;
    out << d;

    // The windows are named Lose and their statements Close. The two names serve different
    // purposes, window and statement, and are not derived from each other.
    d = monthMember("TfrmQryCKLoseTotal", "报损单汇总表", "SQLQryCKCloseTotal", 1, costed, "OrderNo");
    d.filters = docPeriod() << orderNoFilter("A.OrderNo") << store;
    d.drill = toDetail("TfrmQryCKLoseDetail", piece, order, {});
    d.maskedColumns = cost;
    out << d;
    d = monthMember("TfrmQryCKLoseDetail", "报损单明细表", "SQLQryCKCloseDetail", 2, costed, kLineKey);
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << store;
    d.drill = toBill("TfrmCKLose");
    d.maskedColumns = costAndPrice;
    out << d;

    const QStringList counted = fields({"OrderNo", "RealQuantity", "Quantity", "AccountQuantity", "CKAmount"});
    // The same number can occur once under each counting method, say 15 in both, so OrderNo cannot
    // identify a row. RowKey takes its place here, and LineKey replaces the usual number and
    // serial in the detail.
    d = monthMember("TfrmQryCKCheckTotal", "盘点单汇总表", "SQLQryCKCheckTotal", 1, counted, "RowKey");
    d.filters = docPeriod() << orderNoFilter("OrderNo") << store;
    // Both methods number on their own: the kind travels with the number.
    d.drill = toDetail("TfrmQryCKCheckDetail", "a.OrderType = ? And a.OrderNo = ?", fields({"OrderType", "OrderNo"}), {});
    d.maskedColumns = cost;
    d.translatedColumns = fields({"OrderType"});
    out << d;
    d = monthMember("TfrmQryCKCheckDetail", "盘点单明细表", "SQLQryCKCheckDetail", 2, counted, "LineKey");
    // Written out instead of using the shared store filter because this window has its own caption
    // for the box; field and edit name are the same.
    d.filters = docPeriod() << orderNoFilter("a.OrderNo") << filter("盘点仓库", "StoreName", 21, 3, "suiEdtStore");
    // The kind of the row (either method), not the look of its number, picks the window.
    d.drill = {{}, QStringLiteral("OrderType"), {}, order, {}};
    d.maskedColumns = cost;
    d.translatedColumns = fields({"OrderType"});
    out << d;
    return out;
}

void InstallStockBillQueryWindows()
{
    registerAll(StockBillQueryDescriptors());
}

// ---------------------------------------------------------------- mobile client summaries

QList<QueryDescriptor> MobileSummaryDescriptors()
{
    // The ordinary goods-received and goods-delivered summaries, kept to the documents
    // the mobile client wrote (its operator text). The base brackets this part apart from
    // the clerk's condition, so an "or" typed in the advanced query cannot widen it.
    const QList<QueryDescriptor> stock = StockBillQueryDescriptors();
    // Takes over the whole descriptor, including filters, footer, masks and drill, then replaces
    // the name and caption and adds the fixed condition. A row therefore still opens the ordinary
    // detail, limited to that document's number. The from name must match a stock bill class name
    // exactly: without a match, d keeps its default values and has no statement.
    auto copy = [&stock](const char* from, const char* className, const char* caption) {
        QueryDescriptor d;
        for (const QueryDescriptor& s : stock)
            if (s.className == QLatin1String(from))
                d = s;
        d.className = QLatin1String(className);
        d.caption = QString::fromUtf8(caption);
        // The single '?' is filled by the single entry of fixedValues, so both must change
        // together. The value is compared with stored data and is not a caption, so it must not be
        // translated or reworded.
        d.fixedCondition = QStringLiteral("Operator = ?");
        d.fixedValues = {QStringLiteral("手机端用户")};
        return d;
    };
    return {copy("TfrmQryCKJHCheckTotal", "TfrmMBQryJHTotal", "手机端采购汇总表"),
            copy("TfrmQryCKXSCheckTotal", "TfrmQryMBSaleTotal", "手机端销售汇总表")};
}

void InstallMobileSummaryWindows()
{
    registerAll(MobileSummaryDescriptors());
}

// ---------------------------------------------------------------- order completion

QList<QueryDescriptor> OrderFinishDescriptors()
{
    const QueryFilter goodsCode = filter("商品编号", "GoodsCode", 21, 0, "suiEdit1");
    const QueryFilter goodsName = filter("商品名称", "GoodsName", 21, 7, "suiGoodsName");
    const QueryFilter store = filter("仓库名称", "StoreName", 21, 3, "suiStore");
    // The purchase returns use this list too, and the sales returns the one below. The statements
    // for returns must therefore supply the same column names as those for orders.
    const QStringList received = fields({"GoodsCode", "Quantity", "InStoreQty", "NotInQty"});
    const QStringList delivered = fields({"GoodsCode", "Quantity", "OutStoreQty", "NotOutQty"});
    const QStringList state = fields({"FinishStatus"});
    QList<QueryDescriptor> out;
    QueryDescriptor d;

    // These lists have no summary level: each row is an order line, keyed like the other details,
    // and opens its document directly.
    d = monthMember("TfrmQryJHOrderFinish", "采购订单完成情况表", "SQLQryJHOrderFinish", 2, received, kLineKey);
    d.filters = docPeriod() << supplierFilter() << goodsName << store << goodsCode;
    d.drill = toBill("TfrmBuyOrder");
    d.translatedColumns = state;
    out << d;
    d = monthMember("TfrmQryJHReOrderFinish", "采购退回单完成情况表", "SqyQryJHReOrderFinish", 2, received, kLineKey);
    d.filters = docPeriod() << supplierFilter() << goodsName << store << goodsCode;
    d.drill = toBill("TfrmBuyReturnOrder");
    d.translatedColumns = state;
    out << d;
    d = monthMember("TfrmQryXSOrderFinish", "销售订单完成情况表", "SQLQryXSOrderFinish", 2, delivered, kLineKey);
    d.filters = docPeriod() << goodsCode << goodsName << clientFilter() << store;
    d.drill = toBill("TfrmSaleOrder");
    d.translatedColumns = state;
    out << d;
    // The sales returns show the state as the template words it.
    d = monthMember("TfrmQryXSReOrderFinish", "销售退回单完成情况表", "SQLQryXSReOrderFinish", 2, delivered, kLineKey);
    // The descriptor was replaced just above, so the FinishStatus translation set for the sales
    // orders is no longer in it.
    d.filters = docPeriod() << goodsCode << goodsName << clientFilter() << store;
    d.drill = toBill("TfrmSaleReturnOrder");
    out << d;
    return out;
}

void InstallOrderFinishWindows()
{
    registerAll(OrderFinishDescriptors());
}
