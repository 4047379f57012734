-- Staff, departments, warehouses, suppliers and clients with their
-- categories and levels, and the look-up tables the client and employee
-- records name. Codes are unique without regard to case (citext).

-- Departments, a tree in one table like the goods categories: key is the
-- organisation code followed by four digits, ParentNo '0' at the top,
-- AutoCode the parent's AutoCode followed by the own key.
CREATE TABLE JBDepartMent (
    DepartmentNo   citext NOT NULL,
    DepartmentCode citext COLLATE "zh-x-icu" NOT NULL,
    DepartmentName citext COLLATE "zh-x-icu" NOT NULL,
    ParentNo       citext NOT NULL DEFAULT '0',
    AutoCode       citext COLLATE "zh-x-icu" NOT NULL,
    CONSTRAINT jbdepartment_pkey PRIMARY KEY (DepartmentNo),
    CONSTRAINT jbdepartment_departmentcode_key UNIQUE (DepartmentCode)
);
CREATE INDEX JBDepartMent_ParentNo ON JBDepartMent (ParentNo);

-- Supplier and client categories, trees of the same shape.
CREATE TABLE JBSupplierType (
    SupplierTypeNo   citext NOT NULL,
    SupplierTypeCode citext COLLATE "zh-x-icu" NOT NULL,
    SupplierTypeName citext COLLATE "zh-x-icu" NOT NULL,
    ParentNo         citext NOT NULL DEFAULT '0',
    AutoCode         citext COLLATE "zh-x-icu" NOT NULL,
    CONSTRAINT jbsuppliertype_pkey PRIMARY KEY (SupplierTypeNo),
    CONSTRAINT jbsuppliertype_suppliertypecode_key UNIQUE (SupplierTypeCode)
);
CREATE INDEX JBSupplierType_ParentNo ON JBSupplierType (ParentNo);

CREATE TABLE JBClientType (
    TypeNo   citext NOT NULL,
    TypeCode citext COLLATE "zh-x-icu" NOT NULL,
    TypeName citext COLLATE "zh-x-icu" NOT NULL,
    ParentNo citext NOT NULL DEFAULT '0',
    AutoCode citext COLLATE "zh-x-icu" NOT NULL,
    CONSTRAINT jbclienttype_pkey PRIMARY KEY (TypeNo),
    CONSTRAINT jbclienttype_typecode_key UNIQUE (TypeCode)
);
CREATE INDEX JBClientType_ParentNo ON JBClientType (ParentNo);

-- Employees. CountermanFlag 1: a salesman, offered as the salesman of
-- partners and documents; QTEmployeeFlag 1: a shopping guide of the front
-- desk, who names a shop and a counter (written by the till side too, so
-- they carry no foreign key).
CREATE TABLE JBEmployee (
    EmployeeNo     citext PRIMARY KEY,
    EmployeeCode   citext COLLATE "zh-x-icu" NOT NULL,
    EmployeeName   citext COLLATE "zh-x-icu" NOT NULL,
    DepartmentNo   citext,
    Sex            citext COLLATE "zh-x-icu",
    Diploma        citext COLLATE "zh-x-icu",
    Age            integer,
    BirthDay       timestamp(3),
    JoinDate       timestamp(3),
    Telephoe       citext COLLATE "zh-x-icu",
    Fax            citext COLLATE "zh-x-icu",
    IdCard         citext COLLATE "zh-x-icu",
    Email          citext COLLATE "zh-x-icu",
    MobilePhone    citext COLLATE "zh-x-icu",
    Duty           citext COLLATE "zh-x-icu",
    Wage           numeric(18,4),
    TSRate         numeric(9,4),
    Memo           citext COLLATE "zh-x-icu",
    CountermanFlag smallint DEFAULT 0,
    StopFlag       smallint DEFAULT 0,
    QTEmployeeFlag smallint DEFAULT 0,
    ShopNo         citext,
    ShopTemNo      citext,
    DownLogNo      integer,
    CONSTRAINT jbemployee_employeecode_key UNIQUE (EmployeeCode)
);

-- Warehouses. EmployeeNo is the keeper; MrpFlag 1: its stock counts in
-- demand planning.
CREATE TABLE JBStore (
    StoreNo    citext PRIMARY KEY,
    StoreCode  citext COLLATE "zh-x-icu" NOT NULL,
    StoreName  citext COLLATE "zh-x-icu" NOT NULL,
    Place      citext COLLATE "zh-x-icu",
    LAndHeight citext COLLATE "zh-x-icu",
    EmployeeNo citext,
    StopFlag   smallint DEFAULT 0,
    MrpFlag    smallint DEFAULT 0,
    Memo       citext COLLATE "zh-x-icu",
    DownLogNo  integer,
    CONSTRAINT jbstore_storecode_key UNIQUE (StoreCode)
);

-- Retail shops and their counters; their windows belong to the front desk.
CREATE TABLE QTShop (
    ShopNo    citext PRIMARY KEY,
    ShopCode  citext COLLATE "zh-x-icu" NOT NULL,
    ShopName  citext COLLATE "zh-x-icu" NOT NULL,
    StoreNo   citext,
    Memo      citext COLLATE "zh-x-icu",
    DownLogNo integer,
    CONSTRAINT qtshop_shopcode_key UNIQUE (ShopCode)
);

CREATE TABLE QTShopTem (
    ShopTemNo   citext PRIMARY KEY,
    ShopTemCode citext COLLATE "zh-x-icu" NOT NULL,
    ShopTemName citext COLLATE "zh-x-icu" NOT NULL,
    ShopNo      citext,
    DownLogNo   integer,
    CONSTRAINT qtshoptem_shoptemcode_key UNIQUE (ShopTemCode)
);

