-- Stocktaking. Method 1: one sheet counts a warehouse (CKCheck). Method 2:
-- a whole check of a warehouse (CKWholeCheck) summed from count sheets
-- (CKSaveCheck) that several counters fill. BeginTime and EndTime are the
-- server's time as text "yyyy-mm-dd hh:mm:ss". A line's AccountQuantity is
-- the book quantity its difference Quantity (= RealQuantity - book) was
-- posted against. The lines' figures are rewritten at the audit (a whole
-- check's twice: its summary, then the book), never their keys: room is
-- left on each page so the new versions stay on it without index entries.
CREATE TABLE CKCheck (
    OrderNo      citext PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    StoreNo      citext,
    DepartmentNo citext,
    EmployeeNo   citext,
    BeginTime    citext COLLATE "zh-x-icu",
    EndTime      citext COLLATE "zh-x-icu",
    Memo         citext COLLATE "zh-x-icu",
    Amount       numeric(18,4),
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3)
);

CREATE TABLE CKCheckDetail (
    OrderNo         citext  NOT NULL,
    SerialNo        integer NOT NULL,
    GoodsNo         citext,
    Unit            citext COLLATE "zh-x-icu",
    UnitRate        numeric(18,8),
    UnitQuantity    numeric(18,4),
    MixUnit         citext COLLATE "zh-x-icu",
    AccountQuantity numeric(18,4),
    RealQuantity    numeric(18,4),
    Quantity        numeric(18,4),
    CKPrice         numeric(18,6),
    CKAmount        numeric(18,4),
    Memo            citext COLLATE "zh-x-icu",
    CONSTRAINT ckcheckdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
) WITH (fillfactor = 50);

CREATE TABLE CKWholeCheck (
    OrderNo      citext PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    StoreNo      citext,
    DepartmentNo citext,
    EmployeeNo   citext,
    BeginTime    citext COLLATE "zh-x-icu",
    EndTime      citext COLLATE "zh-x-icu",
    Memo         citext COLLATE "zh-x-icu",
    Amount       numeric(18,4),
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3)
);

CREATE TABLE CKWholeCheckDetail (
    OrderNo         citext  NOT NULL,
    SerialNo        integer NOT NULL,
    GoodsNo         citext,
    AccountQuantity numeric(18,4),
    RealQuantity    numeric(18,4),
    Quantity        numeric(18,4),
    CKPrice         numeric(18,6),
    CKAmount        numeric(18,4),
    Memo            citext COLLATE "zh-x-icu",
    CONSTRAINT ckwholecheckdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
) WITH (fillfactor = 30);

CREATE TABLE CKSaveCheck (
    OrderNo      citext PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    WholeOrderNo citext,
    StoreNo      citext,
    DepartmentNo citext,
    EmployeeNo   citext,
    Memo         citext COLLATE "zh-x-icu",
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3)
);

CREATE TABLE CKSaveCheckDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    Unit         citext COLLATE "zh-x-icu",
    UnitRate     numeric(18,8),
    UnitQuantity numeric(18,4),
    MixUnit      citext COLLATE "zh-x-icu",
    Quantity     numeric(18,4),
    Memo         citext COLLATE "zh-x-icu",
    CONSTRAINT cksavecheckdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

ALTER TABLE CKCheck ADD CONSTRAINT ckcheck_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKCheck ADD CONSTRAINT ckcheck_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKCheck ADD CONSTRAINT ckcheck_employeeno_fkey FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKCheck_StoreNo ON CKCheck (StoreNo);
CREATE INDEX CKCheck_DepartmentNo ON CKCheck (DepartmentNo);
CREATE INDEX CKCheck_EmployeeNo ON CKCheck (EmployeeNo);
ALTER TABLE CKCheckDetail ADD CONSTRAINT ckcheckdetail_orderno_fkey FOREIGN KEY (OrderNo) REFERENCES CKCheck (OrderNo);
ALTER TABLE CKCheckDetail ADD CONSTRAINT ckcheckdetail_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKCheckDetail_GoodsNo ON CKCheckDetail (GoodsNo);

ALTER TABLE CKWholeCheck ADD CONSTRAINT ckwholecheck_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKWholeCheck ADD CONSTRAINT ckwholecheck_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKWholeCheck ADD CONSTRAINT ckwholecheck_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKWholeCheck_StoreNo ON CKWholeCheck (StoreNo);
CREATE INDEX CKWholeCheck_DepartmentNo ON CKWholeCheck (DepartmentNo);
CREATE INDEX CKWholeCheck_EmployeeNo ON CKWholeCheck (EmployeeNo);
ALTER TABLE CKWholeCheckDetail ADD CONSTRAINT ckwholecheckdetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES CKWholeCheck (OrderNo);
ALTER TABLE CKWholeCheckDetail ADD CONSTRAINT ckwholecheckdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKWholeCheckDetail_GoodsNo ON CKWholeCheckDetail (GoodsNo);

-- A count sheet names its whole check; the check cannot be deleted while
-- sheets name it.
ALTER TABLE CKSaveCheck ADD CONSTRAINT cksavecheck_wholeorderno_fkey
    FOREIGN KEY (WholeOrderNo) REFERENCES CKWholeCheck (OrderNo);
ALTER TABLE CKSaveCheck ADD CONSTRAINT cksavecheck_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKSaveCheck ADD CONSTRAINT cksavecheck_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKSaveCheck ADD CONSTRAINT cksavecheck_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKSaveCheck_WholeOrderNo ON CKSaveCheck (WholeOrderNo);
CREATE INDEX CKSaveCheck_StoreNo ON CKSaveCheck (StoreNo);
CREATE INDEX CKSaveCheck_DepartmentNo ON CKSaveCheck (DepartmentNo);
CREATE INDEX CKSaveCheck_EmployeeNo ON CKSaveCheck (EmployeeNo);
ALTER TABLE CKSaveCheckDetail ADD CONSTRAINT cksavecheckdetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES CKSaveCheck (OrderNo);
ALTER TABLE CKSaveCheckDetail ADD CONSTRAINT cksavecheckdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKSaveCheckDetail_GoodsNo ON CKSaveCheckDetail (GoodsNo);
