/*
 * Holds the start page's frames as one constant table and answers lookups on it. Each row gives a
 * frame's class name, a backslash-separated path and its tiles. A tile may name another frame by
 * class name, and resolving that name through FindFrameDef leads to the next row, so the frames
 * form a graph linked by text alone. Row order does not matter for these links: TfrmFramKH names
 * TfrmFramReport, which stands further down. A frame can be reached from several others, so a
 * change to TfrmFramReport's row shows for all five frames that name it.
 */
#include "FrameTable.h"

namespace {
// clang-format off
const QList<FrameDef> kTileFrames = {
    {"TfrmframYSCM", "JBZL\\YSCMZL", {{"N27", false}, {"N28", false}, {"NCGroup", false}, {"NSGroup", false}}},
    {"TfrmframQY", "JBZL\\QTZL\\QYZL", {{"NJBEmployee", false}, {"NJBDepartment", false}}},
    {"TfrmframFY", "JBZL\\QTZL\\FYSRZL", {{"NJBExpenseType", false}, {"NJBExpense", false}}},
    {"TfrmframOrtherBase", "JBZL\\QTZL", {{"NJBAccount", false}, {"NJBPayKind", false}, {"NJBPayType", false}, {"N25", true, "TfrmframQY"}, {"N71", false}, {"NJBSetGoodsPrice", false}, {"NJBOtherInOut", false}, {"N30", false}, {"N49", true, "TfrmframFY"}}},
    {"TfrmframQC", "JBZL\\QCKCSPLR", {{"NJBInitStoreOrder", false}, {"NQryInitStoreTotal", true}, {"NQryInitStoreDetail", true}}},
    {"TfrmframType", "JBZL\\LBZL", {{"NJBGoodsType", false}, {"NJBBrand", false}, {"NJBSupplierType", false}, {"NJBClientType", true}, {"NJBClientLevel", false}}},
    {"TfrmFramBaseInfo", "JBZL", {{"NJBCompany", false}, {"NJBSupplier", false}, {"NJBClient", false}, {"NJBGoods", false}, {"NJBStore", false}, {"N33", false}, {"N70", false}, {"N28", true, "TfrmframOrtherBase"}, {"N27", true, "TfrmframType"}, {"NJBInitStore", true, "TfrmframQC"}, {"NPinyin", false}, {"NJBImport", false}, {"NColorSize", false, "TfrmframYSCM"}}},
    {"TfrmframJHReport", "CGGL\\DJBB", {{"N90", false}, {"N91", false}, {"N93", false}, {"N94", false}, {"N116", false}, {"N117", false}, {"N106", false}, {"N107", false}, {"N103", false}, {"N104", false}}},
    {"TfrmframKHReport", "KHGL\\DJBB", {{"N280", false}, {"N299", false}, {"N304", false}, {"N305", false}, {"N300", false}, {"N309", false}, {"N307", false}, {"N308", false}, {"N302", true}, {"N303", true}}},
    {"TfrmFramKH", "KHGL", {{"NKHManage", false}, {"NKHShareClient", false}, {"NKHMoveClient", false}, {"NKHBaseData", false}, {"NKHReport", true, "TfrmframKHReport"}, {"NReport", true, "TfrmFramReport"}}},
    {"TfrmframWX", "QTGL\\WXHYKYHQ", {{"N169", false}, {"N167", false}, {"N166", false}, {"N170", true}}},
    {"TfrmFramPOSInfo", "QTGL", {{"NQTShop", false}, {"NQTShopTem", false}, {"NQTEmployee", false}, {"NQTCahier", false}, {"NQTSysSet", false}, {"N69", false}, {"N56", false}, {"NQTCards", false}, {"NQTSaleOrder", false}, {"NQTCardADD", false}, {"N75", false}, {"NQTDayCollate", false}, {"N164", true, "TfrmframWX"}, {"NQTCashierLog", true}, {"NQTPointDoscount", true}}},
    {"TfrmFramXT", "XTGL", {{"acXTUserTile1Item9", true}, {"NXTUser", false}, {"NXTChangePSW", false}, {"NXTChangeUeser", false}, {"NXTChangeAccount", false}, {"NXTAccountOptions", false}, {"NXTSetColumns", false}, {"NXTClearData", false}, {"N54", false}, {"N35", false}, {"NXTBackUp", false}, {"NXTRestore", false}, {"N68", false}, {"N200", true}, {"NXTLog", true}}},
    {"TfrmframBBCGReport", "BBZX\\CGBBTJ", {{"N172", false}, {"N173", false}, {"N175", false}, {"N37", true}, {"N176", false}, {"N178", false}, {"N179", false}, {"N183", false}, {"N181", true}}},
    {"TfrmframBBXSDDReport", "BBZX\\XSDDTJ", {{"N74", false}, {"N75", false}, {"N77", false}, {"N80", true}, {"N78", false}}},
    {"TfrmframBBXSReport", "BBZX\\XSBBTJ", {{"N203", false}, {"N184", false}, {"N185", false}, {"N36", true}, {"N187", false}, {"N188", false}, {"N193", true}, {"N191", false}, {"N195", false}, {"N190", false}, {"N29", true}}},
    {"TfrmframBBCKReport", "BBZX\\CKBBTJ", {{"N199", false}, {"N202", false}, {"N214", false}, {"N215", false}, {"N14", false}, {"N23", false}}},
    {"TfrmframBBXSMLReport", "BBZX\\XSMLTJ", {{"N211", false}, {"N221", false}, {"N212", false}, {"N213", true}}},
    {"TfrmframBBJGReport", "BBZX\\JGGZFX", {{"N255", false}, {"N256", false}}},
    {"TfrmframBBDDReport", "BBZX\\DDWCQKTJ", {{"N244", false}, {"N245", false}, {"N247", false}, {"N81", true}, {"N248", false}}},
    {"TfrmframBBSZReport", "BBZX\\SZBBTJ", {{"N4", false}, {"N5", false}, {"N7", false}, {"N8", false}}},
    {"TfrmframBBYSYFReport", "BBZX\\YSYFZTJ", {{"N206", false}, {"N207", false}, {"N253", false}, {"N208", false}, {"N252", false}, {"N209", false}, {"N197", true}}},
    {"TfrmframBBSCReport", "BBZX\\SCBBTJ", {{"acJBTile1Item1", false}, {"N285", false}, {"N288", false}, {"N294", false}, {"N295", false}, {"N289", true}}},
    {"TfrmframBBQTReport", "BBZX\\QTPOSXSTJ", {{"N33", false}, {"N115", false}, {"N259", false}, {"N260", false}, {"N263", true}, {"N262", true}, {"N274", true}, {"N265", false}, {"N266", false}, {"N268", false}, {"N269", false}, {"N273", false}, {"N271", true}, {"N272", true}}},
    {"TfrmFramReport", "BBZX", {{"NReportJH", false, "TfrmframBBCGReport"}, {"NXSOrderTotal", false, "TfrmframBBXSDDReport"}, {"NReportXS", false, "TfrmframBBXSReport"}, {"NReportCK", false, "TfrmframBBCKReport"}, {"NReportXSProft", false, "TfrmframBBXSMLReport"}, {"NReportPrice", false, "TfrmframBBJGReport"}, {"NReportFinish", false, "TfrmframBBDDReport"}, {"NReportCWIO", false, "TfrmframBBSZReport"}, {"NReportCW", false, "TfrmframBBYSYFReport"}, {"NReportQT", false, "TfrmframBBQTReport"}, {"NReportBankTotal", false}, {"NReportBankDetail", false}, {"NReportMonthXS", false}, {"NReportStopXS", false}, {"NReportNewSale", false}, {"NOrderAllMsg", false}}},
    {"TfrmFramJH", "CGGL", {{"NReport", true, "TfrmFramReport"}, {"NJHReport", true, "TfrmframJHReport"}, {"NJHORder", false}, {"NCKBuyOrder", false}, {"NJHExpense", false}, {"NJHPay", false}}},
    {"TfrmFramHelp", "", {}},
    {"TfrmframXSReport", "XSGL\\DJBB", {{"N97", false}, {"N98", false}, {"N100", false}, {"N101", false}, {"N119", false}, {"N120", false}, {"N112", false}, {"N113", false}, {"N109", false}, {"N110", false}}},
    {"TfrmFramXS", "XSGL", {{"NXSReport", true, "TfrmframXSReport"}, {"NReport", true, "TfrmFramReport"}, {"NXSOrder", false}, {"NCKSaleORder", false}, {"NXSExpense", false}, {"NXSPay", false}}},
    {"TfrmframPD", "CKGL\\PDGL", {{"NCKCheck", false}, {"NCKWholeCheck", false}, {"NCKInputCheck", true}}},
    {"TfrmframCKReport", "CKGL\\DJBB", {{"N122", false}, {"N123", false}, {"N291", false}, {"N292", false}, {"N126", false}, {"N127", false}, {"N132", false}, {"N133", false}, {"N129", false}, {"N130", false}, {"N135", false}, {"N136", false}, {"N138", false}, {"N139", false}, {"N88", true}, {"N89", true}}},
    {"TfrmframCKLL", "CKGL\\LLTLD", {{"NSCTakeOrder", false}, {"NSCTakeReOrder", false}, {"N16", false}, {"N17", false}, {"N19", false}, {"N21", false}}},
    {"TfrmFramCK", "CKGL", {{"NCKMove", false}, {"NCKOtherInOut", false}, {"NCKDepart", false}, {"NCKTakeMaterial", false, "TfrmframCKLL"}, {"NCKQryCurrStore", false}, {"NCKAdirice", false}, {"NyscmStore", true}, {"objectN34", true}, {"NCKLose", false}, {"NCKSCInStore", false}, {"NCKCombine", false}, {"NCKReport", true, "TfrmframCKReport"}, {"N72", true, "TfrmframPD"}}},
    {"TfrmframCWReport", "CUGL\\DJBB", {{"N142", false}, {"N143", false}, {"N154", false}, {"N155", false}, {"N145", false}, {"N146", false}, {"N151", false}, {"N152", false}, {"N148l", false}, {"N149", false}, {"N157", false}, {"N158", false}}},
    {"TfrmFramCW", "CWGL", {{"NCWExpense", false}, {"NCWInCome", false}, {"NCWBank", false}, {"NCWJHExpense", false}, {"NCWJhPay", false}, {"NCWXSExpense", false}, {"NCWXSPay", false}, {"NCWReport", true, "TfrmframCWReport"}, {"NReport", true, "TfrmFramReport"}}},
    {"TfrmframSCPlan", "SCGL\\SCJH", {{"N9", false}, {"N12", false}, {"NSCMainPlanOrder", false}, {"NSCMpalnChange", true}}},
    {"TfrmframSCReport", "SCGL\\DJBB", {{"j1", false}, {"N3", false}, {"N286", true}}},
    {"TfrmFramSC", "SCGL", {{"NSCMaterail", false}, {"NSCMaterBack", false}, {"NSCMRP", false}, {"NSCMacOrder", false}, {"NSCMain", true, "TfrmframSCPlan"}, {"MRP1", true}, {"NSCReport", true, "TfrmframSCReport"}}},
    {"TfrmframWLYX", "WLYX\\WXYX", {{"N64", false}, {"N66", false}, {"N65", true}, {"N68", false}, {"N70", false}}},
    {"TfrmframWL", "WLYX", {{"N61", true, "TfrmframWLYX"}, {"N63", false}}},
    {"TfrmframSJKHD", "YDHLWBG\\SJKHD", {{"N47", true}, {"N48", true}, {"N39", true}}},
    {"TfrmframYD", "YDHLWBG", {{"PDA1", false}, {"N38", false, "TfrmframSJKHD"}}},
    {"TfrmFramSysMsg", "ZDH", {{"NJB", false, "TfrmFramBaseInfo"}, {"acXTUseraa", true, "", "资料管理"}, {"nqt", false, "TfrmFramPOSInfo"}, {"NKH", false, "TfrmFramKH"}, {"NMobile", false, "TfrmframYD"}, {"acJBJXC", true, "", "进销存"}, {"NJH", false, "TfrmFramJH"}, {"NXS", false, "TfrmFramXS"}, {"NCK", false, "TfrmFramCK"}, {"Nwl", false, "TfrmframWL"}, {"acJBXTReport", true, "", "系统和报表"}, {"NCW", false, "TfrmFramCW"}, {"NReport", false, "TfrmFramReport"}, {"NSC", false, "TfrmFramSC"}, {"NXT", false, "TfrmFramXT"}}},
    {"TfrmframFZGJ", "FZGJ", {{"N95", false}, {"NFZAffic", false}, {"NFZMemory", false}, {"N55", false}, {"NFZOA", true}, {"NOASend", false}, {"OA3", false}}},
};
// clang-format on
} // namespace

