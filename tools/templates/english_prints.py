#!/usr/bin/env python3
"""Writes sql/account/206_english_prints.sql: an English print-out beside the Chinese
default print-out of every document (and of the bill-of-materials list and the goods
label), for a firm whose clerks work in English.

The layouts are the Chinese generators' own, taken as they make them; only the fixed
texts change: each is put into English with the wordings below (short enough for the
boxes the layouts give them), else with the program's translation table
(engine/translations/zh_en.tsv), and the amount in words is written by ChangeToEn. A
fixed text left without English stops the script, so a caption added to a layout later
cannot slip through in Chinese. Each English print-out is named after the Chinese one
with "（英文）" ("(English)" in the English print menu) and is added to a set that has
no template of that name, as the upgrade adds templates: a set's own templates are never
replaced. Run from the repository's root after changing a layout or a wording."""
import html
import importlib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import document_prints  # noqa: E402

OUT = "sql/account/206_english_prints.sql"

# The generators whose print-outs get an English twin, in the order of their scripts.
GENERATORS = ["purchasing_prints", "sales_order_prints", "sales_delivery_prints", "receipts_prints",
              "finance_prints", "stock_prints", "stockcheck_prints", "wholecheck_prints", "costadjust_prints",
              "production_prints", "plan_prints", "bom_prints", "label_prints", "counter_prints"]

# The currency the amounts are kept in, as the amount in words names it.
UNIT, CENT = "Yuan", "Cents"

# Whole texts that are not a caption and its value.
PHRASES = {
    "第[PAGE#]页 共[TOTALPAGES]页": "Page [PAGE#] of [TOTALPAGES]",
}

# Print wordings: the boxes of a printed page are narrower than a screen's labels, and a
# signature line says who signs. They take precedence over the translation table.
WORDS = {
    # titles the table words for a screen
    "盘点单（方法二）": "Stock-taking (Method 2)",
    "盘点数录入单（方法二）": "Count Entry (Method 2)",
    "供应商付款单": "Supplier Payment",
    "商品标签": "Goods Label",
    # header captions (22 mm boxes)
    "单号": "No.",
    "结算账户": "Account",
    "结算帐户": "Account",
    "部门车间": "Workshop",
    "生产工人": "Worker",
    "领料人": "Taken by",
    "验收仓库": "Store",
    "盘点仓库": "Store",
    "组装仓库": "Store",
    "拆卸仓库": "Store",
    "组装商品": "Goods",
    "拆卸商品": "Goods",
    "组装数量": "Quantity",
    "拆卸数量": "Quantity",
    "生产数量": "Quantity",
    "入库数量": "Qty received",
    "生产单号": "Work order",
    "盘点单号": "Stock-taking",
    "开工日期": "Start date",
    "完工日期": "Finish date",
    "计划生产数": "Planned qty",
    "已加工数": "Qty made",
    "计划完工日期": "Planned finish",
    "导购员": "Assistant",
    "抹零金额": "Rounded off",
    "应收金额": "Amount due",
    "总金额": "Total amount",
    # line captions (column boxes)
    "价税合计": "Incl. tax",
    "盘点数量": "Counted",
    "盈亏数量": "Difference",
    "盈亏金额": "Diff. value",
    "帐面数量": "Book qty",
    "库存数量": "Stock qty",
    "组成数": "Per unit",
    "累计数量": "Total qty",
    "折扣(%)": "Disc. %",
    "项目编号": "Item code",
    "项目名称": "Item name",
    "转出帐户": "From account",
    "转入帐户": "To account",
    "应付金额": "Payable",
    "已付金额": "Paid",
    "已收金额": "Received",
    "本次付款": "Paid now",
    "本次收款": "Received now",
    # totals, signatures and the like
    "合计": "Total",
    "金额大写": "Amount in words",
    "制单": "Prepared by",
    "审核": "Audited by",
    "备注": "Remarks",
    "供应商签字": "Supplier's signature",
    "客户签字": "Customer's signature",
    "经手人签字": "Handled by",
    "盘点人签字": "Counted by",
    "成品": "Finished goods",
    "售价": "Price",
}

CJK = re.compile(r"[\u3000-\u303f\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]")


