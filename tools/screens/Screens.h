#pragma once
// The pictures in docs/screens, each group made by one routine into the folder given.
#include <QString>

class QPixmap;
class QWidget;

namespace screens {

// Lets queued paints and layouts run before a window is grabbed.
void settle(int ms = 100);
// Saves a picture; false (and a line on stderr) when it could not be written.
bool save(const QPixmap& picture, const QString& folder, const QString& name);
bool save(QWidget& window, const QString& folder, const QString& name);

bool messageBoxes(const QString& folder);     // messagebox-*-{zh,en}.png
bool gridKit(const QString& folder);          // grid_kit.png
bool startWindows(const QString& folder);     // splash, account dialog pages, account creation, organisation
bool goodsCard(const QString& folder);        // goods-card.png, goods-card-other.png
bool customerEditor(const QString& folder);   // customer-editor.png
bool goodsPicker(const QString& folder);      // goods-picker.png
bool mainWindow(const QString& folder);       // mainwindow_{zh,en}.png
bool menuBranches(const QString& folder);     // mainmenu_{production,crm}_{zh,en}.png
bool reports(const QString& folder);          // report-designer.png, report-preview*.png
bool listWindows(const QString& folder);      // customers-en.png
bool documentPickers(const QString& folder);  // pickers-{zh,en}.png, pickers-{zh,en}-right.png
bool documentWindow(const QString& folder);   // document-window-{zh,en}.png
bool buyOrderWindows(const QString& folder);  // buyorder-{zh,en}.png (group "buyorder")
// goods-received-{zh,en}.png, purchase-expense-{zh,en}.png
bool purchasingReceiptWindows(const QString& folder);
bool paymentDocuments(const QString& folder); // jhpay-{zh,en}.png, selectpaydetail-{zh,en}.png
bool receiptDocuments(const QString& folder); // xspay-{zh,en}.png, selectrecivedetail-{zh,en}.png
// saleorder-{zh,en}.png, saleorder-print-{zh,en}.png, salereturn-{zh,en}.png (group "saleorder")
bool saleOrderWindows(const QString& folder);
// goods-delivered-{zh,en}.png, sales-expense-{zh,en}.png (group "ckxsorder")
bool salesDeliveryWindows(const QString& folder);
// stock-transfer-{zh,en}.png, stock-assembly-{zh,en}.png (group "stock")
bool stockWindows(const QString& folder);
// stockcheck-{zh,en}.png, stockcheck-method-{zh,en}.png, stockcheck-options-{zh,en}.png (group "stockcheck")
bool stockCheckWindows(const QString& folder);
// wholecheck-{zh,en}.png, wholecheck-entry-{zh,en}.png, wholecheck-message-{zh,en}.png (group "wholecheck")
bool wholeCheckWindows(const QString& folder);
// costadjust-{zh,en}.png (group "costadjust")
bool costAdjustWindows(const QString& folder);
// costrecompute-{zh,en}.png, goodsprice-{zh,en}.png (group "costrecompute")
bool costRecomputeWindows(const QString& folder);
// finance-transfer-{zh,en}.png, finance-expense-{zh,en}.png (group "finance")
bool financeWindows(const QString& folder);
// The purchasing windows used step by step (on demand): a log on stdout, clerk-*.png and .pdf.
bool clerkPurchasing(const QString& folder);
bool queryWindows(const QString& folder);     // query-summary-{zh,en}.png (group "query")
// docquery-overview-{zh,en}.png, docquery-summary-{zh,en}.png, docquery-detail-{zh,en}.png (group "docquery")
bool documentQueries(const QString& folder);
// analysis-movement-{zh,en}.png, analysis-receivables-{zh,en}.png (group "analysis")
bool analysisQueries(const QString& folder);
// finance-account-detail-{zh,en}.png, qry-client-source-{zh,en}.png (group "financequeries")
bool financeQueries(const QString& folder);
// bom-tree-{zh,en}.png, bom-editor-{zh,en}.png (group "bom")
bool bomWindows(const QString& folder);
// prodquery-goods-{zh,en}.png, prodquery-orders-{zh,en}.png, prodquery-lines-{zh,en}.png (group "prodqueries")
bool productionQueries(const QString& folder);
// qry-client-level-bars-{zh,en}.png, qry-client-level-pie-{zh,en}.png (group "chart")
bool chartQueries(const QString& folder);
// counter-dayclose-, counter-sale-, counter-topup-, counter-cashier-total-{zh,en}.png (group "counter")
bool counterWindows(const QString& folder);
// startpage-workbench-{zh,en}.png, startpage-reports-{zh,en}.png (group "startpage")
bool startPage(const QString& folder);
// desktop-{zh,en}.png, notice-board-{zh,en}.png, memo-book-{zh,en}.png, memo-edit-{zh,en}.png (group "desktop")
bool desktopWindows(const QString& folder);
// sqleditor-{zh,en}.png, setcolumns-{zh,en}.png (group "sqleditor")
bool sqlEditors(const QString& folder);
bool adminWindows(const QString& folder);
// import-fields-, barcode-, pdaprint-{zh,en}.png (group "tools")
bool toolWindows(const QString& folder);
// crm-clientmanage-, crm-salechance-, crm-shareclient-, crm-khbasedata-{zh,en}.png (group "crm")
bool crmWindows(const QString& folder);
// production-plan-, production-manuorder-, production-autoplan-{zh,en}.png (group "prodorders")
bool productionOrderWindows(const QString& folder);
// mrp-integration-orders-, mrp-suggestions-, mrp-projection-, mrp-projection-detail-, mrp-run-,
// mrp-analysis-{zh,en}.png (group "mrp")
bool mrpWindows(const QString& folder);
bool upgradeWindows(const QString& folder);   // upgrade-msg-{zh,en}.png (group "upgrade")
// Not in docs/screens (run on demand): the main window large, tiled and tabbed, the
// employee picker and a category tree, to look at their sizes.
bool layouts(const QString& folder);          // layout-*.png

} // namespace screens