// Hands out the table itself by reference, not a copy, so pointers from FindFrameDef point into
// this same list. The list is filled when the program initialises its statics, so code in another
// source file must not call this from a static initialiser of its own, which may run earlier. Tile
// names are unique only within a frame: N27 is a plain tile in TfrmframYSCM but leads to
// TfrmframType in TfrmFramBaseInfo, so a search across the table needs the frame as well as the
// tile.
const QList<FrameDef>& TileFrameTable() { return kTileFrames; }

// Scans the rows from the top and returns the first whose class name matches exactly, including
// case. The table mixes Tfrmfram and TfrmFram, so "TfrmFramKH" finds its row while "TfrmframKH"
// finds none. Following a link takes one call per step: TfrmFramKH has the tile NKHReport, which
// names TfrmframKHReport, and a second call with that name returns the row with path KHGL\DJBB and
// ten tiles. Class names must stay unique, because a second row with the same name would never be
// returned.
const FrameDef* FindFrameDef(const QString& className)
{
    // Must stay a reference: the address returned below has to be that of the element in the
    // table, which outlives the call, and not that of a loop copy. The caller does not own the
    // result and must not delete it.
    for (const FrameDef& f : kTileFrames)
        if (QLatin1String(f.className) == className)
            return &f;
    // Reached for an empty name as well as an unknown one, so callers must check before use. Every
    // frame named by a tile has a row at present; after renaming a row, change the tiles that name
    // it too, because the compiler does not check these strings.
    return nullptr;
}

// Tells the three caption tiles of TfrmFramSysMsg from ordinary ones. They are the rows that carry
// a text of their own, such as 进销存 for acJBJXC, and name no frame to go to. Only the tile name is
// passed, without its frame, which works because these three names occur in no other frame. A new
// caption tile needs both a table entry and its name here.
bool IsLabelTile(const QString& name)
{
    // Compares whole names, since a prefix would catch too much: acXTUserTile1Item9 in TfrmFramXT
    // begins like acXTUseraa, yet fails all three comparisons and counts as an ordinary tile.
    return name == QLatin1String("acXTUseraa") || name == QLatin1String("acJBJXC") || name == QLatin1String("acJBXTReport");
}
