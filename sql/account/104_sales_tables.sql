-- Columns of the sales documents that the tables of 030 lack.
-- XSOrderDetail.PlanFlag: set by production planning when an order line is planned.
alter table XSOrderDetail add column if not exists PlanFlag smallint default 0
GO
