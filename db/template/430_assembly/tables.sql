-- Assembly (CKCombine) and dismantling (CKDepart) notes: one product in the
-- header, its components in the lines, all within the header's warehouse.
-- The two tables have the same shape.
CREATE TABLE CKCombine (
    OrderNo      citext CONSTRAINT ckcombine_pkey PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    StoreNo      citext NOT NULL,
    DepartmentNo citext,
    EmployeeNo   citext,
    Memo         citext COLLATE "zh-x-icu",
    GoodsNo      citext NOT NULL,
    Quantity     numeric(18,4) NOT NULL,
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,4),
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext COLLATE "zh-x-icu",
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0
);

CREATE TABLE CKCombineDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    Quantity     numeric(18,4),
    Unit         citext COLLATE "zh-x-icu",
    MixUnit      citext COLLATE "zh-x-icu",
    UnitRate     numeric(18,8),
    UnitQuantity numeric(18,4),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,4),
    CONSTRAINT ckcombinedetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

CREATE TABLE CKDepart (LIKE CKCombine INCLUDING DEFAULTS);
ALTER TABLE CKDepart ADD CONSTRAINT ckdepart_pkey PRIMARY KEY (OrderNo);
ALTER TABLE CKDepart ALTER COLUMN StoreNo SET NOT NULL;
ALTER TABLE CKDepart ALTER COLUMN GoodsNo SET NOT NULL;
ALTER TABLE CKDepart ALTER COLUMN Quantity SET NOT NULL;
CREATE TABLE CKDepartDetail (LIKE CKCombineDetail INCLUDING DEFAULTS);
ALTER TABLE CKDepartDetail ADD CONSTRAINT ckdepartdetail_pkey PRIMARY KEY (OrderNo, SerialNo);

ALTER TABLE CKCombine ADD CONSTRAINT ckcombine_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKCombine ADD CONSTRAINT ckcombine_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKCombine ADD CONSTRAINT ckcombine_employeeno_fkey FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
ALTER TABLE CKCombine ADD CONSTRAINT ckcombine_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKCombine_StoreNo ON CKCombine (StoreNo);
CREATE INDEX CKCombine_DepartmentNo ON CKCombine (DepartmentNo);
CREATE INDEX CKCombine_EmployeeNo ON CKCombine (EmployeeNo);
CREATE INDEX CKCombine_GoodsNo ON CKCombine (GoodsNo);
CREATE INDEX CKCombine_OrderDate ON CKCombine (OrderDate);
ALTER TABLE CKCombineDetail ADD CONSTRAINT ckcombinedetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES CKCombine (OrderNo);
ALTER TABLE CKCombineDetail ADD CONSTRAINT ckcombinedetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKCombineDetail_GoodsNo ON CKCombineDetail (GoodsNo);

ALTER TABLE CKDepart ADD CONSTRAINT ckdepart_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKDepart ADD CONSTRAINT ckdepart_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKDepart ADD CONSTRAINT ckdepart_employeeno_fkey FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
ALTER TABLE CKDepart ADD CONSTRAINT ckdepart_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKDepart_StoreNo ON CKDepart (StoreNo);
CREATE INDEX CKDepart_DepartmentNo ON CKDepart (DepartmentNo);
CREATE INDEX CKDepart_EmployeeNo ON CKDepart (EmployeeNo);
CREATE INDEX CKDepart_GoodsNo ON CKDepart (GoodsNo);
CREATE INDEX CKDepart_OrderDate ON CKDepart (OrderDate);
ALTER TABLE CKDepartDetail ADD CONSTRAINT ckdepartdetail_orderno_fkey FOREIGN KEY (OrderNo) REFERENCES CKDepart (OrderNo);
ALTER TABLE CKDepartDetail ADD CONSTRAINT ckdepartdetail_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKDepartDetail_GoodsNo ON CKDepartDetail (GoodsNo);
