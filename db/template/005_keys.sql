-- A key as citext compares it: lowered with the database's collation
-- (libc's C.UTF-8), whatever the collation of the column it comes from (a
-- "C" would leave every letter beyond ASCII as it is). Plain
-- ASCII text is lowered byte by byte, which gives the same text as the
-- library's call at a fraction of its cost. One expression, so the planner
-- inlines it.
CREATE FUNCTION KeyText(p_Key text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN octet_length(p_Key) = length(p_Key) THEN lower(p_Key COLLATE "C")
                ELSE lower(p_Key COLLATE "default") COLLATE "C" END
$$;
