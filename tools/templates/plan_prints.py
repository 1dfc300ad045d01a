#!/usr/bin/env python3
"""Writes sql/account/193_prod_plan_print.sql: the default print-out of the master
production plan, a document without lines (its header, the quantities and the
signatures); run from the repository's root after changing the layout."""
from document_prints import FONT, QTY, text, write_prints


def plan():
    width = 190
    fields = [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd"),
              ("商品编号", "GoodsCode", ""), ("商品名称", "GoodsName", ""),
              ("型号规格", "Model", ""), ("单位", "BaseUnit", ""),
              ("计划生产数", "Quantity", QTY), ("已加工数", "ManuQuantity", QTY),
              ("计划完工日期", "FinishDate", "yyyy-mm-dd"), ("销售订单", "SaleORder", "")]
    rows = (len(fields) + 1) // 2
    height = 20 + rows * 7 + 16
    out = [f'<BrimReport version="1" name="主生产计划单" font="{FONT}">',
           '  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>',
           '  <Variable name="公司名称"></Variable>',
           f'  <Band type="MasterData" height="{height}" source="Master">',
           text(0, 0, width, 8, "[公司名称]", size=12, align="center middle", style="b"),
           text(0, 8, width, 10, "主生产计划单", size=16, align="center middle", style="b")]
    for i, (caption, field, fmt) in enumerate(fields):
        x = 0 if i % 2 == 0 else width / 2
        y = 20 + (i // 2) * 7
        out.append(text(x, y, 28, 7, caption + "：", frame="ltrb"))
        align = "right middle" if fmt and fmt != "yyyy-mm-dd" else "left middle"
        out.append(text(x + 28, y, width / 2 - 28, 7, f"[{field}]", align=align, frame="ltrb", fmt=fmt))
    y = 20 + rows * 7 + 2
    out.append(text(0, y, width / 3, 6, "制单：[Operator]"))
    out.append(text(width / 3, y, width / 3, 6, "审核：[CheckMan]"))
    out.append(text(2 * width / 3, y, width / 3, 6, "经手人签字："))
    # A long remark wraps inside the page and lengthens the band, so it comes last.
    out.append(text(0, y + 7, width, 6, "备注：[Memo]", wrap=True))
    out.append("  </Band>")
    out.append('  <Band type="PageFooter" height="6">')
    out.append(text(0, 0, width, 6, "第[PAGE#]页 共[TOTALPAGES]页", size=8, align="center middle"))
    out.append("  </Band>")
    out.append("</BrimReport>")
    return "\n".join(out)


write_prints("sql/account/193_prod_plan_print.sql", "the master production plan", "plan_prints.py",
             [("frmSCMPlan", plan())], {"frmSCMPlan": "主生产计划单"})
