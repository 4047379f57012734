-- The candidate clients of the share and move windows: the clients p_UserNo
-- may see (all for a system operator; a client without tokens is
-- everyone's), narrowed by the typed filters. Code and name match as typed
-- text anywhere in the value, the others exactly; an empty filter is no
-- filter. Nothing typed becomes SQL.
CREATE FUNCTION P_MoveShareClient(p_ClientCode text, p_ClientName text, p_TypeName text, p_LevelName text,
                                  p_SourceName text, p_StatusName text, p_UserNo text)
RETURNS TABLE (ClientNo citext, SelectFlag smallint, ClientCode citext, ClientName citext, TypeName citext,
               LevelName citext, ClientKindName citext, KHSoureceName citext, KHStatusNAme citext,
               CreaditNAme citext, IndustryName citext, Demand citext)
LANGUAGE sql STABLE AS $$
    SELECT a.ClientNo, CAST(0 AS smallint), a.ClientCode, a.ClientName, b.TypeName, d.LevelName,
           k.ClientKindName, e.KHSoureceName, f.KHStatusNAme, c.CreaditNAme, i.IndustryName, a.Demand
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
      AND (EXISTS (SELECT 1 FROM JBUser u WHERE u.UserNo = CAST(p_UserNo AS citext) AND coalesce(u.SystemFlag, 0) = 1)
           OR strpos(coalesce(a.OperatorRight, 'P' || p_UserNo || 'P'), 'P' || p_UserNo || 'P') > 0)
    ORDER BY a.ClientCode
$$;

-- The next key of KHOPChange for the organisation: its code and a serial of
-- at least four digits that goes on counting past 9999. Only the
-- organisation's own keys are read; a key another organisation already holds
-- is stepped over. The caller holds the table lock.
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

-- One client shared with (p_Remove false) or moved to (p_Remove true)
-- p_UserNo on behalf of the acting operator p_ActUserNo / p_ActUserName:
-- a move first takes the acting operator's token away, then the target's
-- token is added once, and the change is logged. Runs inside the caller's
-- transaction, so a run stands or falls whole. Returns the log key.
CREATE FUNCTION P_KHChangeClientOperator(p_ClientNo text, p_UserNo text, p_NewOpName text, p_Reasons text,
                                         p_ChangeType text, p_Remove boolean, p_ActUserNo text,
                                         p_ActUserName text, p_OrgDptNo text)
RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    giver text := 'P' || p_ActUserNo || 'P';
    taker text := 'P' || p_UserNo || 'P';
    rights text;
    key text;
BEGIN
    SELECT OperatorRight INTO rights FROM JBClient WHERE ClientNo = CAST(p_ClientNo AS citext) FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'client % does not exist', p_ClientNo USING ERRCODE = 'foreign_key_violation';
    END IF;
    IF p_Remove AND strpos(coalesce(rights, ''), giver) > 0 THEN
        rights := nullif(replace(rights, giver, ''), '');
    END IF;
    IF strpos(coalesce(rights, ''), taker) = 0 THEN
        rights := coalesce(rights, '') || taker;
    END IF;
    UPDATE JBClient SET OperatorRight = rights WHERE ClientNo = CAST(p_ClientNo AS citext);
    LOCK TABLE KHOPChange IN SHARE ROW EXCLUSIVE MODE;
    key := KHOPChangeNewNo(p_OrgDptNo);
    INSERT INTO KHOPChange (KHOPChangeNo, ChangeDate, ClientNo, OldOpName, NewOpName, Reasons, ChangeType)
    VALUES (key, CAST(clock_timestamp() AS timestamp(3)), p_ClientNo, p_ActUserName, p_NewOpName, p_Reasons,
            p_ChangeType);
    RETURN key;
END
$$;
