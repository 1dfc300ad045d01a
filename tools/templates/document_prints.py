"""What the default document print-outs share: the text object, the document layout
(header, lines, totals, amount in words, signatures) and the SQL file they are written to."""
from xml.sax.saxutils import escape

FONT = "WenQuanYi Micro Hei"


def text(x, y, w, h, body, size=9, align="left middle", frame="", fmt="", style="", wrap=False):
    attrs = f'kind="Text" x="{x}" y="{y}" w="{w}" h="{h}" size="{size}" align="{align}"'
    if frame:
        attrs += f' frame="{frame}"'
    if wrap:
        # Wraps at its width and grows downwards: nothing may stand below it in its band.
        attrs += ' wordWrap="1" stretch="1"'
    if fmt:
        attrs += f' format="{escape(fmt, {chr(34): "&quot;"})}"'
    if style:
        attrs += f' style="{style}"'
    return f"    <Object {attrs}>{escape(body)}</Object>"


def document(title, partner_caption, header, columns, total_fields, amount="Amount"):
    """header: (caption, field, format) pairs, two per row; columns: (caption, expression,
    width, format); total_fields: fields summed under their columns."""
    width = 190
    out = [f'<BrimReport version="1" name="{title}" font="{FONT}">',
           '  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>',
           # The firm's name; the document windows fill it from the organisation row.
           '  <Variable name="公司名称"></Variable>']
    # Title and header: who sends it, the number and date, the partner and the store.
    rows = (len(header) + 1) // 2
    band_h = 20 + rows * 6 + 2 + 7
    out.append(f'  <Band type="MasterData" height="{band_h}" source="Master">')
    out.append(text(0, 0, width, 8, "[公司名称]", size=12, align="center middle", style="b"))
    out.append(text(0, 8, width, 10, title, size=16, align="center middle", style="b"))
    for i, (caption, field, fmt) in enumerate(header):
        x = 0 if i % 2 == 0 else width / 2
        y = 20 + (i // 2) * 6
        out.append(text(x, y, 22, 6, caption + "："))
        out.append(text(x + 22, y, width / 2 - 24, 6, f"[{field}]", fmt=fmt))
    y = 20 + rows * 6 + 2
    x = 0
    for caption, _, w, fmt in columns:
        align = "right middle" if fmt else "center middle"
        out.append(text(x, y, w, 7, caption, align="center middle", frame="ltrb", style="b"))
        x += w
    out.append("  </Band>")
    # One framed line per document line.
    out.append('  <Band type="DetailData" height="7" source="Detail" masterField="OrderNo" detailField="OrderNo">')
    x = 0
    for caption, expr, w, fmt in columns:
        align = "right middle" if fmt else "left middle"
        out.append(text(x, 0, w, 7, expr, size=8, align=align, frame="ltrb", fmt=fmt))
        x += w
    out.append("  </Band>")
    # Totals, the amount in words and who made it.
    out.append('  <Band type="MasterFooter" height="28">')
    x = 0
    first = True
    for caption, expr, w, fmt in columns:
        field = expr.strip("[]")
        if field in total_fields:
            out.append(text(x, 0, w, 7, f"[SUM([{field}])]", size=8, align="right middle", frame="ltrb", fmt=fmt))
        else:
            out.append(text(x, 0, w, 7, "合计" if first else "", size=8, align="center middle", frame="ltrb"))
        first = False
        x += w
    out.append(text(0, 8, width, 6, f"金额大写：[ChangeToCh(SUM([{amount}]))]"))
    out.append(text(0, 14, width / 3, 6, "制单：[Operator]"))
    out.append(text(width / 3, 14, width / 3, 6, "审核：[CheckMan]"))
    out.append(text(2 * width / 3, 14, width / 3, 6, f"{partner_caption}签字："))
    # A long remark wraps inside the page and lengthens the band, so it comes last.
    out.append(text(0, 21, width, 6, "备注：[Memo]", wrap=True))
    out.append("  </Band>")
    out.append('  <Band type="PageFooter" height="6">')
    out.append(text(0, 0, width, 6, "第[PAGE#]页 共[TOTALPAGES]页", size=8, align="center middle"))
    out.append("  </Band>")
    out.append("</BrimReport>")
    return "\n".join(out)


MONEY = "#,##0.00"
QTY = "#,##0.####"
GOODS = [("序号", "[LINE#]", 12, ""), ("商品编号", "[GoodsCode]", 26, ""), ("商品名称", "[GoodsName]", 50, ""),
         ("单位", "[Unit]", 14, ""), ("数量", "[Quantity]", 24, QTY), ("单价", "[Price]", 28, MONEY),
         ("金额", "[Amount]", 36, MONEY)]


def write_prints(path, what, script, templates, names):
    """Writes the insert statements of the default print-outs to path."""
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"-- Default print-outs of {what} (written by tools/templates/{script}).\n")
        for module, xml in templates:
            # Hex keeps the template's fixed texts out of the program's translation table: they
            # are the printout's own design, printed as designed (a firm that prints in English
            # designs an English printout beside it).
            body = xml.encode("utf-8").hex()
            f.write("insert into XTReport (ReportName, ModuleNo, Report, IsDefault)\n"
                    f"select '{names[module]}', '{module}', decode('{body}', 'hex'), 1\n"
                    f"where not exists (select 1 from XTReport where ModuleNo = '{module}' and IsDefault = 1)\nGO\n")
