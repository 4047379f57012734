-- What the desktop reads besides the documents: bulletins, the operators'
-- memos and the member cards. Their own windows come with the office and
-- front-desk functions, which may have made the tables already.

-- Bulletins: AfficheNo is the organisation code and a 6-digit serial.
CREATE TABLE IF NOT EXISTS FZAffiche (
    AfficheNo      citext PRIMARY KEY,
    AfficheDate    timestamp(3),
    AfficheMan     citext,
    AfficheSubject citext,
    AfficheContent citext
);
CREATE INDEX IF NOT EXISTS FZAffiche_AfficheDate ON FZAffiche (AfficheDate);

-- Memos of one operator, who is named as stored (the operator's name).
CREATE TABLE IF NOT EXISTS FZMemory (
    FZMemoryNo    citext PRIMARY KEY,
    Operator      citext,
    MemoryDate    timestamp(3),
    ExcutDate     timestamp(3),
    MemoryContent citext,
    ExcuteFlag    smallint DEFAULT 0
);
CREATE INDEX IF NOT EXISTS FZMemory_Operator ON FZMemory (Operator, MemoryDate);

-- Member and stored-value cards; the import makes the table with the
-- columns it fills.
CREATE TABLE IF NOT EXISTS QTCards (CardNo citext PRIMARY KEY);
ALTER TABLE QTCards
    ADD COLUMN IF NOT EXISTS CardsCode       citext,
    ADD COLUMN IF NOT EXISTS HolderNAme      citext,
    ADD COLUMN IF NOT EXISTS CardType        citext,
    ADD COLUMN IF NOT EXISTS SalesType       citext,
    ADD COLUMN IF NOT EXISTS Discount        numeric(9,4),
    ADD COLUMN IF NOT EXISTS Password        citext,
    ADD COLUMN IF NOT EXISTS Sex             citext,
    ADD COLUMN IF NOT EXISTS SendDate        timestamp(3),
    ADD COLUMN IF NOT EXISTS BeginDate       timestamp(3),
    ADD COLUMN IF NOT EXISTS BirhtDate       timestamp(3),
    ADD COLUMN IF NOT EXISTS Telephone       citext,
    ADD COLUMN IF NOT EXISTS PostNo          citext,
    ADD COLUMN IF NOT EXISTS Address         citext,
    ADD COLUMN IF NOT EXISTS SendOperator    citext,
    ADD COLUMN IF NOT EXISTS Amount          numeric(18,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TotalSaleCount  integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TotalSaleAmount numeric(18,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Memo            citext,
    ADD COLUMN IF NOT EXISTS StopFlag        smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DownLogNo       integer;
-- The birthday reminder looks for a few days of the calendar among every
-- card: month * 100 + day of the birthday.
CREATE INDEX IF NOT EXISTS QTCards_BirthDay
    ON QTCards (((extract(month FROM BirhtDate) * 100 + extract(day FROM BirhtDate))::integer));
