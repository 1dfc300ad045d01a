#!/usr/bin/env python3
"""Writes sql/account/113_finance_prints.sql: the default print-outs of the other
expense, the other income and the transfer between settlement accounts (run from the
repository's root after changing a layout)."""
from document_prints import MONEY, document, write_prints

ITEM_COLUMNS = [("序号", "[LINE#]", 14, ""), ("项目编号", "[ExpenseCode]", 36, ""),
                ("项目名称", "[ExpenseName]", 60, ""), ("金额", "[Amount]", 40, MONEY),
                ("备注", "[Memo]", 40, "")]

TEMPLATES = [
    ("frmCWExpense", document("其他费用单", "经手人",
                              [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                               ("结算帐户", "RePayName", ""), ("部门", "DepartmentName", ""),
                               ("业务员", "EmployeeName", "")],
                              ITEM_COLUMNS, {"Amount"})),
    ("frmCWIncome", document("其他收入单", "经手人",
                             [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                              ("结算帐户", "RePayName", ""), ("部门", "DepartmentName", ""),
                              ("业务员", "EmployeeName", "")],
                             ITEM_COLUMNS, {"Amount"})),
    ("frmCWBank", document("银行存取款单", "经手人",
                           [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
                            ("部门", "DepartmentName", ""), ("业务员", "EmployeeName", "")],
                           [("序号", "[LINE#]", 14, ""), ("转出帐户", "[OutRePayName]", 48, ""),
                            ("转入帐户", "[InRePayName]", 48, ""), ("金额", "[Amount]", 40, MONEY),
                            ("备注", "[Memo]", 40, "")], {"Amount"})),
]

NAMES = {"frmCWExpense": "其他费用单", "frmCWIncome": "其他收入单", "frmCWBank": "银行存取款单"}

write_prints("sql/account/113_finance_prints.sql", "finance documents", "finance_prints.py", TEMPLATES, NAMES)
