/*
 * Holds the menu commands as one table and turns the class names in it into windows. A row names
 * its target class as text and registry() maps that text to a factory, so a row can stand in the
 * table before anything is able to build its window. FindMainCommand leads from a command's name
 * to its row, and OpenHandedWindow from a class name to a shown window, closing the one already
 * open first. MissingWindowClasses compares the two sides. The table is constant, while the
 * registry can change at run time through RegisterWindowFactory and UnregisterWindowFactory.
 */
#include "MainCommands.h"

#include "CreateAccount.h"
#include "Organ.h"
#include "RootMDI.h"
#include "Splash.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace {
// A row gives the command's name, the name of its parent row (empty at the top level), the
// caption, the kind, the target class and the shown flag. A parent stands above the rows under it,
// and rows of this kind leave the target empty. For example N27 sits under NJB, and NJBGoodsType,
// further down, under N27.
constexpr auto S = CommandKind::Menu;
// OpenHandedWindow does not look at the kind; it decides by the window the factory returns.
// NSwitchLanguage is a row of this kind, yet its window stands on its own because its factory
// makes it so.
constexpr auto M = CommandKind::Module;
constexpr auto D = CommandKind::Dialog;
constexpr auto AD = CommandKind::AppDialog;
constexpr auto N = CommandKind::NewWindow;
// These rows name no class, as with N55 or N45, so no factory can be looked up for them and
// MissingWindowClasses passes over them.
constexpr auto A = CommandKind::Action;
// The flag belongs to the row alone and is not derived from its parent: NSC is hidden, while
// NSCMacOrder under it carries V.
constexpr bool V = true;    // shown
// A hidden row is still found by FindMainCommand, and its class still counts in
// MissingWindowClasses. The seventh field can point at such a row: NCWJHExpense is shown and names
// the hidden NJHExpense, and both have the target TfrmJHExpense. When a target changes, change it
// in both rows.
constexpr bool H = false;   // hidden

