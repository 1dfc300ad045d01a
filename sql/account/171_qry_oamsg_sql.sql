-- Internal messages sent: one row per message and receiver, the sender and receiver
-- by name; ReceiveTime stays empty until the receiver's poll showed the message.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryOAMSG', 'OA信息查询', '报表',
     'Select * From (Select a.OAID, a.SendTime, b.UserName As SendName, c.UserName As ReceiveName, a.SendSubject, '
     'a.SendMsg, a.ReceiveTime From FZOAInfo a Left Join JBUser b On b.UserNo = a.SendOperaterID Left Join JBUser c '
     'On c.UserNo = a.ReceiveOperaterID) x Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryOAMSG', 1, 'OAID', '信息编号', 60, 0, 1),
    ('SQLQryOAMSG', 2, 'SendTime', '发送时间', 150, 1, 0),
    ('SQLQryOAMSG', 3, 'SendName', '发送人名称', 100, 1, 0),
    ('SQLQryOAMSG', 4, 'ReceiveName', '接受人名称', 100, 1, 0),
    ('SQLQryOAMSG', 5, 'SendSubject', '信息主题', 160, 1, 0),
    ('SQLQryOAMSG', 6, 'SendMsg', '信息内容', 300, 1, 0),
    ('SQLQryOAMSG', 7, 'ReceiveTime', '接收时间', 150, 1, 0)
  ) d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
