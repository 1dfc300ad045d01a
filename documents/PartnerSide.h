#pragma once
// The partner a trade document is kept with: the supplier on the purchasing side, the
// customer on the sales side. The document windows that exist once for each side
// (orders, returns, goods received and delivered, expenses) take it as data.
#include "DocumentLookups.h"

struct PartnerSide {
    int lookupTag;            // DocumentLookups::Supplier or Client
    const char* noField;      // "SupplierNo"
    const char* nameField;    // "SupplierName"
    const char* caption;      // "供应商": the header caption and the empty-field refusal
    const char* editName;     // "suidbSupplier"
    const char* buttonName;   // "btSupplier"

    static const PartnerSide& supplier()
    {
        static const PartnerSide side{DocumentLookups::Supplier, "SupplierNo", "SupplierName", "供应商", "suidbSupplier",
                                      "btSupplier"};
        return side;
    }
    static const PartnerSide& client()
    {
        static const PartnerSide side{DocumentLookups::Client, "ClientNo", "ClientName", "客户", "suidbClient", "btClient"};
        return side;
    }
};
