#pragma once
// The analysis queries: purchase and sales analysis by partner, goods, salesman, goods
// type and store; the stock movement summary and detail and the current stock; monthly
// sales, new and slow-moving goods; payables and receivables with their running
// balances; the sales gross margin. Descriptors, plus one hook for the members that run
// their own parameter query.
#include "RootReport.h"

#include <QStringList>
#include <QVariantList>

QList<QueryDescriptor> PurchaseSalesAnalysisDescriptors();
QList<QueryDescriptor> StockMovementDescriptors();
QList<QueryDescriptor> MonthlyGoodsDescriptors();
QList<QueryDescriptor> GrossMarginDescriptors();
// Other expenses and incomes, expense items, cash and bank accounts, customer and
// supplier debts, purchase and sales prices.
QList<QueryDescriptor> FinanceQueryDescriptors();
// Production plans, manufacturing orders with their progress, receipts, material issues
// and returns, materials issued, returned and consumed by goods and by workshop.
QList<QueryDescriptor> ProductionQueryDescriptors();

// A template with named parameters (":BeginDate") made positional: each name becomes '?'
// and its value is listed in order. Quoted texts and "::" casts are left alone. A name
// given but not in the template, or in the template but not given, is refused with
// DbError: a parameter the template does not use would filter by nothing.
QString BindNamedParameters(const QString& templateSql, const QVariantHash& parameters, QVariantList& values);

void InstallPurchaseSalesAnalysisWindows();
void InstallStockMovementWindows();
void InstallMonthlyGoodsWindows();
void InstallPayablesReceivablesWindows();
void InstallGrossMarginWindows();
void InstallFinanceQueryWindows();
void InstallProductionQueryWindows();
