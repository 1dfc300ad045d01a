#!/usr/bin/env python3
"""Writes sql/account/194_counter_prints.sql: the default print-out of the counter sale
(the sale as the counter recorded it: shop, store, cashier and guide, one line per goods,
the amounts due and rounded off); run from the repository's root after changing the layout."""
from document_prints import FONT, MONEY, QTY, text, write_prints


def counter_sale():
    width = 190
    header = [("单号", "OrderNo", ""), ("日期", "OrderDate", "yyyy-mm-dd hh:nn"),
              ("零售店", "ShopName", ""), ("仓库", "StoreName", ""),
              ("收银员", "CashierName", ""), ("导购员", "EmployeeName", ""),
              ("卡号", "CardCode", ""), ("总金额", "Amount", MONEY),
              ("抹零金额", "AdjustAmount", MONEY), ("应收金额", "RealAmount", MONEY)]
    columns = [("序号", "[LINE#]", 12, ""), ("商品编号", "[GoodsCode]", 26, ""), ("商品名称", "[GoodsName]", 48, ""),
               ("单位", "[BaseUnit]", 14, ""), ("数量", "[Quantity]", 22, QTY), ("单价", "[Price]", 24, MONEY),
               ("折扣(%)", "[Discount]", 16, "#,##0.##"), ("金额", "[Amount]", 28, MONEY)]
    totals = {"Quantity", "Amount"}
    rows = (len(header) + 1) // 2
    band_h = 20 + rows * 6 + 2 + 7
    out = [f'<BrimReport version="1" name="前台零售单" font="{FONT}">',
           '  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>',
           '  <Variable name="公司名称"></Variable>',
           f'  <Band type="MasterData" height="{band_h}" source="Master">',
           text(0, 0, width, 8, "[公司名称]", size=12, align="center middle", style="b"),
           text(0, 8, width, 10, "前台零售单", size=16, align="center middle", style="b")]
    for i, (caption, field, fmt) in enumerate(header):
        x = 0 if i % 2 == 0 else width / 2
        y = 20 + (i // 2) * 6
        out.append(text(x, y, 22, 6, caption + "："))
        out.append(text(x + 22, y, width / 2 - 24, 6, f"[{field}]", fmt=fmt))
    y = 20 + rows * 6 + 2
    x = 0
    for caption, _, w, _ in columns:
        out.append(text(x, y, w, 7, caption, align="center middle", frame="ltrb", style="b"))
        x += w
    out.append("  </Band>")
    out.append('  <Band type="DetailData" height="7" source="Detail" masterField="OrderNo" detailField="OrderNo">')
    x = 0
    for _, expr, w, fmt in columns:
        align = "right middle" if fmt else "left middle"
        out.append(text(x, 0, w, 7, expr, size=8, align=align, frame="ltrb", fmt=fmt))
        x += w
    out.append("  </Band>")
    # Totals under their columns, who entered it and the remark.
    out.append('  <Band type="MasterFooter" height="21">')
    x = 0
    for i, (_, expr, w, fmt) in enumerate(columns):
        field = expr.strip("[]")
        if field in totals:
            out.append(text(x, 0, w, 7, f"[SUM([{field}])]", size=8, align="right middle", frame="ltrb", fmt=fmt))
        else:
            out.append(text(x, 0, w, 7, "合计" if i == 0 else "", size=8, align="center middle", frame="ltrb"))
        x += w
    out.append(text(0, 8, width / 2, 6, "制单：[Operator]"))
    # A long remark wraps inside the page and lengthens the band, so it comes last.
    out.append(text(0, 14, width, 6, "备注：[Memo]", wrap=True))
    out.append("  </Band>")
    out.append('  <Band type="PageFooter" height="6">')
    out.append(text(0, 0, width, 6, "第[PAGE#]页 共[TOTALPAGES]页", size=8, align="center middle"))
    out.append("  </Band>")
    out.append("</BrimReport>")
    return "\n".join(out)


write_prints("sql/account/194_counter_prints.sql", "the counter sale", "counter_prints.py",
             [("frmQTSaleOrder", counter_sale())], {"frmQTSaleOrder": "前台零售单"})
