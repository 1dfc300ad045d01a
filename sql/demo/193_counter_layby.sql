-- Lay-by orders of this month at both shops: one still owing, one paid off.
insert into QTLayByOrder (OrderNo, OrderDate, ShopNo, CashierNo, CardNo, CashAmount, Card1Amount, BankCardAmount, Deposit,
                          Balance, Amount, Memo) values
    ('LB-0001', date_trunc('month', localtimestamp) + interval '1 day 12 hour', '1001000001', '1001000001', '1001000002',
     20.00, 0, 0, 20.00, 30.00, 50.00, ''),
    ('LB-0002', date_trunc('month', localtimestamp) + interval '2 day 17 hour', '1001000002', '1001000002', null,
     10.00, 5.00, 25.00, 40.00, 0, 40.00, '')
on conflict do nothing
GO
