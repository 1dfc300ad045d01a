#!/usr/bin/env python3
"""Writes sql/account/123_wholecheck_prints.sql: the default print-outs of the whole
stock-taking and of its count entries; run from the repository's root after changing a
layout."""
from document_prints import MONEY, QTY, document, write_prints

STAFF = [("业务员", "EmployeeName", ""), ("部门", "DepartmentName", "")]
HEAD = [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd")]

WHOLE_LINES = [("序号", "[LINE#]", 10, ""), ("商品编号", "[GoodsCode]", 24, ""), ("商品名称", "[GoodsName]", 40, ""),
               ("单位", "[BaseUnit]", 12, ""), ("帐面数量", "[AccountQuantity]", 20, QTY),
               ("盘点数量", "[RealQuantity]", 20, QTY), ("盈亏数量", "[Quantity]", 20, QTY),
               ("成本价", "[CKPrice]", 20, MONEY), ("盈亏金额", "[CKAmount]", 24, MONEY)]

ENTRY_LINES = [("序号", "[LINE#]", 12, ""), ("商品编号", "[GoodsCode]", 32, ""), ("商品名称", "[GoodsName]", 64, ""),
               ("单位", "[Unit]", 18, ""), ("盘点数量", "[Quantity]", 28, QTY), ("备注", "[Memo]", 36, "")]



def without_amount_in_words(xml):
    """A count entry has quantities only: no amount in words under its totals."""
    return "\n".join(line for line in xml.split("\n") if "ChangeToCh(" not in line)


TEMPLATES = [
    ("frmCKAllCheck", document("盘点单（方法二）", "经手人",
                               HEAD + [("盘点仓库", "StoreName", ""), ("开始时间", "BeginTime", ""),
                                       ("结束时间", "EndTime", "")] + STAFF,
                               WHOLE_LINES, {"AccountQuantity", "RealQuantity", "Quantity", "CKAmount"},
                               amount="CKAmount")),
    ("frmCKInputCheck", without_amount_in_words(document("盘点数录入单（方法二）", "经手人",
                                 HEAD + [("盘点单号", "WholeOrderNo", ""), ("盘点仓库", "StoreName", "")] + STAFF,
                                 ENTRY_LINES, {"Quantity"}, amount="Quantity"))),
]

NAMES = {"frmCKAllCheck": "盘点单（方法二）", "frmCKInputCheck": "盘点数录入单（方法二）"}

write_prints("sql/account/123_wholecheck_prints.sql", "whole stock-taking and count entries", "wholecheck_prints.py",
             TEMPLATES, NAMES)
