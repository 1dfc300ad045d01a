#!/usr/bin/env python3
"""Writes sql/account/121_stockcheck_prints.sql: the default print-out of the stock-taking
by store; run from the repository's root after changing the layout."""
from document_prints import MONEY, QTY, document, write_prints

HEAD = [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"), ("盘点仓库", "StoreName", ""),
        ("部门", "DepartmentName", ""), ("开始时间", "BeginTime", ""), ("结束时间", "EndTime", ""),
        ("业务员", "EmployeeName", "")]

LINES = [("序号", "[LINE#]", 12, ""), ("商品编号", "[GoodsCode]", 26, ""), ("商品名称", "[GoodsName]", 44, ""),
         ("帐面数量", "[AccountQuantity]", 22, QTY), ("盘点数量", "[RealQuantity]", 22, QTY),
         ("盈亏数量", "[Quantity]", 22, QTY), ("成本价", "[CKPrice]", 20, MONEY), ("盈亏金额", "[CKAmount]", 22, MONEY)]

TEMPLATES = [
    ("frmCKCheck", document("盘点单", "盘点人", HEAD, LINES,
                            {"AccountQuantity", "RealQuantity", "Quantity", "CKAmount"}, amount="CKAmount")),
]

NAMES = {"frmCKCheck": "盘点单"}

write_prints("sql/account/121_stockcheck_prints.sql", "the stock-taking by store", "stockcheck_prints.py", TEMPLATES,
             NAMES)
