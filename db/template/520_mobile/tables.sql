-- What the mobile client reads: one row, key SetID = 1.
CREATE TABLE MB_SysSet (
    SetID integer PRIMARY KEY DEFAULT 1 CHECK (SetID = 1),
    RptLines integer NOT NULL DEFAULT 20 CHECK (RptLines >= 1),
    AddGoodsCount integer NOT NULL DEFAULT 20 CHECK (AddGoodsCount >= 1),
    Chart3D smallint NOT NULL DEFAULT 0 CHECK (Chart3D IN (0, 1)),
    ChartMonth smallint NOT NULL DEFAULT 0 CHECK (ChartMonth IN (0, 1)),
    ChartQuantityTotal smallint NOT NULL DEFAULT 0 CHECK (ChartQuantityTotal IN (0, 1)),
    ChartBar smallint NOT NULL DEFAULT 0 CHECK (ChartBar IN (0, 1))
);
