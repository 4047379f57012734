-- Account-set template: the schema every account set starts from.
-- Texts are citext (case-insensitive like the original collation), flags
-- smallint 0/1, quantities and amounts numeric(18,4), prices numeric(18,6).
-- citext lowers every text it compares or hashes through the database's
-- collation, libc's C.UTF-8 (AccountTemplate::databaseOptions), letters
-- beyond ASCII too. Keys the program makes and compares are plain citext
-- (the database's order, code point by code point); every other text
-- column (names, codes, memos) is citext COLLATE "zh-x-icu", which sorts
-- Chinese by pinyin. A key meets a name without a collation conflict, as
-- the database's collation gives way to a column's own.
CREATE EXTENSION IF NOT EXISTS citext;
CREATE EXTENSION IF NOT EXISTS pgcrypto;

-- The template of the English build starts by setting halvanta.english: the
-- rows a user reads in a new set are then written in English. Lives only
-- while the template is built.
CREATE FUNCTION pg_temp.in_english() RETURNS boolean LANGUAGE sql STABLE AS
$$ SELECT coalesce(current_setting('halvanta.english', true), '') = 'on' $$;