// clang-format off
const QList<MainCommand> kCommands = {
    {"NJB", "", "资料管理(&A)", S, "", V, ""},
    {"NJBCompany", "NJB", "本单位信息", D, "TfrmOrgan", H, ""},
    {"NJBSupplier", "NJB", "供应商资料", M, "TfrmSupplierInfo", V, ""},
    {"NJBClient", "NJB", "客户资料", M, "TfrmClientInfo", V, ""},
    {"NJBGoods", "NJB", "商品资料", M, "TfrmGoodsInfo", V, ""},
    {"NJBStore", "NJB", "仓库资料", M, "TfrmStoreInfo", V, ""},
    {"N27", "NJB", "类别资料", S, "", V, ""},
    {"NJBGoodsType", "N27", "商品类别", D, "TfrmGoodsType", V, ""},
    {"N30", "N27", "品牌资料", M, "TfrmBrandInfo", V, ""},
    {"NJBSupplierType", "N27", "供应商类别", D, "TfrmSupplierType", V, ""},
    {"NJBClientType", "N27", "客户类别", D, "TfrmClientTpye", V, ""},
    {"NJBClientLevel", "N27", "客户级别", M, "TfrmClientLevelInfo", H, ""},
    {"N28", "NJB", "其它资料", S, "", V, ""},
    {"N25", "N28", "企业资料", S, "", V, ""},
    {"NJBEmployee", "N25", "员工资料", M, "TfrmEmployeeInfo", V, ""},
    {"NJBDepartment", "N25", "部门资料", D, "TfrmDepartMent", V, ""},
    {"NJBAccount", "N28", "会计科目", D, "TfrmAccountObj", H, ""},
    {"NJBPayKind", "N28", "结算方式", D, "TfrmBalanceType", H, ""},
    {"NJBPayType", "N28", "结算账户", N, "TfrmRePayTypeInfo", V, ""},
    {"N49", "N28", "费用/收入资料", S, "", V, ""},
    {"NJBExpenseType", "N49", "费用/收入项目类别", D, "TfrmExpenseType", V, ""},
    {"NJBExpense", "N49", "费用/收入项目资料", M, "TfrmExpenseInfo", V, ""},
    {"NJBOtherInOut", "N28", "其它收发货类型", M, "TfrmInOutTypeInFo", V, ""},
    {"NJBSetGoodsPrice", "N28", "设置商品价格", M, "TfrmSetGoodsPrice", V, ""},
    {"NJBInitStore", "NJB", "期初库存商品录入", M, "TfrmInitStoreGoods", V, ""},
    {"NBarCode", "NJB", "条码标签打印", D, "TfrmPrintBarcode", V, ""},
    {"NJBImport", "NJB", "基本资料导入", D, "TfrmImportBaseInfo", V, ""},

    {"NQT", "", "前台管理(&B)", S, "", V, ""},
    {"NQTShop", "NQT", "零售店资料", M, "TfrmShopInfo", V, ""},
    {"NQTShopTem", "NQT", "柜组资料", M, "TfrmShopTemInfo", V, ""},
    {"NQTEmployee", "NQT", "导购员/柜组设置", M, "TfrmEmployeeInfo", V, ""},
    {"NQTCahier", "NQT", "收银员资料", M, "TfrmCashierInfo", V, ""},
    {"NQTSysSet", "NQT", "零售店参数设置", D, "TfrmSHOPSysSet", V, ""},
    {"NQTCards", "NQT", "会员卡/储值卡资料", M, "TfrmCardsInfo", V, ""},
    {"NQTPointDoscount", "NQT", "累计积分折扣率设置", M, "TfrmCardDiscount", V, ""},
    {"NQTCardADD", "NQT", "储值卡充值", M, "TfrmAddCardAmount", V, ""},
    {"N50", "NQT", "购物券/礼券资料", M, "TfrmVoucherInfo", V, ""},
    {"NQTDayCollate", "NQT", "零售数据日结", D, "TfrmQTDaySale_Total", V, ""},
    {"NQTSaleOrder", "NQT", "前台零售单", M, "TfrmQTSaleOrder", V, ""},
    {"NQTCashierLog", "NQT", "收银员交接班日志", M, "TfrmQTOnOverLog", V, ""},

    {"NJH", "", "采购管理(&C)", S, "", V, ""},
    {"NJHORder", "NJH", "采购订单", M, "TfrmBuyOrder", V, ""},
    {"NJHReORder", "NJH", "采购退回单", M, "TfrmBuyReturnOrder", H, ""},
    {"NCKBuyOrder", "NJH", "采购入库单", M, "TfrmCKJHOrder", V, ""},
    {"NJHExpense", "NJH", "采购费用单", M, "TfrmJHExpense", H, ""},
    {"NJHPay", "NJH", "采购付款单", M, "TfrmJHPay", V, ""},
    {"NJHReport", "NJH", "单据报表", S, "", V, ""},
    {"N90", "NJHReport", "采购订单汇总表", M, "TfrmQryJHOrderTotal", V, ""},
    {"N91", "NJHReport", "采购订单明细表", M, "TfrmQryJHOrderDetail", V, ""},
    {"N93", "NJHReport", "采购退回单汇总表", M, "TfrmQryJHReOederTatol", H, ""},
    {"N94", "NJHReport", "采购退回单明细表", M, "TfrmQryJHReturnOrderDetail", H, ""},
    {"N116", "NJHReport", "采购入库单汇总表", M, "TfrmQryCKJHCheckTotal", V, ""},
    {"N117", "NJHReport", "采购入库单明细表", M, "TfrmQryCKJHCheckDetail", V, ""},
    {"N103", "NJHReport", "采购费用单汇总表", M, "TfrmQryJHExpenseTotal", H, ""},
    {"N104", "NJHReport", "采购费用单明细表", M, "TfrmQryJHExpenseDetail", H, ""},
    {"N106", "NJHReport", "采购付款单汇总表", M, "TfrmQryJHPayTotal", V, ""},
    {"N107", "NJHReport", "采购付款单明细表", M, "TfrmQryJHPayDetail", V, ""},

    {"NXS", "", "销售管理(&D)", S, "", V, ""},
    {"NXSOrder", "NXS", "销售订单", M, "TfrmSaleOrder", V, ""},
    {"NXSReOrder", "NXS", "销售退回单", M, "TfrmSaleReturnOrder", H, ""},
    {"NCKSaleORder", "NXS", "销售出库单", M, "TfrmCKXSOrder", V, ""},
    {"NXSExpense", "NXS", "销售费用单", M, "TfrmXSExpense", H, ""},
    {"NXSPay", "NXS", "销售收款单", M, "TfrmXSPay", V, ""},
    {"NXSReport", "NXS", "单据报表", S, "", V, ""},
    {"N97", "NXSReport", "销售订单汇总表", M, "TfrmQryXSOrderTatol", V, ""},
    {"N98", "NXSReport", "销售订单明细表", M, "TfrmQryXSOrderDetail", V, ""},
    {"N100", "NXSReport", "销售退回单汇总表", M, "TfrmQryXSReOrderTotal", H, ""},
    {"N101", "NXSReport", "销售退回单明细表", M, "TfrmQryXSReOrderDetail", H, ""},
    {"N119", "NXSReport", "销售出库单汇总表", M, "TfrmQryCKXSCheckTotal", V, ""},
    {"N120", "NXSReport", "销售出库单明细表", M, "TfrmQryCKXSCheckDetail", V, ""},
    {"N109", "NXSReport", "销售费用单汇总表", M, "TfrmQryXSExpenseTotal", H, ""},
    {"N110", "NXSReport", "销售费用单明细表", M, "TfrmQryXSExpenseDetail", H, ""},
    {"N112", "NXSReport", "销售收款单汇总表", M, "TfrmQryXSReceiveTotal", V, ""},
    {"N113", "NXSReport", "销售收款单明细表", M, "TfrmQryXSReceiveDetail", V, ""},

    {"NCK", "", "仓库管理(&E)", S, "", V, ""},
    {"NCKMove", "NCK", "仓库调拨单", M, "TfrmCKMove", V, ""},
    {"NCKOtherInOut", "NCK", "其他收发货单", M, "TfrmCKOtherInOut", V, ""},
    {"NCKCombine", "NCK", "组装单", M, "TfrmCKCombine", V, ""},
    {"NCKDepart", "NCK", "拆卸单", M, "TfrmCKDepart", V, ""},
    {"NCKTakeMaterial", "NCK", "领料/退料单", S, "", V, ""},
    {"NSCTakeOrder", "NCKTakeMaterial", "领料单", M, "TfrmSCTakeMaterial", V, ""},
    {"NSCTakeReOrder", "NCKTakeMaterial", "退料单", M, "TfrmReturnMaterial", V, ""},
    {"N16", "NCKTakeMaterial", "领料单汇总表", M, "TfrmQryTakeMateriTotal", V, ""},
    {"N17", "NCKTakeMaterial", "领料单明细表", M, "TfrmQryTakeMaterialDetail", V, ""},
    {"N19", "NCKTakeMaterial", "退料单汇总表", M, "TfrmQryTakeReMaterialTotal", V, ""},
    {"N21", "NCKTakeMaterial", "退料单明细表", M, "TfrmQryTakeReMaterialDetail", V, ""},
    {"NCKLose", "NCK", "报损单", M, "TfrmCKLose", V, ""},
    {"N72", "NCK", "盘点管理", S, "", V, ""},
    {"NCKCheck", "N72", "盘点单（方法一）", M, "TfrmCKCheck", V, ""},
    {"NCKWholeCheck", "N72", "盘点单（方法二）", M, "TfrmCKAllCheck", V, ""},
    {"NCKInputCheck", "N72", "盘点数录入单（方法二）", M, "TfrmCKInputCheck", V, ""},
    {"NCKAdirice", "NCK", "成本调价单", M, "TfrmCKAdjPrice", V, ""},
    {"NCKQryCurrStore", "NCK", "库存明细表", M, "TfrmQryCKCurrStoreDetail", V, ""},
    {"NCKReport", "NCK", "单据报表", S, "", V, ""},
    {"N122", "NCKReport", "仓库调拨单汇总表", M, "TfrmQryCKMoveTotal", V, ""},
    {"N123", "NCKReport", "仓库调拨单明细表", M, "TfrmQryCKMoveDetail", V, ""},
    {"N126", "NCKReport", "其它收发货单汇总表", M, "TfrmQryCKOtherInOutTotal", V, ""},
    {"N127", "NCKReport", "其它收发货明细表", M, "TfrmQryCKOtherInOutDetail", V, ""},
    {"N129", "NCKReport", "组装单汇总表", M, "TfrmQryCKCombineTotal", V, ""},
    {"N130", "NCKReport", "组装单明细表", M, "TfrmQryCKCombineDetail", V, ""},
    {"N132", "NCKReport", "拆卸单汇总表", M, "TfrmQryCKDepartTotal", V, ""},
    {"N133", "NCKReport", "拆卸单明细表", M, "TfrmQryCKDepartDetail", V, ""},
    {"N135", "NCKReport", "报损单汇总表", M, "TfrmQryCKLoseTotal", V, ""},
    {"N136", "NCKReport", "报损单明细表", M, "TfrmQryCKLoseDetail", V, ""},
    {"N138", "NCKReport", "盘点单汇总表", M, "TfrmQryCKCheckTotal", V, ""},
    {"N139", "NCKReport", "盘点单明细表", M, "TfrmQryCKCheckDetail", V, ""},

    {"NSC", "", "生产管理(&F)", S, "", H, ""},
    {"NSCMaterail", "NSC", "物料清单", M, "TfrmSCBom", H, ""},
    {"NSCMaterBack", "NSC", "产品结构逆向展开", M, "TfrmSCCBOM", H, ""},
    {"NSCMain", "NSC", "生产计划", S, "", H, ""},
    {"NSCMpalnChange", "NSCMain", "销售订单转主生产计划单", D, "TfrmAutoCreatePlan", V, ""},
    {"N9", "NSCMain", "销售订单需求整合", D, "TfrmSCSOmrpBala", V, ""},
    {"N12", "NSCMain", "需求整合查询", D, "TfrmQrySCRequery", V, ""},
    {"NSCMainPlanOrder", "NSCMain", "主生产计划", M, "TfrmSCMPlan", V, ""},
    {"MRP1", "NSC", "MRP运算与分析", S, "", H, ""},
    {"MRP2", "MRP1", "MRP运算", D, "TfrmMRPCalculate", V, ""},
    {"NSCMRP", "NSC", "物料需求分析", M, "TfrmQryMaterialAny", H, ""},
    {"NSCMacOrder", "NSC", "加工单", M, "TfrmSCManuOrder", V, ""},
    {"NSCInStore", "NSC", "生产验收入库单", M, "TfrmSCInStoreOrder", V, ""},
    {"NSCReport", "NSC", "单据报表", S, "", V, ""},
    {"N286", "NSCReport", "主生产计划单汇总表", M, "TfrmQrySCMPDetail", V, ""},
    {"j1", "NSCReport", "加工单汇总表", M, "TfrmQrySCManuDetail", V, ""},
    {"N3", "NSCReport", "加工单明细表", M, "TfrmQrySCManuDetail_TT", V, ""},
    {"N291", "NSCReport", "验收入库单汇总表", M, "TfrmQrySCInStoreTotal", V, ""},
    {"N292", "NSCReport", "验收入库单明细表", M, "TfrmQrySCInStoreDetail", V, ""},

    {"NKH", "", "客户关系管理(&G)", S, "", H, ""},
    {"NKHManage", "NKH", "客户进程", M, "TfrmClientManage", V, ""},
    {"NKHShareClient", "NKH", "共享客户资料", M, "TfrmShareClient", V, ""},
    {"NKHMoveClient", "NKH", "转移客户资料", M, "TfrmMoveClient", V, ""},
    {"NKHBaseData", "NKH", "客户基础数据", M, "TfrmKHBaseData", V, ""},
    {"NKHReport", "NKH", "客户关系分析", S, "", V, ""},
    {"N280", "NKHReport", "客户等级分析", M, "TfrmQryClientLevel", V, ""},
    {"N299", "NKHReport", "客户来源分析", M, "TfrmQryClientSource", V, ""},
    {"N300", "NKHReport", "客户类型分析", M, "TfrmQryClientKind", V, ""},
    {"N309", "NKHReport", "客户状态分析", M, "TfrmQryClientStatus", V, ""},
    {"N304", "NKHReport", "客户行业分析", M, "TfrmQryClientIndustry", V, ""},
    {"N305", "NKHReport", "客户回访分析", M, "TfrmQryClientInterview", V, ""},
    {"N302", "NKHReport", "客户销售机会汇总分析", M, "TfrmQryClientChanceTotal", V, ""},
    {"N303", "NKHReport", "客户销售机会明细分析", M, "TfrmQryClientChanceDetail", V, ""},
    {"N307", "NKHReport", "客户跟进汇总分析", M, "TfrmQryClientLinkTotal", V, ""},
    {"N308", "NKHReport", "客户跟进明细分析", M, "TfrmQryClientLinkDetail", V, ""},

    {"NCW", "", "财务管理(&H)", S, "", V, ""},
    {"NCWExpense", "NCW", "其他费用单", M, "TfrmCWExpense", V, ""},
    {"NCWInCome", "NCW", "其他收入单", M, "TfrmCWIncome", V, ""},
    {"NCWBank", "NCW", "银行存取款单", M, "TfrmCWBank", V, ""},
    {"NCWJHExpense", "NCW", "采购费用单", M, "TfrmJHExpense", V, "NJHExpense"},
    {"NCWJhPay", "NCW", "采购付款单", M, "TfrmJHPay", V, "NJHPay"},
    {"NCWXSExpense", "NCW", "销售费用单", M, "TfrmXSExpense", V, "NXSExpense"},
    {"NCWXSPay", "NCW", "销售收款单", M, "TfrmXSPay", V, "NXSPay"},
    {"NCWReport", "NCW", "单据报表", S, "", V, ""},
    {"N142", "NCWReport", "其他费用单汇总表", M, "TfrmQryCWExpenseTotal", V, ""},
    {"N143", "NCWReport", "其他费用单明细表", M, "TfrmQryCWExpenseDetail", V, ""},
    {"N145", "NCWReport", "其他收入单汇总表", M, "TfrmQryCWInComeTotal", V, ""},
    {"N146", "NCWReport", "其他收入单明细表", M, "TfrmQryCWInComeDetail", V, ""},
    {"N148", "NCWReport", "采购费用单汇总表", M, "TfrmQryJHExpenseTotal", V, "N103"},
    {"N149", "NCWReport", "采购费用单明细表", M, "TfrmQryJHExpenseDetail", V, "N104"},
    {"N151", "NCWReport", "采购付款单汇总表", M, "TfrmQryJHPayTotal", V, "N106"},
    {"N152", "NCWReport", "采购付款单明细表", M, "TfrmQryJHPayDetail", V, "N107"},
    {"N154", "NCWReport", "销售费用单汇总表", M, "TfrmQryXSExpenseTotal", V, "N109"},
    {"N155", "NCWReport", "销售费用单明细表", M, "TfrmQryXSExpenseDetail", V, "N110"},
    {"N157", "NCWReport", "销售收款单汇总表", M, "TfrmQryXSReceiveTotal", V, "N112"},
    {"N158", "NCWReport", "销售收款单明细表", M, "TfrmQryXSReceiveDetail", V, "N113"},

    {"NReport", "", "报表统计(&I)", S, "", V, ""},
    {"NReportJH", "NReport", "采购报表统计", S, "", V, ""},
    {"N172", "NReportJH", "供应商采购汇总表", M, "TfrmQryCKSupplierTotal", V, ""},
    {"N173", "NReportJH", "供应商采购明细表", M, "TfrmQryCKSupplierDetail", V, ""},
    {"N175", "NReportJH", "商品采购汇总表", M, "TfrmQryCKGoodsTotal", V, ""},
    {"N176", "NReportJH", "商品采购明细表", M, "TfrmQryCKGoodsDetail", V, ""},
    {"N178", "NReportJH", "业务员采购汇总表", M, "TfrmQryCKEmployeeTotal", V, ""},
    {"N179", "NReportJH", "业务员采购明细表", M, "TfrmQryCKEmployeeDetail", V, ""},
    {"N181", "NReportJH", "商品类别采购汇总表 ", M, "TfrmQryCKGoodsTypeTotal", V, ""},
    {"N183", "NReportJH", "仓库采购汇总表", M, "TfrmQryCKJHStoreTotal", V, ""},
    {"NReportXS", "NReport", "销售报表统计", S, "", V, ""},
    {"N184", "NReportXS", "客户销售汇总表", M, "TfrmQryCKXSClientTotal", V, ""},
    {"N185", "NReportXS", "客户销售明细表", M, "TfrmQryCKXSClientDetail", V, ""},
    {"N187", "NReportXS", "商品销售汇总表", M, "TfrmQryCKXSGoodsTotal", V, ""},
    {"N188", "NReportXS", "商品销售明细表", M, "TfrmQryCKXSGoodsDetail", V, ""},
    {"N190", "NReportXS", "业务员销售汇总表", M, "TfrmQryCKXSEmployeeTotal", V, ""},
    {"N191", "NReportXS", "业务员销售明细表", M, "TfrmQryCKXSEmployeeDetail", V, ""},
    {"N193", "NReportXS", "商品类别销售汇总表", M, "TfrmQryCKXSGoodsTypeTotal", V, ""},
    {"N195", "NReportXS", "仓库销售汇总表", M, "TfrmQryCKXSStoreTotal", V, ""},
    {"NReportCK", "NReport", "仓库报表统计", S, "", V, ""},
    {"N199", "NReportCK", "仓库出入库汇总表", M, "TfrmQryCKTotal", V, ""},
    {"N202", "NReportCK", "仓库出入库明细表", M, "TfrmQryCKDetail", V, ""},
    {"N214", "NReportCK", "库存不足报警表", M, "TfrmQryCKGoodsLack", V, ""},
    {"N215", "NReportCK", "库存积压报警表", M, "TfrmQryCKOverTotal", V, ""},
    {"N14", "NReportCK", "部门车间领料汇总表", M, "TfrmQrySCTakeDepGoodsTotal", H, ""},
    {"N23", "NReportCK", "商品领料汇总表", M, "TfrmQrySCTakeGoodsTotal", H, ""},
    {"NReportXSProft", "NReport", "销售毛利统计", S, "", V, ""},
    {"N211", "NReportXSProft", "客户销售毛利汇总表", M, "TfrmQryXSMLClientTotal", V, ""},
    {"N221", "NReportXSProft", "商品销售毛利汇总表", M, "TfrmQryXSMLGoosTotal", V, ""},
    {"N212", "NReportXSProft", "按单销售毛利汇总表", M, "TfrmQryXSMLOrderDetail", V, ""},
    {"N213", "NReportXSProft", "销售毛利明细表", M, "TfrmQryXSMLDetail", V, ""},
    {"NReportPrice", "NReport", "价格跟踪分析", S, "", V, ""},
    {"N255", "NReportPrice", "商品采购价格分析表", M, "TfrmQryCKJHCheckAlas", V, ""},
    {"N256", "NReportPrice", "商品销售价格分析表", M, "TfrmQryCKXSCheckAlas", V, ""},
    {"NReportFinish", "NReport", "订单完成情况统计", S, "", V, ""},
    {"N244", "NReportFinish", "采购订单完成情况表", M, "TfrmQryJHOrderFinish", V, ""},
    {"N245", "NReportFinish", "采购退回单完成情况表", M, "TfrmQryJHReOrderFinish", V, ""},
    {"N247", "NReportFinish", "销售订单完成情况表", M, "TfrmQryXSOrderFinish", V, ""},
    {"N248", "NReportFinish", "销售退回单完成情况表", M, "TfrmQryXSReOrderFinish", V, ""},
    {"NReportCWIO", "NReport", "收支报表统计", S, "", V, ""},
    {"N4", "NReportCWIO", "费用汇总表", M, "TfrmQryExpenseTotal", V, ""},
    {"N5", "NReportCWIO", "费用明细表", M, "TfrmQryExpenseDetail", V, ""},
    {"N7", "NReportCWIO", "其他收入汇总表", M, "TfrmQryInComeTotal", V, ""},
    {"N8", "NReportCWIO", "其他收入明细表", M, "TfrmQryInComeDetail", V, ""},
    {"NReportCW", "NReport", "应收、应付帐统计", S, "", V, ""},
    {"N206", "NReportCW", "应付款汇总表", M, "TfrmQryPayTotal", V, ""},
    {"N207", "NReportCW", "应付款明细表", M, "TfrmQryPayDetail", V, ""},
    {"N253", "NReportCW", "供应商欠款统计", M, "TfrmQrySupplierTotal", V, ""},
    {"N208", "NReportCW", "应收款汇总表", M, "TfrmQryRecTotal", V, ""},
    {"N209", "NReportCW", "应收款明细表", M, "TfrmQryRecDetail", V, ""},
    {"N252", "NReportCW", "客户催款统计表", M, "TfrmQryClientTotal", V, ""},
    {"NReportSC", "NReport", "生产报表统计", S, "", V, ""},
    {"N285", "NReportSC", "主生产计划商品汇总表", M, "TfrmQrySCMPTotal", V, ""},
    {"N288", "NReportSC", "商品生产入库汇总表", M, "TfrmQrySCInStoreGoodsTotal", V, ""},
    {"N289", "NReportSC", "部门车间生产入库汇总表", M, "TfrmQrySCInStoreDepTotal", V, ""},
    {"N294", "NReportSC", "商品领料汇总表", M, "TfrmQrySCTakeGoodsTotal", V, ""},
    {"N295", "NReportSC", "部门领料汇总表", M, "TfrmQrySCTakeDepGoodsTotal", V, ""},
    {"NReportQT", "NReport", "前台POS销售统计", S, "", V, ""},
    {"N33", "NReportQT", "零售店销售汇总表", M, "TfrmQryShopSaleT", V, ""},
    {"Layby1", "NReportQT", "Layby单汇总表", M, "TfrmQryLayBy", V, ""},
    {"N259", "NReportQT", "前台商品销售汇总表", M, "TfrmQryQTXSGoodsTotal", V, ""},
    {"N260", "NReportQT", "前台商品销售明细表", M, "TfrmQryQTXSGoodsDetail", V, ""},
    {"frmQryQTDay1", "NReportQT", "前台商品类别销售汇总表", M, "TfrmQryQTDay", V, ""},
    {"N263", "NReportQT", "前台收银员收银汇总表", M, "TfrmQryQTXSCashierTotal", V, ""},
    {"N262", "NReportQT", "前台收银员收银明细表", M, "TfrmQryQTXSCashierDetail", V, ""},
    {"N274", "NReportQT", "前台收银员取款汇总表", M, "TfrmQryQTOverTotal", V, ""},
    {"N265", "NReportQT", "导购员销售汇总表", M, "TfrmQryQTXSEmployeeTotal", V, ""},
    {"N266", "NReportQT", "导购员销售明细表", M, "TfrmQryQTXSEmployeeDetail", V, ""},
    {"N268", "NReportQT", "前台柜组销售汇总表", M, "TfrmQryQTXSShopTemTotal", V, ""},
    {"N269", "NReportQT", "前台柜组销售明细表", M, "TfrmQryQTXSShopTemDetail", V, ""},
    {"N271", "NReportQT", "会员卡/储值卡销售汇总表", M, "TfrmQryQTCardTotal", V, ""},
    {"N272", "NReportQT", "会员卡/储值卡销售明细表", M, "TfrmQryCardsDetail", V, ""},
    {"NQryQTAddCardPoint", "NReportQT", "会员充减积分表", M, "TfrmQryQTAddCardPoint", V, ""},
    {"N273", "NReportQT", "卡类积分情况汇总表", M, "TfrmQryCardsTotal", V, ""},
    {"NReportBankTotal", "NReport", "现金银行汇总表", M, "TfrmQryAccountTotal", V, ""},
    {"NReportBankDetail", "NReport", "现金银行明细表", M, "TfrmQryAccountDetail", V, ""},
    {"NReportMonthXS", "NReport", "销售月报表", M, "TfrmQryCKXSMonthTotal", V, ""},
    {"NReportStopXS", "NReport", "滞销商品统计表", M, "TfrmQryXSZSTotal", V, ""},
    {"NReportNewSale", "NReport", "新商品进销存统计", M, "TfrmQryNewGoodsTotal", V, ""},
    {"NOrderAllMsg", "NReport", "单据信息汇总表", M, "TfrmQryAllOrderMsg", V, ""},

    {"NMobile", "", "移动互联网办公", S, "", V, ""},
    {"PDA1", "NMobile", "PDA掌上电脑点货", M, "TfrmPDAPrint2", V, ""},
    {"N38", "NMobile", "手机客户端", S, "", V, ""},
    {"N39", "N38", "参数设置", D, "TfrmMobileSet", V, ""},
    {"N47", "N38", "手机端采购汇总表", M, "TfrmMBQryJHTotal", V, ""},
    {"N48", "N38", "手机端销售汇总表", M, "TfrmQryMBSaleTotal", V, ""},

    {"NFZ", "", "辅助工具(&J)", S, "", V, ""},
    {"NFZAffic", "NFZ", "公告栏", M, "TfrmAfficheInfo", V, ""},
    {"NFZMemory", "NFZ", "个人备忘录", M, "TfrmFZMemory", V, ""},
    {"NFZOA", "NFZ", "OA管理", S, "", V, ""},
    {"NOASend", "NFZOA", "OA信息发送", D, "TfrmOASend", V, ""},
    {"OA3", "NFZOA", "OA信息查询", M, "TfrmQryOAMSG", V, ""},
    {"N55", "NFZ", "计算器", A, "", V, ""},

    {"NXT", "", "系统管理(&K)", S, "", V, ""},
    {"NXTUser", "NXT", "操作员及权限", N, "TfrmUserInfo", V, ""},
    {"NXTChangePSW", "NXT", "修改密码", D, "TfrmChangePasswoed", V, ""},
    {"NXTChangeUeser", "NXT", "切换操作员", A, "", V, ""},
    {"NXTChangeAccount", "NXT", "切换帐套", A, "", V, ""},
    {"NXTAccountOptions", "NXT", "帐套选项", D, "TfrmCreateAccount", V, "", 1},
    {"NSwitchLanguage", "NXT", "切换语言", M, "TfrmSwitchLanguage", V, ""},
    {"NXTSetColumns", "NXT", "模块列设置", D, "TfrmSetColumns", V, ""},
    {"NXTClearData", "NXT", "系统重建", D, "TfrmSysTemReset", V, ""},
    {"N35", "NXT", "重算成本", AD, "TfrmAdjCostPrice", V, ""},
    {"NXTBackUp", "NXT", "备份数据", D, "TfrmBackUp", V, ""},
    {"NXTRestore", "NXT", "恢复数据", D, "TfrmDataBaseRestore", V, ""},
    {"NXTLog", "NXT", "系统日志", D, "TfrmSystemLog", V, ""},
    {"NDesign", "NXT", "开发制作", S, "", H, ""},
    {"SQL1", "NDesign", "SQL语句编辑器", D, "TfrmSQLMade", V, ""},
    {"N298", "NDesign", "制作升级程序", D, "TfrmCreateUpgrade", V, ""},
    {"N45", "NXT", "退出系统", A, "", V, ""},

    {"NWindow", "", "窗口(&L)", S, "", V, ""},
    {"WindowClose1", "NWindow", "关闭窗口(&l)", A, "", V, ""},
    {"WindowCascade1", "NWindow", "层叠窗口(&C)", A, "", V, ""},
    {"WindowTileHorizontal1", "NWindow", "水平平铺(&H)", A, "", V, ""},
    {"WindowTileVertical1", "NWindow", "垂直平铺(&T)", A, "", V, ""},
    {"WindowMinimizeAll1", "NWindow", "全部最小化(&M)", A, "", V, ""},
    {"WindowArrange1", "NWindow", "重新排列(&N)", A, "", V, ""},
    {"N62", "NWindow", "导航窗体", N, "TfrmGuidForm", V, ""},
    {"N51", "NWindow", "简易桌面", M, "TfrmMainDock", V, ""},
    {"N52", "NWindow", "组合窗体", A, "", V, ""},

    {"NHelp", "", "帮助(&M)", S, "", V, ""},
    {"NHelpDocunment", "NHelp", "帮助说明", A, "", V, ""},
    {"QQ1", "NHelp", "在线客服(QQ)", A, "", V, ""},
    {"NHelpAbount", "NHelp", "关于", D, "TfrmAbout", V, ""},
};
// clang-format on

