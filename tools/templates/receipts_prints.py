#!/usr/bin/env python3
"""Writes sql/account/110_receipts_prints.sql: the default print-out of the receipt from
customers (run from the repository's root after changing the layout)."""
from document_prints import MONEY, document, write_prints

TEMPLATES = [
    ("frmXSPay", document("销售收款单", "客户",
                          [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                           ("客户", "ClientName", ""), ("结算账户", "RePayName", "")],
                          [("序号", "[LINE#]", 12, ""), ("单据编号", "[PayOrderNo]", 40, ""),
                           ("应收金额", "[NeedPayAmount]", 34, MONEY), ("已收金额", "[RealPayAmount]", 34, MONEY),
                           ("本次收款", "[NowCollated]", 34, MONEY), ("调整金额", "[Adjust]", 36, MONEY)],
                          {"NowCollated", "Adjust"}, amount="NowCollated")),
]

NAMES = {"frmXSPay": "销售收款单"}

write_prints("sql/account/110_receipts_prints.sql", "the receipt from customers", "receipts_prints.py", TEMPLATES, NAMES)
