-- Whether the operator p_UserNo is a system operator, who sees every client.
CREATE FUNCTION KHSeesEveryClient(p_UserNo text) RETURNS boolean
LANGUAGE sql STABLE AS $$
    SELECT EXISTS (SELECT 1 FROM JBUser u WHERE u.UserNo = CAST(p_UserNo AS citext) AND coalesce(u.SystemFlag, 0) = 1)
$$;

-- The candidate clients of the share and move windows: the clients p_UserNo
-- may see (all for a system operator; a client without tokens is
-- everyone's), narrowed by the typed filters. Code and name match as typed
-- text anywhere in the value, the others exactly; an empty filter is no
-- filter. Nothing typed becomes SQL. OperatorRight is the tokens as read,
-- which a share or move later holds against the client's tokens under its
-- lock.
CREATE FUNCTION P_MoveShareClient(p_ClientCode text, p_ClientName text, p_TypeName text, p_LevelName text,
                                  p_SourceName text, p_StatusName text, p_UserNo text)
RETURNS TABLE (ClientNo citext, SelectFlag smallint, ClientCode citext, ClientName citext, TypeName citext,
               LevelName citext, ClientKindName citext, KHSoureceName citext, KHStatusNAme citext,
               CreaditNAme citext, IndustryName citext, Demand citext, OperatorRight citext)
LANGUAGE sql STABLE AS $$
    SELECT a.ClientNo, CAST(0 AS smallint), a.ClientCode, a.ClientName, b.TypeName, d.LevelName,
           k.ClientKindName, e.KHSoureceName, f.KHStatusNAme, c.CreaditNAme, i.IndustryName, a.Demand,
           a.OperatorRight
    FROM JBClient a
    LEFT JOIN JBClientType b ON b.TypeNo = a.TypeNo
    LEFT JOIN JBClientLevel d ON d.ClientLevelNo = a.ClientLevelNo
    LEFT JOIN KHBSourece e ON e.KHSoureceNo = a.KHSoureceNo
    LEFT JOIN KHBStatus f ON f.KHStatusNo = a.KHStatusNo
    LEFT JOIN KHBClientKind k ON k.ClientKindNo = a.ClientKindNo
    LEFT JOIN KHBCreditLevel c ON c.CreditNo = a.CreditNo
    LEFT JOIN KHBIndustry i ON i.IndustryNo = a.IndustryNo
    WHERE (coalesce(p_ClientCode, '') = '' OR strpos(a.ClientCode, CAST(p_ClientCode AS citext)) > 0)
      AND (coalesce(p_ClientName, '') = '' OR strpos(a.ClientName, CAST(p_ClientName AS citext)) > 0)
      AND (coalesce(p_TypeName, '') = '' OR b.TypeName = CAST(p_TypeName AS citext))
      AND (coalesce(p_LevelName, '') = '' OR d.LevelName = CAST(p_LevelName AS citext))
      AND (coalesce(p_SourceName, '') = '' OR e.KHSoureceName = CAST(p_SourceName AS citext))
      AND (coalesce(p_StatusName, '') = '' OR f.KHStatusNAme = CAST(p_StatusName AS citext))
      AND (KHSeesEveryClient(p_UserNo)
           OR strpos(coalesce(a.OperatorRight, 'P' || p_UserNo || 'P'), 'P' || p_UserNo || 'P') > 0)
    ORDER BY a.ClientCode
$$;

-- The next key of KHOPChange for the organisation: its code and a serial of
-- at least four digits that goes on counting past 9999. Only the
-- organisation's own keys are read; a key another organisation already holds
-- is stepped over. The caller holds the log's numbering lock (see
-- P_KHChangeClientOperators).
CREATE FUNCTION KHOPChangeNewNo(p_OrgDptNo text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    serial bigint;
    key text;
BEGIN
    SELECT coalesce(max(CAST(substr(CAST(KHOPChangeNo AS text), length(p_OrgDptNo) + 1) AS bigint)), 0)
      INTO serial
      FROM KHOPChange
     WHERE left(CAST(KHOPChangeNo AS text), length(p_OrgDptNo)) = p_OrgDptNo
       AND substr(CAST(KHOPChangeNo AS text), length(p_OrgDptNo) + 1) ~ '^[0-9]{4,18}$';
    LOOP
        serial := serial + 1;
        -- lpad would cut a longer serial down to four digits.
        key := p_OrgDptNo || CASE WHEN serial < 10000 THEN lpad(CAST(serial AS text), 4, '0')
                                  ELSE CAST(serial AS text) END;
        EXIT WHEN NOT EXISTS (SELECT 1 FROM KHOPChange WHERE KHOPChangeNo = CAST(key AS citext));
    END LOOP;
    RETURN key;
END
$$;

-- Whether the tokens Rights let the operator with token Giver see the
-- client: his own token, or none at all (every operator's client).
CREATE FUNCTION KHClientHeldBy(p_Rights citext, p_Giver citext) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT p_Rights IS NULL OR strpos(p_Rights, p_Giver) > 0
$$;

-- One share (p_Move false) or move (true) run inside the caller's
-- transaction. p_Clients is a JSON array of {"no", "seen"} in the window's
-- order, "seen" the client's OperatorRight as the window read it (null: no
-- tokens); p_Targets of {"no", "name"}. For each target in order, for each
-- client in order, the target's token is added once and a KHOPChange row
-- written; a move first takes the giver's (p_ActUserNo) token away at the
-- client's first target. A client nobody holds (no tokens) stays so when it
-- is shared: everyone who saw it, the sharer included, still does, and so
-- does the target.
-- Every client of the run is locked in key order before anything changes, and
-- only then the change log's numbering, so two runs over common clients
-- queue on the first of them. A run re-reads each client under its lock: a
-- client the giver held when the window read it (his token, or none) and no
-- longer holds (moved meanwhile by another workstation) is left as it is and
-- returned, so no client ends with the targets of two moves at once, nor is
-- shared on by a clerk it was taken from. A system operator sees every
-- client, so his shares keep them all. A client the giver did not hold then
-- (a system operator acting for another operator) loses nothing and gains
-- the targets. A client that no longer exists fails the run.
CREATE FUNCTION P_KHChangeClientOperators(p_Clients jsonb, p_Targets jsonb, p_Reasons text, p_ChangeType text,
                                          p_Move boolean, p_ActUserNo text, p_ActUserName text, p_OrgDptNo text)
RETURNS TABLE (ClientNo citext, ClientCode citext, ClientName citext)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    giver citext := CAST('P' || p_ActUserNo || 'P' AS citext);
    nos citext[];
    refused citext[];
    missing text;
    target record;
    client citext;
    first_target boolean := true;
    rights citext;
    taker citext;
BEGIN
    SELECT coalesce(array_agg(CAST(e.v->>'no' AS citext) ORDER BY e.n), '{}') INTO nos
    FROM jsonb_array_elements(coalesce(p_Clients, '[]')) WITH ORDINALITY AS e(v, n);
    PERFORM 1 FROM JBClient c WHERE c.ClientNo = ANY(nos) ORDER BY c.ClientNo FOR UPDATE;
    SELECT u.no INTO missing FROM unnest(nos) AS u(no)
    WHERE NOT EXISTS (SELECT 1 FROM JBClient c WHERE c.ClientNo = u.no) LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'client % does not exist', missing USING ERRCODE = 'foreign_key_violation';
    END IF;
    SELECT coalesce(array_agg(c.ClientNo), '{}') INTO refused
    FROM jsonb_array_elements(coalesce(p_Clients, '[]')) AS e(v)
    JOIN JBClient c ON c.ClientNo = CAST(e.v->>'no' AS citext)
    WHERE KHClientHeldBy(CAST(e.v->>'seen' AS citext), giver) AND NOT KHClientHeldBy(c.OperatorRight, giver)
      AND (p_Move OR NOT KHSeesEveryClient(p_ActUserNo));

    -- The log's numbering, one run at a time, after the clients.
    PERFORM pg_advisory_xact_lock(hashtext('KHOPChange'));
    FOR target IN SELECT e.v->>'no' AS no, e.v->>'name' AS name
                  FROM jsonb_array_elements(coalesce(p_Targets, '[]')) WITH ORDINALITY AS e(v, n) ORDER BY e.n LOOP
        taker := CAST('P' || target.no || 'P' AS citext);
        FOREACH client IN ARRAY nos LOOP
            CONTINUE WHEN client = ANY(refused);
            SELECT c.OperatorRight INTO rights FROM JBClient c WHERE c.ClientNo = client;
            IF p_Move AND first_target AND strpos(coalesce(rights, ''), giver) > 0 THEN
                rights := nullif(replace(rights, giver, CAST('' AS citext)), '');
            END IF;
            IF (p_Move OR rights IS NOT NULL) AND strpos(coalesce(rights, ''), taker) = 0 THEN
                rights := coalesce(rights, '') || taker;
            END IF;
            UPDATE JBClient c SET OperatorRight = rights WHERE c.ClientNo = client;
            INSERT INTO KHOPChange (KHOPChangeNo, ChangeDate, ClientNo, OldOpName, NewOpName, Reasons, ChangeType)
            VALUES (KHOPChangeNewNo(p_OrgDptNo), CAST(clock_timestamp() AS timestamp(3)), client, p_ActUserName,
                    target.name, p_Reasons, p_ChangeType);
        END LOOP;
        first_target := false;
    END LOOP;
    RETURN QUERY SELECT c.ClientNo, c.ClientCode, c.ClientName FROM JBClient c
                 WHERE c.ClientNo = ANY(refused) ORDER BY c.ClientCode, c.ClientNo;
END
$$;
