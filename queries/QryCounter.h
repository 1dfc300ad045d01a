#pragma once
// The counter queries: counter sales by goods, cashier, shop guide, counter group, card,
// shop and goods category, the cashiers' withdrawals, the cards' points, the top-up
// points and the lay-by orders. Details open the counter sale (TfrmQTSaleOrder).
#include "RootReport.h"

QList<QueryDescriptor> CounterQueryDescriptors();
void InstallCounterQueryWindows();
