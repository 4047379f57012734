-- The production chain: master plans and manufacturing orders. Each step
-- keeps a counter on the step before it (ManuQuantity on the plan,
-- TakeQuantity/UsedQty on the order lines, InStoreQty on the order); the
-- posting functions keep them, the books check compares them with the
-- documents.
CREATE TABLE SCMPlan (
    OrderNo      citext CONSTRAINT scmplan_pkey PRIMARY KEY,
    OrderDate    timestamp(3) NOT NULL,
    Operator     citext,
    GoodsNo      citext NOT NULL,
    Quantity     numeric(18,4) NOT NULL,
    FinishDate   timestamp(3) NOT NULL,
    CKPrice      numeric(18,6),
    SaleORder    citext,
    SOQuantity   numeric(18,4),
    Memo         citext,
    StopFlag     smallint DEFAULT 0,
    ManuQuantity numeric(18,4) DEFAULT 0,
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext,
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext,
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0
);
ALTER TABLE SCMPlan ADD CONSTRAINT scmplan_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX SCMPlan_GoodsNo ON SCMPlan (GoodsNo);
CREATE INDEX SCMPlan_OrderDate ON SCMPlan (OrderDate);
CREATE INDEX SCMPlan_SaleORder ON SCMPlan (SaleORder);

CREATE TABLE SCManuOrder (
    OrderNo        citext CONSTRAINT scmanuorder_pkey PRIMARY KEY,
    OrderDate      timestamp(3),
    Operator       citext,
    Memo           citext,
    DepartmentNo   citext,
    DepartmentName citext,
    EmployeeNo     citext,
    EmployeeName   citext,
    GoodsNo        citext NOT NULL,
    GoodsCode      citext,
    GoodsName      citext,
    Model          citext,
    BaseUnit       citext,
    Quantity       numeric(18,4) NOT NULL,
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,4),
    BeginDate      timestamp(3),
    EndDate        timestamp(3),
    MPlanOrderNo   citext,
    InStoreQty     numeric(18,4) DEFAULT 0,
    InAllFlag      smallint DEFAULT 0,
    CheckFlag      smallint DEFAULT 0,
    CheckMan       citext,
    CheckDate      timestamp(3),
    RedFlag        smallint DEFAULT 0,
    RedMan         citext,
    RedDate        timestamp(3),
    HasRed         smallint DEFAULT 0
);
ALTER TABLE SCManuOrder ADD CONSTRAINT scmanuorder_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE SCManuOrder ADD CONSTRAINT scmanuorder_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
ALTER TABLE SCManuOrder ADD CONSTRAINT scmanuorder_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE SCManuOrder ADD CONSTRAINT scmanuorder_mplanorderno_fkey
    FOREIGN KEY (MPlanOrderNo) REFERENCES SCMPlan (OrderNo);
CREATE INDEX SCManuOrder_DepartmentNo ON SCManuOrder (DepartmentNo);
CREATE INDEX SCManuOrder_EmployeeNo ON SCManuOrder (EmployeeNo);
CREATE INDEX SCManuOrder_GoodsNo ON SCManuOrder (GoodsNo);
CREATE INDEX SCManuOrder_MPlanOrderNo ON SCManuOrder (MPlanOrderNo);
CREATE INDEX SCManuOrder_OrderDate ON SCManuOrder (OrderDate);

CREATE TABLE SCManuOrderDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    GoodsCode    citext,
    GoodsName    citext,
    BarCode      citext,
    Model        citext,
    BaseUnit     citext,
    CKPrice      numeric(18,6),
    Quantity     numeric(18,4),
    TakeQuantity numeric(18,4) DEFAULT 0,
    UsedQty      numeric(18,4) DEFAULT 0,
    CONSTRAINT scmanuorderdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);
ALTER TABLE SCManuOrderDetail ADD CONSTRAINT scmanuorderdetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES SCManuOrder (OrderNo);
ALTER TABLE SCManuOrderDetail ADD CONSTRAINT scmanuorderdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX SCManuOrderDetail_GoodsNo ON SCManuOrderDetail (GoodsNo);