-- Client-relations look-ups a client record names; their window belongs to
-- client relations.
CREATE TABLE KHBSourece (
    KHSoureceNo   citext PRIMARY KEY,
    KHSoureceCode citext COLLATE "zh-x-icu" NOT NULL,
    KHSoureceName citext COLLATE "zh-x-icu" NOT NULL,
    Memo          citext COLLATE "zh-x-icu",
    CONSTRAINT khbsourece_khsourececode_key UNIQUE (KHSoureceCode)
);

CREATE TABLE KHBStatus (
    KHStatusNo   citext PRIMARY KEY,
    KHStatusCode citext COLLATE "zh-x-icu" NOT NULL,
    KHStatusNAme citext COLLATE "zh-x-icu" NOT NULL,
    Memo         citext COLLATE "zh-x-icu",
    CONSTRAINT khbstatus_khstatuscode_key UNIQUE (KHStatusCode)
);

CREATE TABLE KHBCreditLevel (
    CreditNo    citext PRIMARY KEY,
    CreaditNAme citext COLLATE "zh-x-icu" NOT NULL,
    Memo        citext COLLATE "zh-x-icu"
);

CREATE TABLE KHBClientKind (
    ClientKindNo   citext PRIMARY KEY,
    ClientKindName citext COLLATE "zh-x-icu" NOT NULL,
    Memo           citext COLLATE "zh-x-icu"
);

CREATE TABLE KHBIndustry (
    IndustryNo   citext PRIMARY KEY,
    IndustryName citext COLLATE "zh-x-icu" NOT NULL,
    Memo         citext COLLATE "zh-x-icu"
);

-- Client levels: codes are given by the user.
ALTER TABLE JBClientLevel
    ALTER COLUMN LevelCode SET NOT NULL,
    ALTER COLUMN LevelName SET NOT NULL,
    ADD CONSTRAINT jbclientlevel_levelcode_key UNIQUE (LevelCode);

-- Suppliers. NeedPay is the current payable: the opening payable PreAmount
-- plus what documents posted; changing PreAmount moves it by the difference.
-- AccounType: 0 settled on receipt, 1 by monthly statement.
ALTER TABLE JBSupplier
    ALTER COLUMN SupplierCode SET NOT NULL,
    ALTER COLUMN SupplierName SET NOT NULL,
    ADD CONSTRAINT jbsupplier_suppliercode_key UNIQUE (SupplierCode),
    ADD COLUMN EmployeeNo  citext,
    ADD COLUMN TelePhone   citext COLLATE "zh-x-icu",
    ADD COLUMN Fax         citext COLLATE "zh-x-icu",
    ADD COLUMN PostNo      citext COLLATE "zh-x-icu",
    ADD COLUMN Email       citext COLLATE "zh-x-icu",
    ADD COLUMN LinkMan     citext COLLATE "zh-x-icu",
    ADD COLUMN MobilePhone citext COLLATE "zh-x-icu",
    ADD COLUMN Url         citext COLLATE "zh-x-icu",
    ADD COLUMN Address     citext COLLATE "zh-x-icu",
    ADD COLUMN SendAddress citext COLLATE "zh-x-icu",
    ADD COLUMN Memo        citext COLLATE "zh-x-icu",
    ADD COLUMN StopFlag    smallint DEFAULT 0,
    ADD COLUMN PDayMax     integer DEFAULT 0,
    ADD COLUMN PAmountMax  numeric(18,4) DEFAULT 0,
    ADD COLUMN BankNo      citext COLLATE "zh-x-icu",
    ADD COLUMN BankAccount citext COLLATE "zh-x-icu",
    ADD COLUMN AccounType  integer DEFAULT 0,
    ADD COLUMN DownLogNo   integer;

-- Clients, with the same balance rule on NeedRecive. InDate: when the client
-- was entered.
ALTER TABLE JBClient
    ALTER COLUMN ClientCode SET NOT NULL,
    ALTER COLUMN ClientName SET NOT NULL,
    ADD CONSTRAINT jbclient_clientcode_key UNIQUE (ClientCode),
    ADD COLUMN EmployeeNo    citext,
    ADD COLUMN TelePhone     citext COLLATE "zh-x-icu",
    ADD COLUMN LegMan        citext COLLATE "zh-x-icu",
    ADD COLUMN Fax           citext COLLATE "zh-x-icu",
    ADD COLUMN PostNo        citext COLLATE "zh-x-icu",
    ADD COLUMN Email         citext COLLATE "zh-x-icu",
    ADD COLUMN LinkMan       citext COLLATE "zh-x-icu",
    ADD COLUMN MobilePhone   citext COLLATE "zh-x-icu",
    ADD COLUMN Url           citext COLLATE "zh-x-icu",
    ADD COLUMN Address       citext COLLATE "zh-x-icu",
    ADD COLUMN SendAddress   citext COLLATE "zh-x-icu",
    ADD COLUMN Memo          citext COLLATE "zh-x-icu",
    ADD COLUMN StopFlag      smallint DEFAULT 0,
    ADD COLUMN NewFlag       smallint DEFAULT 0,
    ADD COLUMN BankNo        citext COLLATE "zh-x-icu",
    ADD COLUMN BankAccount   citext COLLATE "zh-x-icu",
    ADD COLUMN AccounType    integer DEFAULT 0,
    ADD COLUMN ClientLevelNo citext,
    ADD COLUMN KHSoureceNo   citext,
    ADD COLUMN KHStatusNo    citext,
    ADD COLUMN CreditNo      citext,
    ADD COLUMN ClientKindNo  citext,
    ADD COLUMN IndustryNo    citext,
    ADD COLUMN Demand        citext COLLATE "zh-x-icu",
    ADD COLUMN InDate        timestamp(3),
    ADD COLUMN DownLogNo     integer;
