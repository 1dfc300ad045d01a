-- Figures of the desktop for the days from BeginDate to EndDate ('yyyy-mm-dd', both
-- included), every column filled. A counter sale counts once, in the counter's figures,
-- whether the daily close took it or not, so that no figure changes because the close ran:
-- * the counter's (Q...): every counter sale of those days, closed or not, counted as the
--   counter queries count them: pieces and amount net of the goods taken back (the goods
--   summary's sum of the lines), returned pieces as the close counts them (positive), the
--   payments of the sales (the shop and the cashier summaries), "other" the cash vouchers;
-- * the deliveries' (H...Qty, HSaleAmount): every goods-delivered document of those days
--   but the close's (QTCloseFlag 1: they stand for counter sales counted above), audited or
--   not, the basis of the desktop's turnover chart, so that the chart and the sales total
--   agree; out-type 1 the sales, any other the returns;
-- * the receipts' (HCashAmount, HBankCardAmount): audited receipts but the close's (they
--   book the counter's whole takings, card and stored value too, to the retail account),
--   into a bank account (its subject under "银行存款") or into any other (cash).
-- ShopNo is accepted for the callers' sake and not used.
create or replace function Operations(BeginDate varchar, EndDate varchar, ShopNo varchar default '')
returns table (
    ShopQty integer, QSaleQty numeric, QSaleAmount numeric, QSaleOutQty numeric, QCashAmount numeric,
    QCardAmount numeric, QBankCardAmount numeric, QOrtherAmount numeric,
    HSaleQty numeric, HSaleOutQty numeric, HSaleAmount numeric, HCashAmount numeric, HBankCardAmount numeric)
language plpgsql stable as $$
declare
    b date := BeginDate::date;
    e date := EndDate::date;
begin
    return query
    with counter_lines as (
        select coalesce(sum(l.Quantity), 0) as qty,
               coalesce(sum(-l.Quantity) filter (where l.Quantity < 0), 0) as back
          from V_QryQTLines l
         where l.OrderDate::date between b and e),
    counter_sales as (
        select coalesce(sum(s.Amount), 0) as amount, coalesce(sum(s.CashAmount), 0) as cash,
               coalesce(sum(s.CardAmount), 0) as card, coalesce(sum(s.BankCardAmount), 0) as bankcard,
               coalesce(sum(s.Card1Amount), 0) as other
          from V_QryQTSales s
         where s.OrderDate::date between b and e),
    delivered as (
        select coalesce(sum(d.Quantity) filter (where coalesce(h.InOutTypeNo, 1) = 1), 0) as qty,
               coalesce(sum(d.Quantity) filter (where coalesce(h.InOutTypeNo, 1) <> 1), 0) as back
          from CKXSCheckDetail d join CKXSCheck h on h.OrderNo = d.OrderNo
         where h.OrderDate::date between b and e and coalesce(h.QTCloseFlag, 0) <> 1),
    received as (
        select coalesce(sum(x.Amount) filter (where k.TypeNo is null), 0) as cash,
               coalesce(sum(x.Amount) filter (where k.TypeNo is not null), 0) as bank
          from XSReceive x
          left join (JBAccountDetail a
                     join JBAccountObj o on o.TypeNo = a.TypeNo
                     join JBAccountObj k on k.TypeNo = '00000005' and left(o.AutoCode, length(k.AutoCode)) = k.AutoCode)
                 on a.AccSubjectNo = x.RePayType
         where coalesce(x.CheckFlag, 0) = 1 and coalesce(x.QTCloseFlag, 0) <> 1
           and x.OrderDate::date between b and e)
    select (select count(*)::integer from QTShop),
           cl.qty, cs.amount, cl.back, cs.cash, cs.card, cs.bankcard, cs.other,
           dv.qty, dv.back,
           coalesce((select sum(h.Amount) from CKXSCheck h
                      where coalesce(h.InOutTypeNo, 1) = 1 and coalesce(h.QTCloseFlag, 0) <> 1
                        and h.OrderDate::date between b and e), 0),
           rc.cash, rc.bank
      from counter_lines cl, counter_sales cs, delivered dv, received rc;
end $$
