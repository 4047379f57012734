-- Account-set template: the schema every account set starts from.
-- Texts are citext (case-insensitive like the original collation), flags
-- smallint 0/1, quantities and amounts numeric(18,4), prices numeric(18,6).
CREATE EXTENSION IF NOT EXISTS citext;
CREATE EXTENSION IF NOT EXISTS pgcrypto;
