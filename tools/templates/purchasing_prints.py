#!/usr/bin/env python3
"""Writes sql/account/103_purchasing_prints.sql: the default print-outs of the five
purchasing documents (run from the repository's root after changing a layout)."""
from document_prints import GOODS, MONEY, document, write_prints

GOODS_HEADER = [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"), ("供应商", "SupplierName", ""),
                ("仓库", "StoreName", "")]

TEMPLATES = [
    ("frmBuyOrder", document("采购订单", "供应商", GOODS_HEADER, GOODS,
                             {"Quantity", "Amount"})),
    ("frmCKJHOrder", document("采购入库单", "供应商", GOODS_HEADER, GOODS, {"Quantity", "Amount"})),
    ("frmBuyReturnOrder", document("采购退回单", "供应商", GOODS_HEADER, GOODS, {"Quantity", "Amount"})),
    ("frmJHExpense", document("采购费用单", "供应商",
                              [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                               ("供应商", "SupplierName", ""), ("结算账户", "RePayName", "")],
                              [("序号", "[LINE#]", 14, ""), ("费用编号", "[ExpenseCode]", 36, ""),
                               ("费用名称", "[ExpenseName]", 60, ""), ("金额", "[Amount]", 40, MONEY),
                               ("备注", "[Memo]", 40, "")], {"Amount"})),
    ("frmJHPay", document("供应商付款单", "供应商",
                          [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                           ("供应商", "SupplierName", ""), ("结算账户", "RePayName", "")],
                          [("序号", "[LINE#]", 12, ""), ("单据编号", "[PayOrderNo]", 40, ""),
                           ("应付金额", "[NeedPayAmount]", 34, MONEY), ("已付金额", "[RealPayAmount]", 34, MONEY),
                           ("本次付款", "[NowCollated]", 34, MONEY), ("调整金额", "[Adjust]", 36, MONEY)],
                          {"NowCollated", "Adjust"}, amount="NowCollated")),
]

NAMES = {"frmBuyOrder": "采购订单", "frmCKJHOrder": "采购入库单", "frmBuyReturnOrder": "采购退回单",
         "frmJHExpense": "采购费用单", "frmJHPay": "供应商付款单"}

write_prints("sql/account/103_purchasing_prints.sql", "the purchasing documents", "purchasing_prints.py", TEMPLATES, NAMES)
