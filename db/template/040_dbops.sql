-- Table catalogue of the account set. TLevel orders copying (lowest first)
-- and emptying (highest first), so a table comes after the tables it refers
-- to; TType 1 marks master data, kept by a rebuild that keeps master data;
-- SysDefault 1 marks system tables, never emptied nor copied between sets.
CREATE TABLE XTTables (
    TableName  citext PRIMARY KEY,
    TLevel     integer  NOT NULL DEFAULT 0,
    TType      smallint NOT NULL DEFAULT 0,
    SysDefault smallint DEFAULT 0
);
