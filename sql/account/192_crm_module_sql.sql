-- Module SQL of the customer process window's tabs, the type window's pages and the
-- sale chance's goods lines; each template holds one %s for a bare condition after
-- its own Where. The tabs call the record "a", so "a.ClientNo = ?" picks a customer.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('KH_SQLContact', '联系记录', '客户关系',
     'Select a.*, m.CMeansName, k.CKindNAme, l.LinkManName From KHContact a '
     'Left Join KHContactMeans m On a.CMeansNo = m.CMeansNo '
     'Left Join KHContactKind k On a.CKindNo = k.CKindNo '
     'Left Join KHContactMan l On a.LinkManNo = l.LinkManNo Where %s', 1),
    ('KH_SQLContactMan', '联系人', '客户关系', 'Select a.* From KHContactMan a Where %s', 1),
    ('KH_SQLSaleChance', '销售机会', '客户关系',
     'Select a.*, c.ChanceLeveName, u.UserName, l.LinkManName From KHSaleChance a '
     'Left Join KHBChanceLevel c On a.ChanceLevelNo = c.ChanceLevelNo '
     'Left Join JBUser u On a.UserNo = u.UserNo '
     'Left Join KHContactMan l On a.LinkManNo = l.LinkManNo Where %s', 1),
    ('KH_SQLSever', '服务记录', '客户关系',
     'Select a.*, u.UserName, l.LinkManName From KHServer a '
     'Left Join JBUser u On a.UserNo = u.UserNo '
     'Left Join KHContactMan l On a.LinkManNo = l.LinkManNo Where %s', 1),
    ('KH_SQLInterview', '回访记录', '客户关系',
     'Select a.*, t.InteviewTypeName, u.UserName, l.LinkManName From KHInterview a '
     'Left Join KHBInterviewType t On a.InteviewTypeNo = t.InteviewTypeNo '
     'Left Join JBUser u On a.UserNo = u.UserNo '
     'Left Join KHContactMan l On a.LinkManNo = l.LinkManNo Where %s', 1),
    ('KH_SQLCompact', '相关合同', '客户关系',
     'Select a.*, u.UserName, l.LinkManName From KHCompact a '
     'Left Join JBUser u On a.UserNo = u.UserNo '
     'Left Join KHContactMan l On a.LinkManNo = l.LinkManNo Where %s', 1),
    ('KH_SQLStop', '终止合作', '客户关系', 'Select a.* From KHStop a Where %s', 1),
    ('KH_SQLOPChange', '经手人变更记录', '客户关系', 'Select a.* From KHOPChange a Where %s', 1),
    ('KH_SQLSaleChanceDetail', '销售机会商品', '客户关系',
     'Select a.*, b.GoodsCode, b.GoodsName From KHSaleChanceDetail a '
     'Left Join JBGoods b On a.GoodsNo = b.GoodsNo Where %s', 1),
    ('KH_SQLBClientLevel', '客户等级', '客户关系', 'Select * From JBClientLevel Where %s', 1),
    ('KH_SQLBSource', '客户来源', '客户关系', 'Select * From KHBSourece Where %s', 1),
    ('KH_SQLBStatus', '客户状态', '客户关系', 'Select * From KHBStatus Where %s', 1),
    ('KH_SQLBClientKind', '客户类型', '客户关系', 'Select * From KHBClientKind Where %s', 1),
    ('KH_SQLBIndustry', '行业类型', '客户关系', 'Select * From KHBIndustry Where %s', 1),
    ('KH_SQLBCreditLevel', '信用等级', '客户关系', 'Select * From KHBCreditLevel Where %s', 1),
    ('KH_SQLBContactMeans', '联系方式', '客户关系', 'Select * From KHContactMeans Where %s', 1),
    ('KH_SQLBContactKind', '联系性质', '客户关系', 'Select * From KHContactKind Where %s', 1),
    ('KH_SQLBChanceLevel', '机会等级', '客户关系', 'Select * From KHBChanceLevel Where %s', 1),
    ('KH_SQLBInterviewType', '回访类型', '客户关系', 'Select * From KHBInterviewType Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('KH_SQLContact', 1, 'ContactNo', '编号', 100, 0, 1),
    ('KH_SQLContact', 2, 'ContactDate', '联系日期', 140, 1, 0),
    ('KH_SQLContact', 3, 'CMeansName', '联系方式', 80, 1, 0),
    ('KH_SQLContact', 4, 'CKindNAme', '联系性质', 80, 1, 0),
    ('KH_SQLContact', 5, 'LinkManName', '联系人', 80, 1, 0),
    ('KH_SQLContact', 6, 'Content', '联系内容', 220, 1, 0),
    ('KH_SQLContact', 7, 'BackMsg', '反馈信息', 180, 1, 0),
    ('KH_SQLContact', 8, 'NextDdate', '下次联系日期', 100, 1, 0),
    ('KH_SQLContactMan', 1, 'LinkManNo', '内码', 100, 0, 1),
    ('KH_SQLContactMan', 2, 'LinkManCode', '联系人编号', 90, 1, 0),
    ('KH_SQLContactMan', 3, 'LinkManName', '联系人名称', 100, 1, 0),
    ('KH_SQLContactMan', 4, 'Department', '部门', 90, 1, 0),
    ('KH_SQLContactMan', 5, 'Sex', '性别', 50, 1, 0),
    ('KH_SQLContactMan', 6, 'Duty', '职务', 80, 1, 0),
    ('KH_SQLContactMan', 7, 'TelePhone', '电话', 110, 1, 0),
    ('KH_SQLContactMan', 8, 'MobilPhone', '手机', 110, 1, 0),
    ('KH_SQLContactMan', 9, 'Email', '电子邮件', 140, 1, 0),
    ('KH_SQLContactMan', 10, 'MainFlag', '主联系人', 70, 1, 0),
    ('KH_SQLSaleChance', 1, 'SaleChanceNo', '编号', 100, 0, 1),
    ('KH_SQLSaleChance', 2, 'Theme', '主题', 180, 1, 0),
    ('KH_SQLSaleChance', 3, 'CreateDate', '创建日期', 140, 1, 0),
    ('KH_SQLSaleChance', 4, 'PreDate', '预计成交日期', 100, 1, 0),
    ('KH_SQLSaleChance', 5, 'PreAmount', '预计金额', 90, 1, 0),
    ('KH_SQLSaleChance', 6, 'DiffAmount', '报价差额', 90, 1, 0),
    ('KH_SQLSaleChance', 7, 'ChanceLeveName', '机会等级', 80, 1, 0),
    ('KH_SQLSaleChance', 8, 'UserName', '负责人', 80, 1, 0),
    ('KH_SQLSaleChance', 9, 'FinishFlag', '是否已完成', 80, 1, 0),
    ('KH_SQLSever', 1, 'KHSeverNo', '编号', 100, 0, 1),
    ('KH_SQLSever', 2, 'ServerDate', '服务日期', 140, 1, 0),
    ('KH_SQLSever', 3, 'ServerDays', '服务天数', 70, 1, 0),
    ('KH_SQLSever', 4, 'UserName', '受理人', 80, 1, 0),
    ('KH_SQLSever', 5, 'LinkManName', '联系人', 80, 1, 0),
    ('KH_SQLSever', 6, 'ServerContent', '服务内容', 220, 1, 0),
    ('KH_SQLSever', 7, 'Method', '处理方法', 160, 1, 0),
    ('KH_SQLInterview', 1, 'InteviewNo', '编号', 100, 0, 1),
    ('KH_SQLInterview', 2, 'InterviewDate', '回访日期', 140, 1, 0),
    ('KH_SQLInterview', 3, 'InteviewTypeName', '回访类型', 80, 1, 0),
    ('KH_SQLInterview', 4, 'UserName', '受理人', 80, 1, 0),
    ('KH_SQLInterview', 5, 'LinkManName', '联系人', 80, 1, 0),
    ('KH_SQLInterview', 6, 'InterviewContent', '回访内容', 220, 1, 0),
    ('KH_SQLInterview', 7, 'BackMSG', '客户反馈', 180, 1, 0),
    ('KH_SQLCompact', 1, 'CompactNo', '编号', 100, 0, 1),
    ('KH_SQLCompact', 2, 'CompactName', '合同主题', 180, 1, 0),
    ('KH_SQLCompact', 3, 'EndorseDate', '签订日期', 140, 1, 0),
    ('KH_SQLCompact', 4, 'ExcueDate', '执行日期', 140, 1, 0),
    ('KH_SQLCompact', 5, 'EndDate', '截止日期', 140, 1, 0),
    ('KH_SQLCompact', 6, 'UserName', '负责人', 80, 1, 0),
    ('KH_SQLCompact', 7, 'LinkManName', '联系人', 80, 1, 0),
    ('KH_SQLStop', 1, 'StopNo', '编号', 100, 0, 1),
    ('KH_SQLStop', 2, 'StopDate', '终止日期', 140, 1, 0),
    ('KH_SQLStop', 3, 'Reasons', '终止原因', 300, 1, 0),
    ('KH_SQLOPChange', 1, 'KHOPChangeNo', '编号', 100, 0, 1),
    ('KH_SQLOPChange', 2, 'ChangeDate', '变更日期', 130, 1, 0),
    ('KH_SQLOPChange', 3, 'ChangeType', '变更类型', 70, 1, 0),
    ('KH_SQLOPChange', 4, 'OldOpName', '原经手人', 90, 1, 0),
    ('KH_SQLOPChange', 5, 'NewOpName', '新经手人', 90, 1, 0),
    ('KH_SQLOPChange', 6, 'Reasons', '变更原因', 260, 1, 0),
    ('KH_SQLSaleChanceDetail', 1, 'DetailNo', '行号', 60, 0, 1),
    ('KH_SQLSaleChanceDetail', 2, 'GoodsName', '商品名称', 160, 1, 0),
    ('KH_SQLSaleChanceDetail', 3, 'CPrice', '成本价', 80, 1, 0),
    ('KH_SQLSaleChanceDetail', 4, 'Quantity', '数量', 70, 1, 0),
    ('KH_SQLSaleChanceDetail', 5, 'CAmount', '成本金额', 90, 1, 0),
    ('KH_SQLSaleChanceDetail', 6, 'WePrice', '我方报价|单价', 80, 1, 0),
    ('KH_SQLSaleChanceDetail', 7, 'WeAmount', '我方报价|金额', 90, 1, 0),
    ('KH_SQLSaleChanceDetail', 8, 'ClientPrice', '客户报价|单价', 80, 1, 0),
    ('KH_SQLSaleChanceDetail', 9, 'ClientAmount', '客户报价|金额', 90, 1, 0),
    ('KH_SQLSaleChanceDetail', 10, 'DiffAmount', '报价差额', 90, 1, 0),
    ('KH_SQLSaleChanceDetail', 11, 'Memo', '备注', 140, 1, 0),
    ('KH_SQLBClientLevel', 1, 'ClientLevelNo', '内码', 100, 0, 1),
    ('KH_SQLBClientLevel', 2, 'LevelCode', '客户等级编号', 110, 1, 0),
    ('KH_SQLBClientLevel', 3, 'LevelName', '客户等级名称', 160, 1, 0),
    ('KH_SQLBSource', 1, 'KHSoureceNo', '内码', 100, 0, 1),
    ('KH_SQLBSource', 2, 'KHSoureceCode', '客户来源编号', 110, 1, 0),
    ('KH_SQLBSource', 3, 'KHSoureceName', '客户来源名称', 160, 1, 0),
    ('KH_SQLBSource', 4, 'Memo', '备注', 200, 1, 0),
    ('KH_SQLBStatus', 1, 'KHStatusNo', '内码', 100, 0, 1),
    ('KH_SQLBStatus', 2, 'KHStatusCode', '客户状态编号', 110, 1, 0),
    ('KH_SQLBStatus', 3, 'KHStatusNAme', '客户状态名称', 160, 1, 0),
    ('KH_SQLBStatus', 4, 'Memo', '备注', 200, 1, 0),
    ('KH_SQLBClientKind', 1, 'ClientKindNo', '内码', 100, 0, 1),
    ('KH_SQLBClientKind', 2, 'ClientKindName', '客户类型名称', 160, 1, 0),
    ('KH_SQLBClientKind', 3, 'Memo', '备注', 200, 1, 0),
    ('KH_SQLBIndustry', 1, 'IndustryNo', '内码', 100, 0, 1),
    ('KH_SQLBIndustry', 2, 'IndustryName', '行业类型名称', 160, 1, 0),
    ('KH_SQLBIndustry', 3, 'Memo', '备注', 200, 1, 0),
    ('KH_SQLBCreditLevel', 1, 'CreditNo', '内码', 100, 0, 1),
    ('KH_SQLBCreditLevel', 2, 'CreaditNAme', '信用等级名称', 160, 1, 0),
    ('KH_SQLBCreditLevel', 3, 'Memo', '备注', 200, 1, 0),
    ('KH_SQLBContactMeans', 1, 'CMeansNo', '内码', 100, 0, 1),
    ('KH_SQLBContactMeans', 2, 'CMeansName', '联系方式名称', 160, 1, 0),
    ('KH_SQLBContactMeans', 3, 'Memo', '备注', 200, 1, 0),
    ('KH_SQLBContactKind', 1, 'CKindNo', '内码', 100, 0, 1),
    ('KH_SQLBContactKind', 2, 'CKindNAme', '联系性质名称', 160, 1, 0),
    ('KH_SQLBContactKind', 3, 'Memo', '备注', 200, 1, 0),
    ('KH_SQLBChanceLevel', 1, 'ChanceLevelNo', '内码', 100, 0, 1),
    ('KH_SQLBChanceLevel', 2, 'ChanceLeveName', '机会等级名称', 160, 1, 0),
    ('KH_SQLBChanceLevel', 3, 'Memo', '备注', 200, 1, 0),
    ('KH_SQLBInterviewType', 1, 'InteviewTypeNo', '内码', 100, 0, 1),
    ('KH_SQLBInterviewType', 2, 'InteviewTypeName', '回访类型名称', 160, 1, 0),
    ('KH_SQLBInterviewType', 3, 'Memo', '备注', 200, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- The customers the share and transfer wizards offer: those the operator may see
-- (every customer for a system user; else those whose mark list holds "P" + number
-- + "P" or is null or empty), narrowed by each filled input. Code and name match as
-- "contains" ignoring case with every character literal; type, level, source and
-- status by their names.
create or replace function P_MoveShareClient(
    p_code text, p_name text, p_typeName text, p_levelName text, p_sourceName text, p_statusName text,
    p_operatorNo text)
returns table (SelectFlag boolean, ClientNo varchar, ClientCode varchar, ClientName varchar, TypeName varchar,
               LevelName varchar, ClientKindName varchar, KHSoureceName varchar, KHStatusNAme varchar,
               CreaditNAme varchar, IndustryName varchar, Demand varchar)
language plpgsql stable as $$
#variable_conflict use_column
declare
    v_all boolean := exists (select 1 from JBUser u where u.UserNo = p_operatorNo and u.SystemFlag = 1);
    v_mark text := 'P' || coalesce(p_operatorNo, '') || 'P';
begin
    return query
    select false, a.ClientNo, a.ClientCode, a.ClientName, b.TypeName, d.LevelName, c.ClientKindName,
           e.KHSoureceName, f.KHStatusNAme, g.CreaditNAme, h.IndustryName, a.Demand
      from JBClient a
      left join JBClientType b on a.TypeNo = b.TypeNo
      left join JBClientLevel d on a.ClientLevelNo = d.ClientLevelNo
      left join KHBClientKind c on a.ClientKindNo = c.ClientKindNo
      left join KHBSourece e on a.KHSoureceNo = e.KHSoureceNo
      left join KHBStatus f on a.KHStatusNo = f.KHStatusNo
      left join KHBCreditLevel g on a.CreditNo = g.CreditNo
      left join KHBIndustry h on a.IndustryNo = h.IndustryNo
     where (v_all or coalesce(a.OperatorRight, '') = '' or strpos(a.OperatorRight, v_mark) > 0)
       and (coalesce(p_code, '') = '' or strpos(lower(a.ClientCode), lower(p_code)) > 0)
       and (coalesce(p_name, '') = '' or strpos(lower(a.ClientName), lower(p_name)) > 0)
       and (coalesce(p_typeName, '') = '' or b.TypeName = p_typeName)
       and (coalesce(p_levelName, '') = '' or d.LevelName = p_levelName)
       and (coalesce(p_sourceName, '') = '' or e.KHSoureceName = p_sourceName)
       and (coalesce(p_statusName, '') = '' or f.KHStatusNAme = p_statusName)
     order by a.ClientCode;
end $$
GO
-- The column settings editor's group row of the customer-relation modules.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag)
select 'ModuleGroup' || k.DataType, k.DataType, '0', null, 1
  from (select distinct DataType from XTSqlData
         where coalesce(ClientUseFlag, 0) = 1 and coalesce(DataType, '') not in ('', '0')) k
on conflict do nothing
GO