QHash<QString, WindowFactory>& registry()
{
    // Being local to the function, the map is built on the first call, so a registration made
    // during the start-up of another source file finds it ready whatever the order of
    // initialisation. The lambda runs just that once: a built-in entry that is removed or replaced
    // later does not come back by itself. Later changes take no lock, so keep them on one thread.
    static QHash<QString, WindowFactory> r = [] {
        QHash<QString, WindowFactory> h;
        // The key must be spelled exactly like the target in the table, here that of NJBCompany,
        // since the lookup compares whole strings and respects case. The second argument is left
        // unnamed because this window takes nothing from it.
        h.insert(QStringLiteral("TfrmOrgan"), [](QWidget* owner, int) -> QWidget* { return new TfrmOrgan(owner); });
        h.insert(QStringLiteral("TfrmCreateAccount"), [](QWidget* owner, int page) -> QWidget* {
            auto* w = new TfrmCreateAccount(owner);
            // A negative number leaves the window on the page it opens with by itself. Zero is a
            // page like the others, so 0 calls setPage(0) and 1 calls setPage(1).
            if (page >= 0)
                w->setPage(page);
            return w;
        });
        h.insert(QStringLiteral("TfrmSwitchLanguage"), [](QWidget* owner, int) -> QWidget* {
            // An ordinary window of its own, not a child of the main window's area.
            auto* w = new TfrmSwitchLanguage(owner);
            // With this flag isWindow() is true although the widget has an owner, which keeps
            // OpenHandedWindow from putting it into the MDI area. It is set before the first show
            // because Qt hides a widget whose window flags are changed.
            w->setWindowFlag(Qt::Window);
            // Non-modal, so the other windows stay usable while this one is shown.
            w->setModal(false);
            return w;
        });
        return h;
    }();
    // Returned by reference, so the insert and remove of the functions below act on the one shared
    // map and not on a copy.
    return r;
}
} // namespace

