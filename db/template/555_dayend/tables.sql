-- The till's own tables: the separate till program writes its sales and the
-- cashiers' shifts here; this system reads them and the day-end flags the
-- sales it has taken over. Column shapes are the till's.

-- Till sales. TotalFlag 1: taken over by a day-end; Memo holds the
-- day-end's working mark '1' while a run has the sale.
CREATE TABLE QTSaleORder (
    OrderNo        citext PRIMARY KEY,
    OrderDate      timestamp(3) NOT NULL,
    ShopNo         citext,
    StoreNo        citext,
    CashierNo      citext,
    EmployeeNo     citext,
    CardsCode      citext COLLATE "zh-x-icu",
    Operator       citext COLLATE "zh-x-icu",
    Amount         numeric(18,4) DEFAULT 0,
    DisAmount      numeric(18,4) DEFAULT 0,
    RealAmount     numeric(18,4) DEFAULT 0,
    CashAmount     numeric(18,4) DEFAULT 0,
    CardAmount     numeric(18,4) DEFAULT 0,
    BankCardAmount numeric(18,4) DEFAULT 0,
    Card1Amount    numeric(18,4) DEFAULT 0,
    AdjustAmount   numeric(18,4) DEFAULT 0,
    LayByFlag      smallint DEFAULT 0,
    Deposit        numeric(18,4) DEFAULT 0,
    Balance        numeric(18,4) DEFAULT 0,
    TotalFlag      smallint DEFAULT 0,
    Memo           citext COLLATE "zh-x-icu"
);
CREATE INDEX QTSaleORder_OrderDate ON QTSaleORder (OrderDate);
-- The day-end looks for the sales not yet taken over.
CREATE INDEX QTSaleORder_Open ON QTSaleORder (OrderNo) WHERE coalesce(TotalFlag, 0) = 0;
-- A card's save looks for the sales paid by its card.
CREATE INDEX QTSaleORder_Card ON QTSaleORder (CardsCode) WHERE coalesce(CardsCode, '') <> '';

-- Till sale lines; a negative quantity is goods taken back at the till.
-- Discount null or 0 counts as 100 (no discount).
CREATE TABLE QTSaleORderDetail (
    OrderNo   citext  NOT NULL,
    SerialNo  integer NOT NULL,
    GoodsNo   citext,
    ShopTemNo citext,
    Quantity  numeric(18,4),
    OrigPrice numeric(18,6),
    Price     numeric(18,6),
    Discount  numeric(9,4),
    DisAmount numeric(18,4) DEFAULT 0,
    Amount    numeric(18,4),
    CKPrice   numeric(18,6),
    CKAmount  numeric(18,4),
    Memo      citext COLLATE "zh-x-icu",
    PRIMARY KEY (OrderNo, SerialNo)
);
CREATE INDEX QTSaleORderDetail_GoodsNo ON QTSaleORderDetail (GoodsNo);

-- The delivery notes the day-ends stored. Each stands for till sales a
-- day-end took over, so it is never un-audited or reversed on its own.
CREATE TABLE QTDayEndNote (
    OrderNo citext PRIMARY KEY
);

-- Cashier shifts, one row each.
CREATE TABLE QTOnOverORder (
    OrderNo        citext PRIMARY KEY,
    ShopNo         citext,
    CashierNo      citext,
    OnTime         timestamp(3),
    OnBoxAmount    numeric(18,4) DEFAULT 0,
    SaleAmount     numeric(18,4) DEFAULT 0,
    GetAmount      numeric(18,4) DEFAULT 0,
    OverTime       timestamp(3),
    OverAmount     numeric(18,4) DEFAULT 0,
    CashAmount     numeric(18,4) DEFAULT 0,
    CardAmount     numeric(18,4) DEFAULT 0,
    BankCardAmount numeric(18,4) DEFAULT 0,
    Card1Amount    numeric(18,4) DEFAULT 0
);

-- Every till line waiting for a day-end, with the codes of the rows it
-- names: a code is empty when its row no longer exists, which the day-end's
-- data check looks for.
CREATE VIEW V_QTSaleDetail AS
SELECT a.OrderNo, b.SerialNo, a.StoreNo, coalesce(s.StoreCode, '') AS StoreCode,
       a.ShopNo, coalesce(p.ShopCode, '') AS ShopCode,
       nullif(a.EmployeeNo, '') AS EmployeeNo, coalesce(e.EmployeeCode, '') AS EmployeeCode,
       b.GoodsNo, coalesce(g.GoodsCode, '') AS GoodsCode, coalesce(b.Quantity, 0) AS Quantity
FROM QTSaleORder a
JOIN QTSaleORderDetail b ON b.OrderNo = a.OrderNo
LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
LEFT JOIN QTShop p ON p.ShopNo = a.ShopNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
LEFT JOIN JBGoods g ON g.GoodsNo = b.GoodsNo
WHERE coalesce(a.TotalFlag, 0) = 0;
