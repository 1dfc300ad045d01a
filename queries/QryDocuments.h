#pragma once
// The document queries: the overview of every document and the two stock alarms, the
// purchasing and sales document summaries and details, the stock bill summaries and
// details, and the order completion windows. Each is a descriptor only; the templates
// and their column rows are in the account set.
#include "RootReport.h"

#include <QStringList>

// The type names the overview's type box offers, in its order (the stored keys).
const QStringList& OverviewDocumentTypes();

QList<QueryDescriptor> DocumentOverviewDescriptors();
QList<QueryDescriptor> BillQueryDescriptors();
QList<QueryDescriptor> StockBillQueryDescriptors();
QList<QueryDescriptor> OrderFinishDescriptors();
// The goods-received and goods-delivered summaries of the mobile client's documents.
QList<QueryDescriptor> MobileSummaryDescriptors();

// Registers the members of each family.
void InstallDocumentOverviewWindows();
void InstallBillQueryWindows();
void InstallStockBillQueryWindows();
void InstallOrderFinishWindows();
void InstallMobileSummaryWindows();
