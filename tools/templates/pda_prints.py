#!/usr/bin/env python3
"""Writes resources/PDAPrint/*.brpt: the hand-held print server's templates of the goods
delivered, the transfer and the stock-taking, in Chinese and English. They take the
layouts of the documents' default print-outs; run from the repository's root after
changing a layout."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import document_prints  # noqa: E402

# The layouts are borrowed; their SQL files stay as they are.
document_prints.write_prints = lambda *args, **kwargs: None
import sales_delivery_prints  # noqa: E402
import stock_prints  # noqa: E402
import stockcheck_prints  # noqa: E402

ENGLISH = [
    ("销售出库单", "Goods Delivered"), ("仓库调拨单", "Stock Transfer"), ("盘点单", "Stock-taking"),
    ("单号", "No."), ("日期", "Date"), ("订单号", "Order No."), ("业务员", "Salesman"), ("部门", "Department"),
    ("调出仓库", "From store"), ("调入仓库", "To store"), ("盘点仓库", "Store"), ("仓库", "Store"),
    ("开始时间", "Begin"), ("结束时间", "End"), ("客户", "Customer"), ("序号", "#"), ("商品编号", "Code"),
    ("商品名称", "Goods"), ("单位", "Unit"), ("数量", "Qty"), ("单价", "Price"), ("金额大写", "In words"),
    ("价税合计", "Total"), ("税额", "Tax"), ("金额", "Amount"), ("帐面数量", "Book qty"), ("盘点数量", "Counted"),
    ("盈亏数量", "Difference"), ("成本价", "Cost"), ("盈亏金额", "Diff. amount"), ("合计", "Total"),
    ("制单", "Made by"), ("审核", "Checked by"), ("经手人签字", "Handled by"),
    ("客户签字", "Customer"), ("盘点人签字", "Counted by"), ("备注", "Memo"), ("第[PAGE#]页 共[TOTALPAGES]页", "Page [PAGE#] of [TOTALPAGES]"),
    ("：", ": "),
]


def english(xml):
    # Longer texts first, so that a caption is never half translated; the firm's name
    # stays a variable of its own name.
    for zh, en in sorted(ENGLISH, key=lambda p: -len(p[0])):
        xml = xml.replace(zh, en)
    return xml


def layout(templates, module):
    return next(xml for name, xml in templates if name == module)


FILES = [("CKXSCheck", layout(sales_delivery_prints.TEMPLATES, "frmCKXSOrder")),
         ("CKMove", layout(stock_prints.TEMPLATES, "frmCKMove")),
         ("CKCheck", layout(stockcheck_prints.TEMPLATES, "frmCKCheck"))]

os.makedirs("resources/PDAPrint", exist_ok=True)
for name, xml in FILES:
    for suffix, body in (("", xml), ("_en", english(xml))):
        with open(f"resources/PDAPrint/{name}{suffix}.brpt", "w", encoding="utf-8") as f:
            f.write(body + "\n")
