#!/usr/bin/env python3
"""Writes sql/account/108_sales_delivery_prints.sql: the default print-outs of the goods
delivered to a customer and of the sales expense (run from the repository's root after
changing a layout)."""
from document_prints import MONEY, QTY, document, write_prints

TEMPLATES = [
    ("frmCKXSOrder", document("销售出库单", "客户",
                              [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                               ("客户", "ClientName", ""), ("仓库", "StoreName", ""),
                               ("订单号", "BillOrderNo", ""), ("业务员", "EmployeeName", "")],
                              [("序号", "[LINE#]", 10, ""), ("商品编号", "[GoodsCode]", 22, ""),
                               ("商品名称", "[GoodsName]", 40, ""), ("单位", "[Unit]", 12, ""),
                               ("数量", "[Quantity]", 20, QTY), ("单价", "[Price]", 22, MONEY),
                               ("金额", "[SaleAmount]", 22, MONEY), ("税额", "[TaxAmount]", 20, MONEY),
                               ("价税合计", "[Amount]", 22, MONEY)],
                              {"Quantity", "SaleAmount", "TaxAmount", "Amount"})),
    ("frmXSExpense", document("销售费用单", "客户",
                              [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                               ("客户", "ClientName", ""), ("费用类型", "ExpenseType", ""),
                               ("结算帐户", "RePayName", ""), ("业务员", "EmployeeName", "")],
                              [("序号", "[LINE#]", 14, ""), ("费用编号", "[ExpenseCode]", 36, ""),
                               ("费用名称", "[ExpenseName]", 60, ""), ("金额", "[Amount]", 40, MONEY),
                               ("备注", "[Memo]", 40, "")], {"Amount"})),
]

NAMES = {"frmCKXSOrder": "销售出库单", "frmXSExpense": "销售费用单"}

write_prints("sql/account/108_sales_delivery_prints.sql", "goods delivered and sales expenses", "sales_delivery_prints.py", TEMPLATES, NAMES)
