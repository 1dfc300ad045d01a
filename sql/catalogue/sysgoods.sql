-- The goods catalogue shipped as Data/sysgoods.db: made-up sample goods with
-- valid EAN-13 barcodes. A new goods card looks its barcode up here.
-- Goods names and units are data, shown as they stand.
create table xtgoods (
    Barcode   text not null primary key collate nocase,
    GoodsName text,
    Model     text,
    Unit      text,
    PArea     text
);
insert into xtgoods (Barcode, GoodsName, Model, Unit, PArea) values
    ('6920261213015', '精品绿茶', '250g/罐', '罐', '杭州'),  -- no-translation
    ('6920261213022', '龙井茶叶', '100g/袋', '袋', '杭州'),  -- no-translation
    ('6920261213039', '红枣', '500g/袋', '袋', '新疆'),  -- no-translation
    ('6920261213046', '枸杞子', '250g/袋', '袋', '宁夏'),  -- no-translation
    ('6920261213053', '东北大米', '5kg/袋', '袋', '黑龙江'),  -- no-translation
    ('6920261213060', '小磨香油', '450ml/瓶', '瓶', '河南'),  -- no-translation
    ('6920261213077', '酿造酱油', '500ml/瓶', '瓶', '广东'),  -- no-translation
    ('6920261213084', '陈醋', '420ml/瓶', '瓶', '山西'),  -- no-translation
    ('6920261213091', '花生油', '5L/桶', '桶', '山东'),  -- no-translation
    ('6920261213107', '挂面', '1kg/包', '包', '河北'),  -- no-translation
    ('6920261213114', '纯牛奶', '250ml×12盒', '箱', '内蒙古'),  -- no-translation
    ('6920261213121', '矿泉水', '550ml/瓶', '瓶', '吉林'),  -- no-translation
    ('6920261213138', '橙汁饮料', '1.5L/瓶', '瓶', '广东'),  -- no-translation
    ('6920261213145', '苏打饼干', '400g/盒', '盒', '上海'),  -- no-translation
    ('6920261213152', '牛肉干', '200g/袋', '袋', '内蒙古'),  -- no-translation
    ('6920261213169', '瓜子', '300g/袋', '袋', '安徽'),  -- no-translation
    ('6920261213176', '洗衣粉', '1.5kg/袋', '袋', '浙江'),  -- no-translation
    ('6920261213183', '洗洁精', '1.2kg/瓶', '瓶', '广东'),  -- no-translation
    ('6920261213190', '牙膏', '120g/支', '支', '广西'),  -- no-translation
    ('6920261213206', '抽纸', '3层×130抽', '包', '福建'),  -- no-translation
    ('6920261213213', '香皂', '125g/块', '块', '上海'),  -- no-translation
    ('6920261213220', '圆珠笔', '0.5mm 蓝色', '支', '浙江'),  -- no-translation
    ('6920261213237', '笔记本', 'A5 80页', '本', '江苏'),  -- no-translation
    ('6920261213244', '电池', '5号 4节装', '板', '福建'),  -- no-translation
    ('6920261213251', '保温杯', '500ml 不锈钢', '个', '浙江'),  -- no-translation
    ('6920261213268', '雨伞', '三折 晴雨两用', '把', '福建');  -- no-translation
