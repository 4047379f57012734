-- Cost adjustment notes: new cost prices for chosen goods, set by the audit
-- and the old ones put back by the un-audit. The note has no warehouse and
-- moves no stock.
CREATE TABLE CKAdjustPc (
    OrderNo        citext CONSTRAINT ckadjustpc_pkey PRIMARY KEY,
    OrderDate      timestamp(3) NOT NULL,
    Operator       citext COLLATE "zh-x-icu",
    DepartmentNo   citext,
    DepartmentName citext COLLATE "zh-x-icu",
    EmployeeNo     citext,
    EmployeeName   citext COLLATE "zh-x-icu",
    Memo           citext COLLATE "zh-x-icu",
    Amount         numeric(18,4),
    CheckFlag      smallint DEFAULT 0,
    CheckMan       citext COLLATE "zh-x-icu",
    CheckDate      timestamp(3)
);

-- A line: the stock over every warehouse and the cost when the goods was
-- filled (CKOPrice, the price the un-audit restores), the new cost, their
-- difference per unit and the change in stock value.
CREATE TABLE CKAdjustPcDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    Unit         citext COLLATE "zh-x-icu",
    MixUnit      citext COLLATE "zh-x-icu",
    UnitRate     numeric(18,8),
    UnitQuantity numeric(18,4),
    Quantity     numeric(18,4),
    CKOPrice     numeric(18,6),
    CkNPrice     numeric(18,6),
    Price        numeric(18,6),
    Amount       numeric(18,4),
    CONSTRAINT ckadjustpcdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

ALTER TABLE CKAdjustPc ADD CONSTRAINT ckadjustpc_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKAdjustPc ADD CONSTRAINT ckadjustpc_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKAdjustPc_DepartmentNo ON CKAdjustPc (DepartmentNo);
CREATE INDEX CKAdjustPc_EmployeeNo ON CKAdjustPc (EmployeeNo);
CREATE INDEX CKAdjustPc_OrderDate ON CKAdjustPc (OrderDate);
ALTER TABLE CKAdjustPcDetail ADD CONSTRAINT ckadjustpcdetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES CKAdjustPc (OrderNo);
ALTER TABLE CKAdjustPcDetail ADD CONSTRAINT ckadjustpcdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKAdjustPcDetail_GoodsNo ON CKAdjustPcDetail (GoodsNo);