// Hands out the table itself, not a copy. The list does not change after it is built, so
// references and pointers to its rows stay good while the program runs.
const QList<MainCommand>& MainCommandTable() { return kCommands; }

// Goes through the rows from the top and gives the first whose name is equal, case included: N27
// is found, n27 is not. The pointer leads into the constant table, so the caller neither deletes
// it nor has to copy the row. A null pointer means that there is no such command and must be
// tested for.
const MainCommand* FindMainCommand(const QString& name)
{
    for (const MainCommand& c : kCommands)
        if (QLatin1String(c.name) == name)
            return &c;
    return nullptr;
}

// Drops one leading capital T: TfrmOrgan becomes frmOrgan, while frmOrgan, or an empty name, comes
// back as it is. OpenHandedWindow compares the result with the objectName of open windows, so a
// window is recognised as already open only if its objectName follows this form.
QString ModuleNameOfClass(const QString& className)
{
    return className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
}

// A second registration under the same name replaces the first, built-in entries included, and
// nothing keeps the old factory. Windows already open are not affected; the new factory is used
// from the next opening on. Registering an empty factory makes the class count as built although
// OpenHandedWindow cannot open it.
void RegisterWindowFactory(const QString& className, WindowFactory factory) { registry().insert(className, std::move(factory)); }
// Removing a name that is not registered does nothing. After a built-in name was replaced, this
// leaves no factory at all for it rather than the earlier one, so whoever wants that one back must
// fetch it with WindowFactoryFor before replacing it and register it again.
void UnregisterWindowFactory(const QString& className) { registry().remove(className); }

