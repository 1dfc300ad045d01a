-- A third customer level and three more customers, so that the customer-level analysis
-- shows levels of different sizes: 普通客户 3, 重要客户 2, VIP客户 1.
insert into JBClientLevel (ClientLevelNo, LevelCode, LevelName) values
    ('1001000003', '03', 'VIP客户')
GO
insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo, EmployeeNo, TelePhone, LinkMan, Address, ClientLevelNo,
                      PriceLevel, AccounType, SDayMax, SAmountMax, PreAmount, NeedRecive, AdvanceAmount, InDate, StopFlag) values
    ('1001000004', '0004', '惠民粮油店', '10010002', '1001000003', '0571-88880004', '李老板', '杭州市文三路15号', '1001000001', 2, 0, 0, 0, 0, 0, 0, localtimestamp, 0),
    ('1001000005', '0005', '东方商厦', '10010001', '1001000002', '0571-88880005', '周经理', '杭州市庆春路66号', '1001000002', 1, 1, 45, 100000, 0, 0, 0, localtimestamp, 0),
    ('1001000006', '0006', '金盛连锁超市', '10010001', '1001000005', '0571-88880006', '吴总', '杭州市凤起路99号', '1001000003', 1, 1, 60, 200000, 0, 0, 0, localtimestamp, 0)
GO
