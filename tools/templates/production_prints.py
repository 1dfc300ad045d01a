#!/usr/bin/env python3
"""Writes sql/account/184_production_prints.sql: the default print-outs of the production
documents with lines (manufacturing order, material issue and return, production
receipt); run from the repository's root after changing a layout."""
from document_prints import MONEY, QTY, document, write_prints

HEAD = [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd")]


def material_lines():
    return [("序号", "[LINE#]", 12, ""), ("物料编号", "[GoodsCode]", 28, ""), ("物料名称", "[GoodsName]", 52, ""),
            ("单位", "[BaseUnit]", 14, ""), ("数量", "[Quantity]", 24, QTY), ("成本价", "[CKPrice]", 28, MONEY),
            ("成本金额", "[CKAmount]", 32, MONEY)]


TEMPLATES = [
    ("frmSCManuOrder", document("加工单", "经手人",
                                HEAD + [("部门车间", "DepartmentName", ""), ("生产工人", "EmployeeName", ""),
                                        ("商品名称", "GoodsName", ""), ("生产数量", "Quantity", QTY),
                                        ("开工日期", "BeginDate", "yyyy-mm-dd"), ("完工日期", "EndDate", "yyyy-mm-dd")],
                                material_lines(), {"Quantity", "CKAmount"}, amount="CKAmount")),
    ("frmSCTakeMaterial", document("领料单", "经手人",
                                   HEAD + [("仓库", "StoreName", ""), ("部门车间", "DepartmentName", ""),
                                           ("领料人", "EmployeeName", "")],
                                   material_lines(), {"Quantity", "CKAmount"}, amount="CKAmount")),
    ("frmReturnMaterial", document("退料单", "经手人",
                                   HEAD + [("仓库", "StoreName", ""), ("部门车间", "DepartmentName", ""),
                                           ("退料人", "EmployeeName", "")],
                                   material_lines(), {"Quantity", "CKAmount"}, amount="CKAmount")),
    ("frmSCInStoreOrder", document("生产验收入库单", "经手人",
                                   HEAD + [("验收仓库", "StoreName", ""), ("部门车间", "DepartmentName", ""),
                                           ("生产单号", "ManuOrderNo", ""), ("商品名称", "GoodsName", ""),
                                           ("入库数量", "Quantity", QTY), ("成本价", "CKPrice", MONEY)],
                                   material_lines(), {"Quantity", "CKAmount"}, amount="CKAmount")),
]

NAMES = {"frmSCManuOrder": "加工单", "frmSCTakeMaterial": "领料单", "frmReturnMaterial": "退料单",
         "frmSCInStoreOrder": "生产验收入库单"}

write_prints("sql/account/184_production_prints.sql", "production documents", "production_prints.py", TEMPLATES, NAMES)