// Gives a copy, which goes on working when the entry is removed meanwhile. An unknown class yields
// an empty factory that must be tested before it is called. value() adds nothing to the map, where
// operator[] would insert an empty entry and make the class appear in BuiltWindowClasses.
WindowFactory WindowFactoryFor(const QString& className) { return registry().value(className); }

QStringList BuiltWindowClasses()
{
    QStringList l = registry().keys();
    // QHash keeps its keys in no dependable order, which may differ from run to run; sorting makes
    // the result comparable.
    std::sort(l.begin(), l.end());
    return l;
}

// Lists the classes the table asks for and the registry cannot build at this moment. The answer
// depends on when it is called: a class registered later drops out, one unregistered comes in.
// Hidden rows are examined like the shown ones.
QStringList MissingWindowClasses()
{
    QStringList l;
    for (const MainCommand& c : kCommands) {
        const QString t = QString::fromUtf8(c.target);
        // Menus and actions have an empty target and are skipped. Several rows may share a class,
        // as N106 and N151 share TfrmQryJHPayTotal; the last test keeps such a class from being
        // listed twice.
        if (!t.isEmpty() && !registry().contains(t) && !l.contains(t))
            l << t;
    }
    std::sort(l.begin(), l.end());
    return l;
}

// Opens a window with values handed over by the caller, replacing the open one of the same class.
// Returns null in three cases: no factory is known, an open window refused to close, or the
// factory returned nothing. The window returned deletes itself when it is closed, so a caller that
// keeps the pointer longer needs a QPointer or must watch for its destruction.
QWidget* OpenHandedWindow(const QString& className, QWidget* owner, const WindowHandOver& handOver)
{
    const WindowFactory make = WindowFactoryFor(className);
    // Tested before anything is closed, so asking for a class that cannot be built leaves the open
    // windows as they are.
    if (!make)
        return nullptr;
    // The open one goes first: it was opened with values of its own.
    const QString module = ModuleNameOfClass(className);
    // allWidgets() returns a list of its own, so windows may close while the loop runs. The loop
    // does not stop at the first match: each visible window of this module is closed.
    for (QWidget* w : QApplication::allWidgets()) {
        // The visibility test also passes over a window that was closed a moment ago and still
        // waits to be deleted; without it such a window would be closed a second time.
        if (w->objectName() != module || !w->isVisible())
            continue;
        // A window in the MDI area is the content of a QMdiSubWindow, which is then its direct
        // parent. For a window standing on its own the cast gives null.
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        // Leaves alone a widget that merely has the same objectName but is embedded in another
        // window, neither a window itself nor the content of an MDI frame.
        if (!w->isWindow() && !sub)
            continue;
        // For an MDI window the frame is closed, which in turn asks its content, so no empty frame
        // stays behind. False means that the window refused, for example because its closeEvent
        // ignored the event. Then no new one is made, so that the module is not open twice.
        // Windows closed earlier in the loop stay closed.
        if (!(sub ? static_cast<QWidget*>(sub) : w)->close())
            return nullptr;
        // Without this attribute close() only hides a widget, and it would live on until its
        // parent goes. deleteLater() waits for the event loop, so a window from whose own event
        // handler this call came is not destroyed while that handler still runs.
        if (!w->testAttribute(Qt::WA_DeleteOnClose))
            w->deleteLater();
    }
    // By now the old window is closed, so a factory that returns null leaves the user with neither
    // window.
    QWidget* w = make(owner, handOver);
    if (!w)
        return nullptr;
    // Three ways to show it, and their order matters. A TfrmRootMDI places itself through
    // showAsChild and must not reach addSubWindow as well. Another widget that is no window of its
    // own goes into the MDI area. The rest, such as TfrmSwitchLanguage with its window flag, is
    // shown where it stands.
    if (auto* mdi = qobject_cast<TfrmRootMDI*>(w)) {
        mdi->showAsChild();
    } else if (!w->isWindow() && MainMdiArea()) {
        // addSubWindow wraps w in a frame and makes the frame its parent in place of the owner
        // given to the factory. This is the parent the loop above looks for at the next opening.
        QMdiSubWindow* sub = MainMdiArea()->addSubWindow(w);
        // Frame and content both carry the attribute, so closing does not leave a hidden copy with
        // old values in the area.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        w->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        w->show();
    } else {
        // Also reached by a widget that is no window while there is no MDI area; it then appears
        // inside its owner, or as a window if it has none.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    return w;
}
