-- Customer relations: one record of every kind for the demonstration customers.
insert into KHContactMan (LinkManNo, ClientNo, LinkManCode, LinkManName, Department, Sex, Duty, TelePhone, MainFlag) values
    ('1001000001', '1001000001', '01', '赵经理', '采购部', '男', '经理', '0571-88880001', 1),
    ('1001000002', '1001000002', '01', '钱老板', '', '男', '店主', '0571-88880002', 1)
on conflict do nothing
GO
insert into KHContact (ContactNo, ClientNo, ContactDate, CMeansNo, CKindNo, Content, BackMsg, LinkManNo) values
    ('1001000001', '1001000001', localtimestamp, '0000000001', '0000000002', '洽谈下季度饮品供货', '同意先看报价', '1001000001')
on conflict do nothing
GO
insert into KHServer (KHSeverNo, ClientNo, ServerDate, ServerDays, ServerContent, Method, LinkManNo, UserNo) values
    ('1001000001', '1001000001', localtimestamp, 1, '更换破损包装', '上门更换', '1001000001', '001')
on conflict do nothing
GO
insert into KHInterview (InteviewNo, ClientNo, InterviewDate, InterviewContent, BackMSG, UserNo, LinkManNo, InteviewTypeNo) values
    ('1001000001', '1001000001', localtimestamp, '询问到货情况', '满意', '001', '1001000001', '0000000001')
on conflict do nothing
GO
insert into KHSaleChance (SaleChanceNo, ClientNo, Theme, CreateDate, PreAmount, DiffAmount, ChanceLevelNo, UserNo, LinkManNo) values
    ('1001000001', '1001000001', '夏季饮品订货', localtimestamp, 5000, 10, '0000000001', '001', '1001000001')
on conflict do nothing
GO
insert into KHSaleChanceDetail (SaleChanceNo, GoodsNo, CPrice, Quantity, CAmount, WePrice, WeAmount, ClientPrice,
                                ClientAmount, DiffAmount)
select '1001000001', '1001000001', 0.8, 100, 80, 1.4, 140, 1.3, 130, 10
 where not exists (select 1 from KHSaleChanceDetail where SaleChanceNo = '1001000001')
GO
insert into KHCompact (CompactNo, ClientNo, EndorseDate, CompactName, CompactContent, UserNo, LinkManNo) values
    ('1001000001', '1001000001', localtimestamp, '年度供货合同', '按月供货，月结30天', '001', '1001000001')
on conflict do nothing
GO
insert into KHStop (StopNo, ClientNo, StopDate, Reasons) values
    ('1001000001', '1001000003', localtimestamp, '门店停业装修')
on conflict do nothing
GO
insert into KHOPChange (KHOPChangeNo, ChangeDate, ClientNo, OldOpName, NewOpName, Reasons, ChangeType) values
    ('1001000001', localtimestamp, '1001000002', '系统管理员', '系统管理员', '操作员：系统管理员 共享客户资料', '共享')
on conflict do nothing
GO
