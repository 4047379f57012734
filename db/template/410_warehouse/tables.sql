-- Opening stock: the quantities and cost prices a warehouse holds when the
-- account set starts to be used. The lines keep the header's warehouse, so
-- a rebuild of the stock reads it there.
CREATE TABLE CKInitStore (
    OrderNo      citext PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext,
    StoreNo      citext,
    DepartmentNo citext,
    EmployeeNo   citext,
    Memo         citext,
    CKAmount     numeric(18,4),
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext,
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext,
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0
);

CREATE TABLE CKInitStoreDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    StoreNo      citext,
    Quantity     numeric(18,4),
    Unit         citext,
    MixUnit      citext,
    UnitRate     numeric(18,8),
    UnitQuantity numeric(18,4),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,4),
    PRIMARY KEY (OrderNo, SerialNo)
);

ALTER TABLE CKInitStore ADD CONSTRAINT ckinitstore_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX CKInitStore_StoreNo ON CKInitStore (StoreNo);
ALTER TABLE CKInitStore ADD CONSTRAINT ckinitstore_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX CKInitStore_DepartmentNo ON CKInitStore (DepartmentNo);
ALTER TABLE CKInitStore ADD CONSTRAINT ckinitstore_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKInitStore_EmployeeNo ON CKInitStore (EmployeeNo);

ALTER TABLE CKInitStoreDetail ADD CONSTRAINT ckinitstoredetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES CKInitStore (OrderNo);
ALTER TABLE CKInitStoreDetail ADD CONSTRAINT ckinitstoredetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKInitStoreDetail_GoodsNo ON CKInitStoreDetail (GoodsNo);
ALTER TABLE CKInitStoreDetail ADD CONSTRAINT ckinitstoredetail_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX CKInitStoreDetail_StoreNo ON CKInitStoreDetail (StoreNo);
