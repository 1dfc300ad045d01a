-- Versions after 3.99 count in ten-thousandths (3.9901, 3.9902 …), so the whole number
-- stays 3 and every set keeps upgrading in place. The version column loses its two-decimal
-- limit; the versions already stored keep the digits they were written with (3.27 stays 3.27).
alter table XTUpgrade alter column CurrVersion type numeric
GO
