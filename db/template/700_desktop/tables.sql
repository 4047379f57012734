-- What the desktop reads besides the documents and the office tables
-- (500_office): the member cards. Their own windows come with the
-- front-desk functions, which may have made the table already.

-- Member and stored-value cards; the import makes the table with the
-- columns it fills.
CREATE TABLE IF NOT EXISTS QTCards (CardNo citext PRIMARY KEY);
ALTER TABLE QTCards
    ADD COLUMN IF NOT EXISTS CardsCode       citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS HolderNAme      citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS CardType        citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS SalesType       citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS Discount        numeric(9,4),
    ADD COLUMN IF NOT EXISTS Password        citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS Sex             citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS SendDate        timestamp(3),
    ADD COLUMN IF NOT EXISTS BeginDate       timestamp(3),
    ADD COLUMN IF NOT EXISTS BirhtDate       timestamp(3),
    ADD COLUMN IF NOT EXISTS Telephone       citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS PostNo          citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS Address         citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS SendOperator    citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS Amount          numeric(18,4) DEFAULT 0,
    -- the opening balance: what a rebuild that keeps opening data keeps of
    -- a stored-value card's balance, its top-ups and sales gone
    ADD COLUMN IF NOT EXISTS PreAmount       numeric(18,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TotalSaleCount  integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TotalSaleAmount numeric(18,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Memo            citext COLLATE "zh-x-icu",
    ADD COLUMN IF NOT EXISTS StopFlag        smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DownLogNo       integer;
-- The birthday reminder looks for a few days of the calendar among every
-- card: month * 100 + day of the birthday.
CREATE INDEX IF NOT EXISTS QTCards_BirthDay
    ON QTCards (((extract(month FROM BirhtDate) * 100 + extract(day FROM BirhtDate))::integer));
