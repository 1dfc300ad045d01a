-- Default print-outs of the purchasing documents (written by tools/templates/purchasing_prints.py).
insert into XTReport (ReportName, ModuleNo, Report, IsDefault)
select '采购订单', 'frmBuyOrder', convert_to('<BrimReport version="1" name="采购订单" font="WenQuanYi Micro Hei">
  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <Variable name="公司名称"></Variable>
  <Band type="MasterData" height="41" source="Master">
    <Object kind="Text" x="0" y="0" w="190" h="8" size="12" align="center middle" style="b">[公司名称]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="10" size="16" align="center middle" style="b">采购订单</Object>
    <Object kind="Text" x="0" y="20" w="22" h="6" size="9" align="left middle">单号：</Object>
    <Object kind="Text" x="22" y="20" w="71.0" h="6" size="9" align="left middle">[OrderNo]</Object>
    <Object kind="Text" x="95.0" y="20" w="22" h="6" size="9" align="left middle">日期：</Object>
    <Object kind="Text" x="117.0" y="20" w="71.0" h="6" size="9" align="left middle" format="yyyy-mm-dd">[OrderDate]</Object>
    <Object kind="Text" x="0" y="26" w="22" h="6" size="9" align="left middle">供应商：</Object>
    <Object kind="Text" x="22" y="26" w="71.0" h="6" size="9" align="left middle">[SupplierName]</Object>
    <Object kind="Text" x="95.0" y="26" w="22" h="6" size="9" align="left middle">仓库：</Object>
    <Object kind="Text" x="117.0" y="26" w="71.0" h="6" size="9" align="left middle">[StoreName]</Object>
    <Object kind="Text" x="0" y="34" w="12" h="7" size="9" align="center middle" frame="ltrb" style="b">序号</Object>
    <Object kind="Text" x="12" y="34" w="26" h="7" size="9" align="center middle" frame="ltrb" style="b">商品编号</Object>
    <Object kind="Text" x="38" y="34" w="50" h="7" size="9" align="center middle" frame="ltrb" style="b">商品名称</Object>
    <Object kind="Text" x="88" y="34" w="14" h="7" size="9" align="center middle" frame="ltrb" style="b">单位</Object>
    <Object kind="Text" x="102" y="34" w="24" h="7" size="9" align="center middle" frame="ltrb" style="b">数量</Object>
    <Object kind="Text" x="126" y="34" w="28" h="7" size="9" align="center middle" frame="ltrb" style="b">单价</Object>
    <Object kind="Text" x="154" y="34" w="36" h="7" size="9" align="center middle" frame="ltrb" style="b">金额</Object>
  </Band>
  <Band type="DetailData" height="7" source="Detail" masterField="OrderNo" detailField="OrderNo">
    <Object kind="Text" x="0" y="0" w="12" h="7" size="8" align="left middle" frame="ltrb">[LINE#]</Object>
    <Object kind="Text" x="12" y="0" w="26" h="7" size="8" align="left middle" frame="ltrb">[GoodsCode]</Object>
    <Object kind="Text" x="38" y="0" w="50" h="7" size="8" align="left middle" frame="ltrb">[GoodsName]</Object>
    <Object kind="Text" x="88" y="0" w="14" h="7" size="8" align="left middle" frame="ltrb">[Unit]</Object>
    <Object kind="Text" x="102" y="0" w="24" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.####">[Quantity]</Object>
    <Object kind="Text" x="126" y="0" w="28" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[Price]</Object>
    <Object kind="Text" x="154" y="0" w="36" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[Amount]</Object>
  </Band>
  <Band type="MasterFooter" height="28">
    <Object kind="Text" x="0" y="0" w="12" h="7" size="8" align="center middle" frame="ltrb">合计</Object>
    <Object kind="Text" x="12" y="0" w="26" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="38" y="0" w="50" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="88" y="0" w="14" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="102" y="0" w="24" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.####">[SUM([Quantity])]</Object>
    <Object kind="Text" x="126" y="0" w="28" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="154" y="0" w="36" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[SUM([Amount])]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="6" size="9" align="left middle">金额大写：[ChangeToCh(SUM([Amount]))]</Object>
    <Object kind="Text" x="0" y="14" w="190" h="6" size="9" align="left middle">备注：[Memo]</Object>
    <Object kind="Text" x="0" y="21" w="63.333333333333336" h="6" size="9" align="left middle">制单：[Operator]</Object>
    <Object kind="Text" x="63.333333333333336" y="21" w="63.333333333333336" h="6" size="9" align="left middle">审核：[CheckMan]</Object>
    <Object kind="Text" x="126.66666666666667" y="21" w="63.333333333333336" h="6" size="9" align="left middle">供应商签字：</Object>
  </Band>
  <Band type="PageFooter" height="6">
    <Object kind="Text" x="0" y="0" w="190" h="6" size="8" align="center middle">第[PAGE#]页 共[TOTALPAGES]页</Object>
  </Band>
</BrimReport>', 'UTF8'), 1
where not exists (select 1 from XTReport where ModuleNo = 'frmBuyOrder' and IsDefault = 1)
GO
insert into XTReport (ReportName, ModuleNo, Report, IsDefault)
select '采购入库单', 'frmCKJHOrder', convert_to('<BrimReport version="1" name="采购入库单" font="WenQuanYi Micro Hei">
  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <Variable name="公司名称"></Variable>
  <Band type="MasterData" height="41" source="Master">
    <Object kind="Text" x="0" y="0" w="190" h="8" size="12" align="center middle" style="b">[公司名称]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="10" size="16" align="center middle" style="b">采购入库单</Object>
    <Object kind="Text" x="0" y="20" w="22" h="6" size="9" align="left middle">单号：</Object>
    <Object kind="Text" x="22" y="20" w="71.0" h="6" size="9" align="left middle">[OrderNo]</Object>
    <Object kind="Text" x="95.0" y="20" w="22" h="6" size="9" align="left middle">日期：</Object>
    <Object kind="Text" x="117.0" y="20" w="71.0" h="6" size="9" align="left middle" format="yyyy-mm-dd">[OrderDate]</Object>
    <Object kind="Text" x="0" y="26" w="22" h="6" size="9" align="left middle">供应商：</Object>
    <Object kind="Text" x="22" y="26" w="71.0" h="6" size="9" align="left middle">[SupplierName]</Object>
    <Object kind="Text" x="95.0" y="26" w="22" h="6" size="9" align="left middle">仓库：</Object>
    <Object kind="Text" x="117.0" y="26" w="71.0" h="6" size="9" align="left middle">[StoreName]</Object>
    <Object kind="Text" x="0" y="34" w="12" h="7" size="9" align="center middle" frame="ltrb" style="b">序号</Object>
    <Object kind="Text" x="12" y="34" w="26" h="7" size="9" align="center middle" frame="ltrb" style="b">商品编号</Object>
    <Object kind="Text" x="38" y="34" w="50" h="7" size="9" align="center middle" frame="ltrb" style="b">商品名称</Object>
    <Object kind="Text" x="88" y="34" w="14" h="7" size="9" align="center middle" frame="ltrb" style="b">单位</Object>
    <Object kind="Text" x="102" y="34" w="24" h="7" size="9" align="center middle" frame="ltrb" style="b">数量</Object>
    <Object kind="Text" x="126" y="34" w="28" h="7" size="9" align="center middle" frame="ltrb" style="b">单价</Object>
    <Object kind="Text" x="154" y="34" w="36" h="7" size="9" align="center middle" frame="ltrb" style="b">金额</Object>
  </Band>
  <Band type="DetailData" height="7" source="Detail" masterField="OrderNo" detailField="OrderNo">
    <Object kind="Text" x="0" y="0" w="12" h="7" size="8" align="left middle" frame="ltrb">[LINE#]</Object>
    <Object kind="Text" x="12" y="0" w="26" h="7" size="8" align="left middle" frame="ltrb">[GoodsCode]</Object>
    <Object kind="Text" x="38" y="0" w="50" h="7" size="8" align="left middle" frame="ltrb">[GoodsName]</Object>
    <Object kind="Text" x="88" y="0" w="14" h="7" size="8" align="left middle" frame="ltrb">[Unit]</Object>
    <Object kind="Text" x="102" y="0" w="24" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.####">[Quantity]</Object>
    <Object kind="Text" x="126" y="0" w="28" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[Price]</Object>
    <Object kind="Text" x="154" y="0" w="36" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[Amount]</Object>
  </Band>
  <Band type="MasterFooter" height="28">
    <Object kind="Text" x="0" y="0" w="12" h="7" size="8" align="center middle" frame="ltrb">合计</Object>
    <Object kind="Text" x="12" y="0" w="26" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="38" y="0" w="50" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="88" y="0" w="14" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="102" y="0" w="24" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.####">[SUM([Quantity])]</Object>
    <Object kind="Text" x="126" y="0" w="28" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="154" y="0" w="36" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[SUM([Amount])]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="6" size="9" align="left middle">金额大写：[ChangeToCh(SUM([Amount]))]</Object>
    <Object kind="Text" x="0" y="14" w="190" h="6" size="9" align="left middle">备注：[Memo]</Object>
    <Object kind="Text" x="0" y="21" w="63.333333333333336" h="6" size="9" align="left middle">制单：[Operator]</Object>
    <Object kind="Text" x="63.333333333333336" y="21" w="63.333333333333336" h="6" size="9" align="left middle">审核：[CheckMan]</Object>
    <Object kind="Text" x="126.66666666666667" y="21" w="63.333333333333336" h="6" size="9" align="left middle">供应商签字：</Object>
  </Band>
  <Band type="PageFooter" height="6">
    <Object kind="Text" x="0" y="0" w="190" h="6" size="8" align="center middle">第[PAGE#]页 共[TOTALPAGES]页</Object>
  </Band>
</BrimReport>', 'UTF8'), 1
where not exists (select 1 from XTReport where ModuleNo = 'frmCKJHOrder' and IsDefault = 1)
GO
insert into XTReport (ReportName, ModuleNo, Report, IsDefault)
select '采购退回单', 'frmBuyReturnOrder', convert_to('<BrimReport version="1" name="采购退回单" font="WenQuanYi Micro Hei">
  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <Variable name="公司名称"></Variable>
  <Band type="MasterData" height="41" source="Master">
    <Object kind="Text" x="0" y="0" w="190" h="8" size="12" align="center middle" style="b">[公司名称]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="10" size="16" align="center middle" style="b">采购退回单</Object>
    <Object kind="Text" x="0" y="20" w="22" h="6" size="9" align="left middle">单号：</Object>
    <Object kind="Text" x="22" y="20" w="71.0" h="6" size="9" align="left middle">[OrderNo]</Object>
    <Object kind="Text" x="95.0" y="20" w="22" h="6" size="9" align="left middle">日期：</Object>
    <Object kind="Text" x="117.0" y="20" w="71.0" h="6" size="9" align="left middle" format="yyyy-mm-dd">[OrderDate]</Object>
    <Object kind="Text" x="0" y="26" w="22" h="6" size="9" align="left middle">供应商：</Object>
    <Object kind="Text" x="22" y="26" w="71.0" h="6" size="9" align="left middle">[SupplierName]</Object>
    <Object kind="Text" x="95.0" y="26" w="22" h="6" size="9" align="left middle">仓库：</Object>
    <Object kind="Text" x="117.0" y="26" w="71.0" h="6" size="9" align="left middle">[StoreName]</Object>
    <Object kind="Text" x="0" y="34" w="12" h="7" size="9" align="center middle" frame="ltrb" style="b">序号</Object>
    <Object kind="Text" x="12" y="34" w="26" h="7" size="9" align="center middle" frame="ltrb" style="b">商品编号</Object>
    <Object kind="Text" x="38" y="34" w="50" h="7" size="9" align="center middle" frame="ltrb" style="b">商品名称</Object>
    <Object kind="Text" x="88" y="34" w="14" h="7" size="9" align="center middle" frame="ltrb" style="b">单位</Object>
    <Object kind="Text" x="102" y="34" w="24" h="7" size="9" align="center middle" frame="ltrb" style="b">数量</Object>
    <Object kind="Text" x="126" y="34" w="28" h="7" size="9" align="center middle" frame="ltrb" style="b">单价</Object>
    <Object kind="Text" x="154" y="34" w="36" h="7" size="9" align="center middle" frame="ltrb" style="b">金额</Object>
  </Band>
  <Band type="DetailData" height="7" source="Detail" masterField="OrderNo" detailField="OrderNo">
    <Object kind="Text" x="0" y="0" w="12" h="7" size="8" align="left middle" frame="ltrb">[LINE#]</Object>
    <Object kind="Text" x="12" y="0" w="26" h="7" size="8" align="left middle" frame="ltrb">[GoodsCode]</Object>
    <Object kind="Text" x="38" y="0" w="50" h="7" size="8" align="left middle" frame="ltrb">[GoodsName]</Object>
    <Object kind="Text" x="88" y="0" w="14" h="7" size="8" align="left middle" frame="ltrb">[Unit]</Object>
    <Object kind="Text" x="102" y="0" w="24" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.####">[Quantity]</Object>
    <Object kind="Text" x="126" y="0" w="28" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[Price]</Object>
    <Object kind="Text" x="154" y="0" w="36" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[Amount]</Object>
  </Band>
  <Band type="MasterFooter" height="28">
    <Object kind="Text" x="0" y="0" w="12" h="7" size="8" align="center middle" frame="ltrb">合计</Object>
    <Object kind="Text" x="12" y="0" w="26" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="38" y="0" w="50" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="88" y="0" w="14" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="102" y="0" w="24" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.####">[SUM([Quantity])]</Object>
    <Object kind="Text" x="126" y="0" w="28" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="154" y="0" w="36" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[SUM([Amount])]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="6" size="9" align="left middle">金额大写：[ChangeToCh(SUM([Amount]))]</Object>
    <Object kind="Text" x="0" y="14" w="190" h="6" size="9" align="left middle">备注：[Memo]</Object>
    <Object kind="Text" x="0" y="21" w="63.333333333333336" h="6" size="9" align="left middle">制单：[Operator]</Object>
    <Object kind="Text" x="63.333333333333336" y="21" w="63.333333333333336" h="6" size="9" align="left middle">审核：[CheckMan]</Object>
    <Object kind="Text" x="126.66666666666667" y="21" w="63.333333333333336" h="6" size="9" align="left middle">供应商签字：</Object>
  </Band>
  <Band type="PageFooter" height="6">
    <Object kind="Text" x="0" y="0" w="190" h="6" size="8" align="center middle">第[PAGE#]页 共[TOTALPAGES]页</Object>
  </Band>
</BrimReport>', 'UTF8'), 1
where not exists (select 1 from XTReport where ModuleNo = 'frmBuyReturnOrder' and IsDefault = 1)
GO
insert into XTReport (ReportName, ModuleNo, Report, IsDefault)
select '采购费用单', 'frmJHExpense', convert_to('<BrimReport version="1" name="采购费用单" font="WenQuanYi Micro Hei">
  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <Variable name="公司名称"></Variable>
  <Band type="MasterData" height="41" source="Master">
    <Object kind="Text" x="0" y="0" w="190" h="8" size="12" align="center middle" style="b">[公司名称]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="10" size="16" align="center middle" style="b">采购费用单</Object>
    <Object kind="Text" x="0" y="20" w="22" h="6" size="9" align="left middle">单号：</Object>
    <Object kind="Text" x="22" y="20" w="71.0" h="6" size="9" align="left middle">[OrderNo]</Object>
    <Object kind="Text" x="95.0" y="20" w="22" h="6" size="9" align="left middle">日期：</Object>
    <Object kind="Text" x="117.0" y="20" w="71.0" h="6" size="9" align="left middle" format="yyyy-mm-dd">[OrderDate]</Object>
    <Object kind="Text" x="0" y="26" w="22" h="6" size="9" align="left middle">供应商：</Object>
    <Object kind="Text" x="22" y="26" w="71.0" h="6" size="9" align="left middle">[SupplierName]</Object>
    <Object kind="Text" x="95.0" y="26" w="22" h="6" size="9" align="left middle">结算账户：</Object>
    <Object kind="Text" x="117.0" y="26" w="71.0" h="6" size="9" align="left middle">[RePayName]</Object>
    <Object kind="Text" x="0" y="34" w="14" h="7" size="9" align="center middle" frame="ltrb" style="b">序号</Object>
    <Object kind="Text" x="14" y="34" w="36" h="7" size="9" align="center middle" frame="ltrb" style="b">费用编号</Object>
    <Object kind="Text" x="50" y="34" w="60" h="7" size="9" align="center middle" frame="ltrb" style="b">费用名称</Object>
    <Object kind="Text" x="110" y="34" w="40" h="7" size="9" align="center middle" frame="ltrb" style="b">金额</Object>
    <Object kind="Text" x="150" y="34" w="40" h="7" size="9" align="center middle" frame="ltrb" style="b">备注</Object>
  </Band>
  <Band type="DetailData" height="7" source="Detail" masterField="OrderNo" detailField="OrderNo">
    <Object kind="Text" x="0" y="0" w="14" h="7" size="8" align="left middle" frame="ltrb">[LINE#]</Object>
    <Object kind="Text" x="14" y="0" w="36" h="7" size="8" align="left middle" frame="ltrb">[ExpenseCode]</Object>
    <Object kind="Text" x="50" y="0" w="60" h="7" size="8" align="left middle" frame="ltrb">[ExpenseName]</Object>
    <Object kind="Text" x="110" y="0" w="40" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[Amount]</Object>
    <Object kind="Text" x="150" y="0" w="40" h="7" size="8" align="left middle" frame="ltrb">[Memo]</Object>
  </Band>
  <Band type="MasterFooter" height="28">
    <Object kind="Text" x="0" y="0" w="14" h="7" size="8" align="center middle" frame="ltrb">合计</Object>
    <Object kind="Text" x="14" y="0" w="36" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="50" y="0" w="60" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="110" y="0" w="40" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[SUM([Amount])]</Object>
    <Object kind="Text" x="150" y="0" w="40" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="0" y="8" w="190" h="6" size="9" align="left middle">金额大写：[ChangeToCh(SUM([Amount]))]</Object>
    <Object kind="Text" x="0" y="14" w="190" h="6" size="9" align="left middle">备注：[Memo]</Object>
    <Object kind="Text" x="0" y="21" w="63.333333333333336" h="6" size="9" align="left middle">制单：[Operator]</Object>
    <Object kind="Text" x="63.333333333333336" y="21" w="63.333333333333336" h="6" size="9" align="left middle">审核：[CheckMan]</Object>
    <Object kind="Text" x="126.66666666666667" y="21" w="63.333333333333336" h="6" size="9" align="left middle">供应商签字：</Object>
  </Band>
  <Band type="PageFooter" height="6">
    <Object kind="Text" x="0" y="0" w="190" h="6" size="8" align="center middle">第[PAGE#]页 共[TOTALPAGES]页</Object>
  </Band>
</BrimReport>', 'UTF8'), 1
where not exists (select 1 from XTReport where ModuleNo = 'frmJHExpense' and IsDefault = 1)
GO
insert into XTReport (ReportName, ModuleNo, Report, IsDefault)
select '供应商付款单', 'frmJHPay', convert_to('<BrimReport version="1" name="供应商付款单" font="WenQuanYi Micro Hei">
  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <Variable name="公司名称"></Variable>
  <Band type="MasterData" height="41" source="Master">
    <Object kind="Text" x="0" y="0" w="190" h="8" size="12" align="center middle" style="b">[公司名称]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="10" size="16" align="center middle" style="b">供应商付款单</Object>
    <Object kind="Text" x="0" y="20" w="22" h="6" size="9" align="left middle">单号：</Object>
    <Object kind="Text" x="22" y="20" w="71.0" h="6" size="9" align="left middle">[OrderNo]</Object>
    <Object kind="Text" x="95.0" y="20" w="22" h="6" size="9" align="left middle">日期：</Object>
    <Object kind="Text" x="117.0" y="20" w="71.0" h="6" size="9" align="left middle" format="yyyy-mm-dd">[OrderDate]</Object>
    <Object kind="Text" x="0" y="26" w="22" h="6" size="9" align="left middle">供应商：</Object>
    <Object kind="Text" x="22" y="26" w="71.0" h="6" size="9" align="left middle">[SupplierName]</Object>
    <Object kind="Text" x="95.0" y="26" w="22" h="6" size="9" align="left middle">结算账户：</Object>
    <Object kind="Text" x="117.0" y="26" w="71.0" h="6" size="9" align="left middle">[RePayName]</Object>
    <Object kind="Text" x="0" y="34" w="12" h="7" size="9" align="center middle" frame="ltrb" style="b">序号</Object>
    <Object kind="Text" x="12" y="34" w="40" h="7" size="9" align="center middle" frame="ltrb" style="b">单据编号</Object>
    <Object kind="Text" x="52" y="34" w="34" h="7" size="9" align="center middle" frame="ltrb" style="b">应付金额</Object>
    <Object kind="Text" x="86" y="34" w="34" h="7" size="9" align="center middle" frame="ltrb" style="b">已付金额</Object>
    <Object kind="Text" x="120" y="34" w="34" h="7" size="9" align="center middle" frame="ltrb" style="b">本次付款</Object>
    <Object kind="Text" x="154" y="34" w="36" h="7" size="9" align="center middle" frame="ltrb" style="b">调整金额</Object>
  </Band>
  <Band type="DetailData" height="7" source="Detail" masterField="OrderNo" detailField="OrderNo">
    <Object kind="Text" x="0" y="0" w="12" h="7" size="8" align="left middle" frame="ltrb">[LINE#]</Object>
    <Object kind="Text" x="12" y="0" w="40" h="7" size="8" align="left middle" frame="ltrb">[PayOrderNo]</Object>
    <Object kind="Text" x="52" y="0" w="34" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[NeedPayAmount]</Object>
    <Object kind="Text" x="86" y="0" w="34" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[RealPayAmount]</Object>
    <Object kind="Text" x="120" y="0" w="34" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[NowCollated]</Object>
    <Object kind="Text" x="154" y="0" w="36" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[Adjust]</Object>
  </Band>
  <Band type="MasterFooter" height="28">
    <Object kind="Text" x="0" y="0" w="12" h="7" size="8" align="center middle" frame="ltrb">合计</Object>
    <Object kind="Text" x="12" y="0" w="40" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="52" y="0" w="34" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="86" y="0" w="34" h="7" size="8" align="center middle" frame="ltrb"></Object>
    <Object kind="Text" x="120" y="0" w="34" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[SUM([NowCollated])]</Object>
    <Object kind="Text" x="154" y="0" w="36" h="7" size="8" align="right middle" frame="ltrb" format="#,##0.00">[SUM([Adjust])]</Object>
    <Object kind="Text" x="0" y="8" w="190" h="6" size="9" align="left middle">金额大写：[ChangeToCh(SUM([NowCollated]))]</Object>
    <Object kind="Text" x="0" y="14" w="190" h="6" size="9" align="left middle">备注：[Memo]</Object>
    <Object kind="Text" x="0" y="21" w="63.333333333333336" h="6" size="9" align="left middle">制单：[Operator]</Object>
    <Object kind="Text" x="63.333333333333336" y="21" w="63.333333333333336" h="6" size="9" align="left middle">审核：[CheckMan]</Object>
    <Object kind="Text" x="126.66666666666667" y="21" w="63.333333333333336" h="6" size="9" align="left middle">供应商签字：</Object>
  </Band>
  <Band type="PageFooter" height="6">
    <Object kind="Text" x="0" y="0" w="190" h="6" size="8" align="center middle">第[PAGE#]页 共[TOTALPAGES]页</Object>
  </Band>
</BrimReport>', 'UTF8'), 1
where not exists (select 1 from XTReport where ModuleNo = 'frmJHPay' and IsDefault = 1)
GO
