#!/usr/bin/env python3
"""Writes sql/account/116_stock_prints.sql: the default print-outs of the stock documents
(opening stock, transfer, other in and out, assembly, dismantling, loss); run from the
repository's root after changing a layout."""
from document_prints import MONEY, QTY, document, write_prints

STAFF = [("业务员", "EmployeeName", ""), ("部门", "DepartmentName", "")]
HEAD = [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd")]


def goods_lines(price, amount, price_caption="单价", amount_caption="金额"):
    return [("序号", "[LINE#]", 12, ""), ("商品编号", "[GoodsCode]", 28, ""), ("商品名称", "[GoodsName]", 52, ""),
            ("单位", "[Unit]", 14, ""), ("数量", "[Quantity]", 24, QTY), (price_caption, f"[{price}]", 28, MONEY),
            (amount_caption, f"[{amount}]", 32, MONEY)]


def component_lines():
    return [("序号", "[LINE#]", 12, ""), ("商品编号", "[GoodsCode]", 28, ""), ("商品名称", "[GoodsName]", 52, ""),
            ("单位", "[BaseUnit]", 14, ""), ("数量", "[Quantity]", 24, QTY), ("成本价", "[CKPrice]", 28, MONEY),
            ("成本金额", "[CKAmount]", 32, MONEY)]


TEMPLATES = [
    ("frmInitStoreGoods", document("期初库存商品录入单", "经手人",
                                   HEAD + [("仓库", "StoreName", "")] + STAFF,
                                   goods_lines("CKPrice", "CKAmount", "成本价", "成本金额"),
                                   {"Quantity", "CKAmount"}, amount="CKAmount")),
    ("frmCKMove", document("仓库调拨单", "经手人",
                           HEAD + [("调出仓库", "OutStoreName", ""), ("调入仓库", "InStoreName", "")] + STAFF,
                           goods_lines("Price", "Amount"), {"Quantity", "Amount"})),
    ("frmCKOtherInOut", document("其他收发货单", "经手人",
                                 HEAD + [("仓库", "StoreName", ""), ("收发货类型", "InOutTypeName", "")] + STAFF,
                                 goods_lines("CKPrice", "CKAmount", "成本价", "成本金额"),
                                 {"Quantity", "CKAmount"}, amount="CKAmount")),
    ("frmCKCombine", document("组装单", "经手人",
                              HEAD + [("组装仓库", "StoreName", ""), ("组装商品", "GoodsName", ""),
                                      ("组装数量", "Quantity", QTY), ("成本价", "CKPrice", MONEY)] + STAFF,
                              component_lines(), {"Quantity", "CKAmount"}, amount="CKAmount")),
    ("frmCKDepart", document("拆卸单", "经手人",
                             HEAD + [("拆卸仓库", "StoreName", ""), ("拆卸商品", "GoodsName", ""),
                                     ("拆卸数量", "Quantity", QTY), ("成本价", "CKPrice", MONEY)] + STAFF,
                             component_lines(), {"Quantity", "CKAmount"}, amount="CKAmount")),
    ("frmCKLose", document("报损单", "经手人",
                           HEAD + [("仓库", "StoreName", "")] + STAFF,
                           goods_lines("CKPrice", "CKAmount", "成本价", "成本金额"),
                           {"Quantity", "CKAmount"}, amount="CKAmount")),
]

NAMES = {"frmInitStoreGoods": "期初库存商品录入单", "frmCKMove": "仓库调拨单", "frmCKOtherInOut": "其他收发货单",
         "frmCKCombine": "组装单", "frmCKDepart": "拆卸单", "frmCKLose": "报损单"}

write_prints("sql/account/116_stock_prints.sql", "stock documents", "stock_prints.py", TEMPLATES, NAMES)
