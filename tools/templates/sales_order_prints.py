#!/usr/bin/env python3
"""Writes sql/account/107_sales_order_prints.sql: the default print-outs of the sales
order (as the firm sends it to its customer, the amount in words) and the sales return
(run from the repository's root after changing a layout)."""
from document_prints import GOODS, document, write_prints

TEMPLATES = [
    ("frmSaleOrder", document("销售订单", "客户",
                              [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"), ("客户", "ClientName", ""),
                               ("发货日期", "DeliveryDate", "yyyy-mm-dd"), ("仓库", "StoreName", ""),
                               ("业务员", "EmployeeName", "")],
                              GOODS, {"Quantity", "Amount"})),
    ("frmSaleReturnOrder", document("销售退回单", "客户",
                                    [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                                     ("客户", "ClientName", ""), ("仓库", "StoreName", ""),
                                     ("订单号", "ReturnOrderNo", ""), ("业务员", "EmployeeName", "")],
                                    GOODS, {"Quantity", "Amount"})),
]

NAMES = {"frmSaleOrder": "销售订单", "frmSaleReturnOrder": "销售退回单"}

write_prints("sql/account/107_sales_order_prints.sql", "the sales order and the sales return", "sales_order_prints.py", TEMPLATES, NAMES)
