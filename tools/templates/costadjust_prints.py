#!/usr/bin/env python3
"""Writes sql/account/125_costadjust_prints.sql: the default print-out of the cost-price
adjustment; run from the repository's root after changing its layout."""
from document_prints import MONEY, QTY, document, write_prints

# Costs keep up to six digits after the point, at least two.
PRICE = "#,##0.00####"

LINES = [("序号", "[LINE#]", 10, ""), ("商品编号", "[GoodsCode]", 24, ""), ("商品名称", "[GoodsName]", 40, ""),
         ("单位", "[BaseUnit]", 12, ""), ("库存数量", "[Quantity]", 20, QTY), ("原成本价", "[CKOPrice]", 21, PRICE),
         ("新成本价", "[CkNPrice]", 21, PRICE), ("差价", "[Price]", 20, PRICE), ("调价金额", "[Amount]", 22, MONEY)]

TEMPLATES = [
    ("frmCKAdjPrice", document("成本调价单", "经手人",
                               [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                                ("业务员", "EmployeeName", ""), ("部门", "DepartmentName", "")],
                               LINES, {"Quantity", "Amount"})),
]

NAMES = {"frmCKAdjPrice": "成本调价单"}

write_prints("sql/account/125_costadjust_prints.sql", "the cost-price adjustment", "costadjust_prints.py", TEMPLATES,
             NAMES)
