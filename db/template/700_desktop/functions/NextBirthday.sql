-- The birthday in year p_Year of someone born on p_Birth: 29 February is
-- 28 February in a common year. Both are plain expressions (not strict), so
-- the planner folds them into the statement instead of calling them per row.
CREATE FUNCTION BirthdayIn(p_Birth timestamp, p_Year integer) RETURNS date
LANGUAGE sql IMMUTABLE AS $$
    SELECT make_date(p_Year, extract(month FROM p_Birth)::integer,
                     CASE WHEN extract(month FROM p_Birth) = 2 AND extract(day FROM p_Birth) = 29
                               AND NOT (p_Year % 4 = 0 AND (p_Year % 100 <> 0 OR p_Year % 400 = 0))
                          THEN 28 ELSE extract(day FROM p_Birth)::integer END)
$$;

-- The next birthday on or after p_Today, across the turn of the year.
CREATE FUNCTION NextBirthday(p_Birth timestamp, p_Today date) RETURNS date
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN BirthdayIn(p_Birth, extract(year FROM p_Today)::integer) >= p_Today
                THEN BirthdayIn(p_Birth, extract(year FROM p_Today)::integer)
                ELSE BirthdayIn(p_Birth, extract(year FROM p_Today)::integer + 1) END
$$;
