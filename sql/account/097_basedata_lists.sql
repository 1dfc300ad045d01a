-- Module SQL of the base-data lists and pickers built on the list framework: brands,
-- stores, employees and expense items. Each template holds one %s for a bare
-- condition after its own WHERE; picker templates write the keyword as "Where".
-- Lists with a category tree join the category table for its AutoCode; pickers read
-- every column of the row, because their editor opens the row on the same template.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLBrand', '品牌资料', '基本资料',
     'Select BrandNo, BrandCode, BrandName, ProduceArea, ProducerName, LegName, Telephone, Fax, Email, Url, Memo, '
     'StopFlag, DownLogNo From JBBrand Where %s', 1),
    ('SQLStore', '仓库资料', '基本资料',
     'Select a.StoreNo, a.StoreCode, a.StoreName, a.Place, a.LAndHeight, a.EmployeeNo, e.EmployeeName, a.MrpFlag, '
     'a.StopFlag, a.Memo, a.DownLogNo From JBStore a Left Join JBEmployee e On a.EmployeeNo = e.EmployeeNo Where %s', 1),
    ('SQLEmployee', '员工资料', '基本资料',
     'Select a.*, b.DepartmentName From JBEmployee a '
     'Left Join JBDepartMent b On a.DepartmentNo = b.DepartmentNo Where %s', 1),
    ('SQLSelectEmployee', '选择员工', '基本资料',
     'Select a.*, b.DepartmentName From JBEmployee a '
     'Left Join JBDepartMent b On a.DepartmentNo = b.DepartmentNo Where %s', 1),
    ('SQLExpense', '费用/收入项目资料', '基本资料',
     'Select a.*, t.TypeName From JBExpense a Left Join JBExpenseType t On a.TypeNo = t.TypeNo Where %s', 1),
    ('SQLSelectExpense', '选择费用/收入项目', '基本资料',
     'Select a.*, t.TypeName From JBExpense a Left Join JBExpenseType t On a.TypeNo = t.TypeNo Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLBrand', 1, 'BrandNo', '品牌内码', 100, 0, 1),
    ('SQLBrand', 2, 'BrandCode', '品牌编号', 100, 1, 0),
    ('SQLBrand', 3, 'BrandName', '品牌名称', 160, 1, 0),
    ('SQLBrand', 4, 'ProduceArea', '产地', 120, 1, 0),
    ('SQLBrand', 5, 'ProducerName', '厂家', 160, 1, 0),
    ('SQLBrand', 6, 'LegName', '法人', 80, 1, 0),
    ('SQLBrand', 7, 'Telephone', '电话', 110, 1, 0),
    ('SQLBrand', 8, 'Fax', '传真', 110, 1, 0),
    ('SQLBrand', 9, 'Email', 'E-mail', 140, 1, 0),
    ('SQLBrand', 10, 'Url', '网址', 140, 1, 0),
    ('SQLBrand', 11, 'StopFlag', '停用', 50, 1, 0),
    ('SQLBrand', 12, 'Memo', '备注', 200, 1, 0),
    ('SQLStore', 1, 'StoreNo', '仓库内码', 100, 0, 1),
    ('SQLStore', 2, 'StoreCode', '仓库编号', 100, 1, 0),
    ('SQLStore', 3, 'StoreName', '仓库名称', 160, 1, 0),
    ('SQLStore', 4, 'Place', '位置', 200, 1, 0),
    ('SQLStore', 5, 'LAndHeight', '面积', 80, 1, 0),
    ('SQLStore', 6, 'EmployeeName', '仓管员', 100, 1, 0),
    ('SQLStore', 7, 'StopFlag', '停用', 50, 1, 0),
    ('SQLStore', 8, 'Memo', '备注', 200, 1, 0),
    ('SQLEmployee', 1, 'EmployeeNo', '员工内码', 100, 0, 1),
    ('SQLEmployee', 2, 'EmployeeCode', '员工编号', 90, 1, 0),
    ('SQLEmployee', 3, 'EmployeeName', '员工姓名', 100, 1, 0),
    ('SQLEmployee', 4, 'DepartmentName', '部门', 100, 1, 0),
    ('SQLEmployee', 5, 'Sex', '性别', 50, 1, 0),
    ('SQLEmployee', 6, 'Diploma', '学历', 70, 1, 0),
    ('SQLEmployee', 7, 'Age', '年龄', 50, 1, 0),
    ('SQLEmployee', 8, 'BirthDay', '出生日期', 90, 1, 0),
    ('SQLEmployee', 9, 'JoinDate', '入职日期', 90, 1, 0),
    ('SQLEmployee', 10, 'Duty', '职务', 80, 1, 0),
    ('SQLEmployee', 11, 'Telephoe', '电话', 110, 1, 0),
    ('SQLEmployee', 12, 'MobilePhone', '手机', 110, 1, 0),
    ('SQLEmployee', 13, 'Wage', '工资', 80, 1, 0),
    ('SQLEmployee', 14, 'TSRate', '提成率(%)', 80, 1, 0),
    ('SQLEmployee', 15, 'CountermanFlag', '业务员', 50, 1, 0),
    ('SQLEmployee', 16, 'StopFlag', '停用', 50, 1, 0),
    ('SQLEmployee', 17, 'Memo', '备注', 200, 1, 0),
    ('SQLSelectEmployee', 1, 'EmployeeNo', '员工内码', 100, 0, 1),
    ('SQLSelectEmployee', 2, 'EmployeeCode', '员工编号', 90, 1, 0),
    ('SQLSelectEmployee', 3, 'EmployeeName', '员工姓名', 100, 1, 0),
    ('SQLSelectEmployee', 4, 'DepartmentName', '部门', 100, 1, 0),
    ('SQLSelectEmployee', 5, 'Duty', '职务', 80, 1, 0),
    ('SQLSelectEmployee', 6, 'MobilePhone', '手机', 110, 1, 0),
    ('SQLExpense', 1, 'ExpenseNo', '费用内码', 100, 0, 1),
    ('SQLExpense', 2, 'ExpenseCode', '费用编号', 100, 1, 0),
    ('SQLExpense', 3, 'ExpenseName', '费用名称', 160, 1, 0),
    ('SQLExpense', 4, 'TypeName', '费用项目类别', 120, 1, 0),
    ('SQLExpense', 5, 'Memo', '备注', 200, 1, 0),
    ('SQLSelectExpense', 1, 'ExpenseNo', '费用内码', 100, 0, 1),
    ('SQLSelectExpense', 2, 'ExpenseCode', '费用编号', 100, 1, 0),
    ('SQLSelectExpense', 3, 'ExpenseName', '费用名称', 160, 1, 0),
    ('SQLSelectExpense', 4, 'TypeName', '费用项目类别', 120, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Query fields of the lists (DataType 1 text, 4 category path, 5 quoted key;
-- TypeValue 1 typed, 15 employee picker, 25 expense categories, 26 departments).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmBrandInfo', 'BrandCode', '品牌编号', 1, 1, 1),
    ('frmBrandInfo', 'BrandName', '品牌名称', 1, 1, 2),
    ('frmBrandInfo', 'ProduceArea', '产地', 1, 1, 3),
    ('frmBrandInfo', 'ProducerName', '厂家', 1, 1, 4),
    ('frmStoreInfo', 'StoreCode', '仓库编号', 1, 1, 1),
    ('frmStoreInfo', 'StoreName', '仓库名称', 1, 1, 2),
    ('frmStoreInfo', 'Place', '位置', 1, 1, 3),
    ('frmStoreInfo', 'a.EmployeeNo', '仓管员', 5, 15, 4),
    ('frmEmployeeInfo', 'EmployeeCode', '员工编号', 1, 1, 1),
    ('frmEmployeeInfo', 'EmployeeName', '员工姓名', 1, 1, 2),
    ('frmEmployeeInfo', 'AutoCode', '部门', 4, 26, 3),
    ('frmEmployeeInfo', 'Duty', '职务', 1, 1, 4),
    ('frmEmployeeInfo', 'MobilePhone', '手机', 1, 1, 5),
    ('frmExpenseInfo', 'ExpenseCode', '费用编号', 1, 1, 1),
    ('frmExpenseInfo', 'ExpenseName', '费用名称', 1, 1, 2),
    ('frmExpenseInfo', 'AutoCode', '费用项目类别', 4, 25, 3)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
