#!/usr/bin/env python3
"""Writes sql/account/193_admin_label_prints.sql: the default goods label of the barcode
printing window, one 60 x 40 mm label a page; run from the repository's root after
changing the layout."""
from document_prints import FONT, text, write_prints

LABEL = "\n".join([
    f'<BrimReport version="1" name="商品标签" font="{FONT}">',
    '  <Page paper="Custom" width="60" height="40" orientation="portrait" left="2" top="2" right="2" bottom="2"/>',
    '  <Band type="MasterData" height="36">',
    text(0, 0, 56, 7, "[GoodsName]", size=10, style="b"),
    text(0, 7, 30, 5, "[Model]", size=7),
    text(30, 7, 26, 5, "[BaseUnit]", size=7, align="right middle"),
    text(0, 12, 16, 6, "售价：", size=8),
    text(16, 12, 40, 6, "[SRefPrice]", size=11, style="b", fmt="0.00"),
    '    <Object kind="Barcode" x="0" y="19" w="56" h="17" barcode="Code128" showText="1">[BarCode]</Object>',
    "  </Band>",
    "</BrimReport>",
])

write_prints("sql/account/193_admin_label_prints.sql", "the barcode printing window", "label_prints.py",
             [("frmPrintBarcode", LABEL)], {"frmPrintBarcode": "商品标签"})
