-- Runs after every other script. The template's own helpers leave the set:
-- an upgrade brings the stored SQL rows as tables, never through them.
DROP FUNCTION AddSqlFields(regclass, regclass, citext, regclass, integer);
