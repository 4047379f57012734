-- Account-set template: the schema every account set starts from.
-- Texts are citext (case-insensitive like the original collation), flags
-- smallint 0/1, quantities and amounts numeric(18,4), prices numeric(18,6).
CREATE EXTENSION IF NOT EXISTS citext;
CREATE EXTENSION IF NOT EXISTS pgcrypto;

-- The template of the English build starts by setting halvanta.english: the
-- rows a user reads in a new set are then written in English. Lives only
-- while the template is built.
CREATE FUNCTION pg_temp.in_english() RETURNS boolean LANGUAGE sql STABLE AS
$$ SELECT coalesce(current_setting('halvanta.english', true), '') = 'on' $$;

-- A key as citext compares it: lowered with the database's collation. Plain
-- ASCII text is lowered byte by byte, which gives the same text as the ICU
-- call at a fraction of its cost. One expression, so the planner inlines it.
CREATE FUNCTION KeyText(p_Key text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (CASE WHEN octet_length(p_Key) = length(p_Key) THEN lower(p_Key COLLATE "C") ELSE lower(p_Key) END)
           COLLATE "C"
$$;