def load_table():
    """The program's translation table: the first pair of a Chinese text counts."""
    table = {}
    path = os.path.join("engine", "translations", "zh_en.tsv")
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") or "\t" not in line:
                continue
            zh, en = line.split("\t", 1)
            if zh not in table and en.strip():
                table[zh] = en.replace("\\t", "\t").replace("\\n", "\n").replace("\\\\", "\\")
    return table


TABLE = load_table()


def english_words(chinese):
    english = WORDS.get(chinese) or TABLE.get(chinese)
    if not english:
        raise SystemExit(f"no English for the printed text 【{chinese}】: add it to WORDS in {__file__}")
    return english


def split_expressions(body):
    """The body as (is_expression, text) parts; an expression is a bracketed part, which
    may hold brackets of its own ("[ChangeToCh(SUM([Amount]))]")."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(body):
        if c == "[":
            if depth == 0 and i > start:
                parts.append((False, body[start:i]))
                start = i
            depth += 1
        elif c == "]":
            depth -= 1
            if depth == 0:
                parts.append((True, body[start:i + 1]))
                start = i + 1
    if start < len(body):
        parts.append((False, body[start:]))
    return parts


def english_expression(expr):
    # The amount in Chinese capital numerals becomes the amount in English words.
    m = re.fullmatch(r"\[ChangeToCh\((.*)\)\]", expr)
    if m:
        return f"[ChangeToEn({m.group(1)}, {UNIT}, {CENT})]"
    return expr


def english_literal(text, followed):
    """A fixed text: a caption, with its colon when a value follows or stands beside it."""
    core = text.strip()
    if not CJK.search(core):
        return text
    lead = text[:len(text) - len(text.lstrip())]
    colon = core.endswith("：")
    if colon:
        core = core[:-1]
    english = english_words(core)
    if colon:
        english += ": " if followed else ":"
    return lead + english


def english_body(body):
    if body in PHRASES:
        return PHRASES[body]
    parts = split_expressions(body)
    out = []
    for i, (is_expr, text) in enumerate(parts):
        if is_expr:
            out.append(english_expression(text))
        else:
            out.append(english_literal(text, followed=i + 1 < len(parts)))
    result = "".join(out)
    fixed = "".join(t for e, t in split_expressions(result) if not e)
    if CJK.search(fixed):
        raise SystemExit(f"Chinese left in the printed text 【{result}】")
    return result


OBJECT = re.compile(r"(<Object [^>]*>)(.*?)(</Object>)")


def english(xml):
    """The English twin of a layout: the report's name and every object's fixed text."""
    def name(m):
        return f'<BrimReport version="1" name="{html.escape(english_body(html.unescape(m.group(1))), quote=True)}"'

    xml = re.sub(r'<BrimReport version="1" name="([^"]*)"', name, xml, count=1)

    def obj(m):
        body = english_body(html.unescape(m.group(2)))
        return m.group(1) + html.escape(body, quote=False) + m.group(3)

    return OBJECT.sub(obj, xml)


def chinese_prints():
    """(module, Chinese name, layout) of every generator, in order; their own SQL files
    are left as they are."""
    captured = []
    document_prints.write_prints = lambda path, what, script, templates, names: captured.extend(
        (module, names[module], xml) for module, xml in templates)
    for generator in GENERATORS:
        importlib.import_module(generator)
    return captured


def main():
    missing = []
    lines = ["-- English print-outs beside the default print-outs of the documents, the bill-of-materials",
             "-- list and the goods label (written by tools/templates/english_prints.py): added where the",
             "-- set has no template of the name, as the upgrade adds templates; a set's own stay."]
    for module, name, xml in chinese_prints():
        english_name = name + "（英文）"
        if english_name not in TABLE:
            missing.append(f"{english_name}\t{english_body(name)} (English)")
        body = english(xml).encode("utf-8").hex()
        lines += ["insert into XTReport (ReportName, ModuleNo, Report, IsDefault)",
                  f"select '{english_name}', '{module}', decode('{body}', 'hex'), 1",
                  f"where not exists (select 1 from XTReport where ModuleNo = '{module}' and ReportName = '{english_name}')",
                  "GO"]
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    # The print menu shows a template's name in the operator's language.
    for pair in dict.fromkeys(missing):
        print(f"no English for the template name (add to the translation table): {pair}")


if __name__ == "__main__":
    main()
