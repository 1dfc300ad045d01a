-- The counter's two dialogs join the counter group of the rights tree.
update XTModule set GroupNo = '0002'
 where lower(ModuleNo) in ('frmqtdaysale_total', 'frmshopsysset') and GroupNo is distinct from '0002'
GO
