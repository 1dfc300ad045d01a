-- The customer-relation lists: sale chances as a summary per chance and their goods lines,
-- the interviews, and the contact records (the follow-up of each customer) as a summary per
-- customer and its records. Each opens on all rows; the customer code and name filter them.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryClientChanceTotal', '客户销售机会汇总分析', '报表',
     'Select * From (Select s.SaleChanceNo, c.ClientNo, c.ClientCode, c.ClientName, s.Theme, s.CreateDate, '
     's.PreDate, l.ChanceLeveName, s.PreAmount, s.DiffAmount, coalesce(s.FinishFlag, 0) As FinishFlag, '
     'm.LinkManName, u.UserName, s.Description From KHSaleChance s Join JBClient c On c.ClientNo = s.ClientNo '
     'Left Join KHBChanceLevel l On l.ChanceLevelNo = s.ChanceLevelNo Left Join KHContactMan m On m.LinkManNo = '
     's.LinkManNo Left Join JBUser u On u.UserNo = s.UserNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryClientChanceDetail', '客户销售机会明细分析', '报表',
     'Select * From (Select d.DetailNo, s.SaleChanceNo, c.ClientNo, c.ClientCode, c.ClientName, s.Theme, '
     's.CreateDate, g.GoodsCode, g.GoodsName, d.Quantity, d.CPrice, d.CAmount, d.WePrice, d.WeAmount, '
     'd.ClientPrice, d.ClientAmount As ClientAMount, d.DiffAmount, d.Memo From KHSaleChanceDetail d Join '
     'KHSaleChance s On s.SaleChanceNo = d.SaleChanceNo Join JBClient c On c.ClientNo = s.ClientNo Join JBGoods g '
     'On g.GoodsNo = d.GoodsNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryClientInterview', '客户回访分析', '报表',
     'Select * From (Select i.InteviewNo, c.ClientNo, c.ClientCode, c.ClientName, i.InterviewDate, '
     'i.InterViewTime, t.InteviewTypeName, m.LinkManName, i.InterviewContent, i.BackMSG, u.UserName From '
     'KHInterview i Join JBClient c On c.ClientNo = i.ClientNo Left Join KHBInterviewType t On t.InteviewTypeNo = '
     'i.InteviewTypeNo Left Join KHContactMan m On m.LinkManNo = i.LinkManNo Left Join JBUser u On u.UserNo = '
     'i.UserNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryClientLinkTotal', '客户跟进汇总分析', '报表',
     'Select * From (Select c.ClientNo, c.ClientCode, c.ClientName, count(k.ContactNo) As LinkCount, '
     'min(k.ContactDate) As FirstDate, max(k.ContactDate) As LastDate, max(k.NextDdate) As NextDate From KHContact '
     'k Join JBClient c On c.ClientNo = k.ClientNo Group By c.ClientNo, c.ClientCode, c.ClientName) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryClientLinkDetail', '客户跟进明细分析', '报表',
     'Select * From (Select k.ContactNo, c.ClientNo, c.ClientCode, c.ClientName, k.ContactDate, '
     'cm.CMeansName, ck.CKindNAme As CKindName, m.LinkManName, k.Content, k.BackMsg, k.NextDdate As NextDate From '
     'KHContact k Join JBClient c On c.ClientNo = k.ClientNo Left Join KHContactMeans cm On cm.CMeansNo = '
     'k.CMeansNo Left Join KHContactKind ck On ck.CKindNo = k.CKindNo Left Join KHContactMan m On m.LinkManNo = '
     'k.LinkManNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SqlQryClientChanceTotal', 1, 'SaleChanceNo', '机会编号', 100, 1, 1),
    ('SqlQryClientChanceTotal', 2, 'ClientNo', '客户内码', 80, 0, 0),
    ('SqlQryClientChanceTotal', 3, 'ClientCode', '客户编号', 90, 1, 0),
    ('SqlQryClientChanceTotal', 4, 'ClientName', '客户名称', 160, 1, 0),
    ('SqlQryClientChanceTotal', 5, 'Theme', '机会主题', 160, 1, 0),
    ('SqlQryClientChanceTotal', 6, 'CreateDate', '创建日期', 140, 1, 0),
    ('SqlQryClientChanceTotal', 7, 'PreDate', '预计成交日期', 140, 1, 0),
    ('SqlQryClientChanceTotal', 8, 'ChanceLeveName', '机会级别', 90, 1, 0),
    ('SqlQryClientChanceTotal', 9, 'PreAmount', '预计金额', 100, 1, 0),
    ('SqlQryClientChanceTotal', 10, 'DiffAmount', '差额', 100, 1, 0),
    ('SqlQryClientChanceTotal', 11, 'FinishFlag', '已完成', 60, 1, 0),
    ('SqlQryClientChanceTotal', 12, 'LinkManName', '联系人', 90, 1, 0),
    ('SqlQryClientChanceTotal', 13, 'UserName', '业务员', 90, 1, 0),
    ('SqlQryClientChanceTotal', 14, 'Description', '机会描述', 200, 1, 0),
    ('SqlQryClientChanceDetail', 1, 'DetailNo', '行号', 60, 0, 1),
    ('SqlQryClientChanceDetail', 2, 'SaleChanceNo', '机会编号', 100, 1, 0),
    ('SqlQryClientChanceDetail', 3, 'ClientNo', '客户内码', 80, 0, 0),
    ('SqlQryClientChanceDetail', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SqlQryClientChanceDetail', 5, 'ClientName', '客户名称', 160, 1, 0),
    ('SqlQryClientChanceDetail', 6, 'Theme', '机会主题', 140, 1, 0),
    ('SqlQryClientChanceDetail', 7, 'CreateDate', '创建日期', 140, 1, 0),
    ('SqlQryClientChanceDetail', 8, 'GoodsCode', '商品编号', 90, 1, 0),
    ('SqlQryClientChanceDetail', 9, 'GoodsName', '商品名称', 140, 1, 0),
    ('SqlQryClientChanceDetail', 10, 'Quantity', '数量', 80, 1, 0),
    ('SqlQryClientChanceDetail', 11, 'CPrice', '成本|单价', 80, 1, 0),
    ('SqlQryClientChanceDetail', 12, 'CAmount', '成本|金额', 90, 1, 0),
    ('SqlQryClientChanceDetail', 13, 'WePrice', '我方报价|单价', 80, 1, 0),
    ('SqlQryClientChanceDetail', 14, 'WeAmount', '我方报价|金额', 90, 1, 0),
    ('SqlQryClientChanceDetail', 15, 'ClientPrice', '客户报价|单价', 80, 1, 0),
    ('SqlQryClientChanceDetail', 16, 'ClientAMount', '客户报价|金额', 90, 1, 0),
    ('SqlQryClientChanceDetail', 17, 'DiffAmount', '差额', 90, 1, 0),
    ('SqlQryClientChanceDetail', 18, 'Memo', '备注', 160, 1, 0),
    ('SqlQryClientInterview', 1, 'InteviewNo', '回访编号', 100, 0, 1),
    ('SqlQryClientInterview', 2, 'ClientNo', '客户内码', 80, 0, 0),
    ('SqlQryClientInterview', 3, 'ClientCode', '客户编号', 90, 1, 0),
    ('SqlQryClientInterview', 4, 'ClientName', '客户名称', 160, 1, 0),
    ('SqlQryClientInterview', 5, 'InterviewDate', '回访日期', 140, 1, 0),
    ('SqlQryClientInterview', 6, 'InterViewTime', '回访时间', 80, 1, 0),
    ('SqlQryClientInterview', 7, 'InteviewTypeName', '回访方式', 90, 1, 0),
    ('SqlQryClientInterview', 8, 'LinkManName', '联系人', 90, 1, 0),
    ('SqlQryClientInterview', 9, 'InterviewContent', '回访内容', 200, 1, 0),
    ('SqlQryClientInterview', 10, 'BackMSG', '客户反馈', 200, 1, 0),
    ('SqlQryClientInterview', 11, 'UserName', '回访人', 90, 1, 0),
    ('SqlQryClientLinkTotal', 1, 'ClientNo', '客户内码', 80, 0, 1),
    ('SqlQryClientLinkTotal', 2, 'ClientCode', '客户编号', 90, 1, 0),
    ('SqlQryClientLinkTotal', 3, 'ClientName', '客户名称', 180, 1, 0),
    ('SqlQryClientLinkTotal', 4, 'LinkCount', '联系次数', 80, 1, 0),
    ('SqlQryClientLinkTotal', 5, 'FirstDate', '首次联系', 140, 1, 0),
    ('SqlQryClientLinkTotal', 6, 'LastDate', '最近联系', 140, 1, 0),
    ('SqlQryClientLinkTotal', 7, 'NextDate', '下次联系', 140, 1, 0),
    ('SqlQryClientLinkDetail', 1, 'ContactNo', '记录编号', 100, 0, 1),
    ('SqlQryClientLinkDetail', 2, 'ClientNo', '客户内码', 80, 0, 0),
    ('SqlQryClientLinkDetail', 3, 'ClientCode', '客户编号', 90, 1, 0),
    ('SqlQryClientLinkDetail', 4, 'ClientName', '客户名称', 160, 1, 0),
    ('SqlQryClientLinkDetail', 5, 'ContactDate', '联系日期', 140, 1, 0),
    ('SqlQryClientLinkDetail', 6, 'CMeansName', '联系方式', 90, 1, 0),
    ('SqlQryClientLinkDetail', 7, 'CKindName', '联系类型', 90, 1, 0),
    ('SqlQryClientLinkDetail', 8, 'LinkManName', '联系人', 90, 1, 0),
    ('SqlQryClientLinkDetail', 9, 'Content', '联系内容', 200, 1, 0),
    ('SqlQryClientLinkDetail', 10, 'BackMsg', '客户反馈', 200, 1, 0),
    ('SqlQryClientLinkDetail', 11, 'NextDate', '下次联系', 140, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Fields of the advanced query.
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmQryClientChanceTotal', 'ClientCode', '客户编号', 1, 1, 1),
    ('frmQryClientChanceTotal', 'ClientName', '客户名称', 1, 1, 2),
    ('frmQryClientChanceTotal', 'Theme', '机会主题', 1, 1, 3),
    ('frmQryClientChanceTotal', 'CreateDate', '创建日期', 3, 2, 4),
    ('frmQryClientChanceTotal', 'PreDate', '预计成交日期', 3, 2, 5),
    ('frmQryClientChanceTotal', 'PreAmount', '预计金额', 2, 1, 6),
    ('frmQryClientChanceTotal', 'UserName', '业务员', 1, 1, 7),
    ('frmQryClientChanceDetail', 'ClientCode', '客户编号', 1, 1, 1),
    ('frmQryClientChanceDetail', 'ClientName', '客户名称', 1, 1, 2),
    ('frmQryClientChanceDetail', 'SaleChanceNo', '机会编号', 1, 1, 3),
    ('frmQryClientChanceDetail', 'GoodsCode', '商品编号', 1, 1, 4),
    ('frmQryClientChanceDetail', 'GoodsName', '商品名称', 1, 1, 5),
    ('frmQryClientChanceDetail', 'CreateDate', '创建日期', 3, 2, 6),
    ('frmQryClientInterview', 'ClientCode', '客户编号', 1, 1, 1),
    ('frmQryClientInterview', 'ClientName', '客户名称', 1, 1, 2),
    ('frmQryClientInterview', 'InterviewDate', '回访日期', 3, 2, 3),
    ('frmQryClientInterview', 'InteviewTypeName', '回访方式', 1, 1, 4),
    ('frmQryClientInterview', 'UserName', '回访人', 1, 1, 5),
    ('frmQryClientLinkTotal', 'ClientCode', '客户编号', 1, 1, 1),
    ('frmQryClientLinkTotal', 'ClientName', '客户名称', 1, 1, 2),
    ('frmQryClientLinkTotal', 'LastDate', '最近联系', 3, 2, 3),
    ('frmQryClientLinkDetail', 'ClientCode', '客户编号', 1, 1, 1),
    ('frmQryClientLinkDetail', 'ClientName', '客户名称', 1, 1, 2),
    ('frmQryClientLinkDetail', 'ContactDate', '联系日期', 3, 2, 3),
    ('frmQryClientLinkDetail', 'CMeansName', '联系方式', 1, 1, 4),
    ('frmQryClientLinkDetail', 'CKindName', '联系类型', 1, 1, 5)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
