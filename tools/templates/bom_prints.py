#!/usr/bin/env python3
"""Writes sql/account/193_bom_prints.sql: the default print-out of the bill-of-materials
list ("frmSCBom"), the expanded structure of each finished goods from Expand; run from
the repository's root after changing the layout."""
from document_prints import FONT, QTY, text, write_prints

COLUMNS = [("层次", "[Level]", 14, "0"), ("物料编号", "[GoodsCode]", 30, ""), ("物料名称", "[GoodsName]", 56, ""),
           ("规格", "[Model]", 30, ""), ("组成数", "[Quantity]", 22, QTY), ("累计数量", "[TotalQuantity]", 24, QTY),
           ("单位", "[Unit]", 14, "")]


def bom_list():
    width = 190
    out = [f'<BrimReport version="1" name="物料清单" font="{FONT}">',
           '  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>',
           '  <Band type="ReportTitle" height="18">',
           text(0, 0, width, 10, "物料清单", size=16, align="center middle", style="b"),
           text(0, 11, width, 6, "查询条件：[查询条件]", wrap=True),
           "  </Band>",
           '  <Band type="ColumnHeader" height="7">']
    x = 0
    for caption, _, w, _fmt in COLUMNS:
        out.append(text(x, 0, w, 7, caption, align="center middle", frame="ltrb", style="b"))
        x += w
    out.append("  </Band>")
    # Each finished goods opens its own group: its code and name above its components.
    out.append('  <Band type="GroupHeader" height="7" expression="[TopGoodsCode]">')
    out.append(text(0, 0, width, 7, "成品：[TopGoodsCode]  [TopGoodsName]", style="b"))
    out.append("  </Band>")
    out.append('  <Band type="MasterData" height="6" source="dtsPrintBom">')
    x = 0
    for _caption, expr, w, fmt in COLUMNS:
        align = "right middle" if fmt else "left middle"
        out.append(text(x, 0, w, 6, expr, size=8, align=align, frame="ltrb", fmt=fmt))
        x += w
    out.append("  </Band>")
    out.append('  <Band type="PageFooter" height="6">')
    out.append(text(0, 0, width / 2, 6, "打印员：[打印员]", size=8))
    out.append(text(width / 2, 0, width / 2, 6, "第[PAGE#]页 共[TOTALPAGES]页", size=8, align="right middle"))
    out.append("  </Band>")
    out.append("</BrimReport>")
    return "\n".join(out)


write_prints("sql/account/193_bom_prints.sql", "the bill-of-materials list", "bom_prints.py",
             [("frmSCBom", bom_list())], {"frmSCBom": "物料清单"})
