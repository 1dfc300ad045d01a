#pragma once
// The account set the stock-document window tests run over (DocWindowFixture: negative
// stock not allowed, as a fresh login leaves it), with what those tests read back: a
// goods' quantity in a store, and header values written as a lookup writes them. Each
// test file adds its own goods, stores and stock.
#include "DocWindowFixture.h"

class StockFixture : public DocWindowFixture {
public:
    // The goods' quantity in the store (0 without a stock row).
    QString stock(const char* goods, const char* store)
    {
        return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                      {QString::fromLatin1(goods), QString::fromLatin1(store)});
    }
    // Header values written as a lookup writes them (no lookup runs).
    static void setHeader(TfrmRootOrder& w, const QList<QPair<const char*, QVariant>>& values)
    {
        FieldSignalHold hold(*w.dtsMain);
        if (w.dtsMain->state() == DataSet::State::Browse)
            w.dtsMain->edit();
        for (const auto& [field, value] : values)
            w.dtsMain->setValue(QLatin1String(field), value);
        w.loadControls();
    }
};
