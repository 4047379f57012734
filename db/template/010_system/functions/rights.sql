-- The rights editor's two lists. Both take the group's AutoCode as a value
-- (no condition text), so a '%' or a quote in it is only a character.

-- The main modules of a group and its sub-groups, each with its tick off;
-- p_Version 1 reads the English catalogue.
CREATE FUNCTION P_IniModuleName(p_AutoCode citext, p_UserNo citext, p_Version integer)
RETURNS TABLE (ModuleID integer, ModuleName citext, SelectFlag boolean)
LANGUAGE sql STABLE AS $$
    SELECT m.ModuleId, m.ModuleName, false
    FROM XTModule m
    WHERE coalesce(p_Version, 2) <> 1 AND m.IsMain = 1
      AND left(m.AutoCode, length(p_AutoCode)) = p_AutoCode
    UNION ALL
    SELECT m.ModuleId, m.ModuleName, false
    FROM XTModuleE m
    WHERE p_Version = 1 AND m.IsMain = 1
      AND left(m.AutoCode, length(p_AutoCode)) = p_AutoCode
    ORDER BY 1
$$;

-- The kinds of right the top group p_Code (four characters) offers, none
-- ticked; p_Version 1 names them in English.
CREATE FUNCTION P_GroupRight(p_Code citext, p_Version integer)
RETURNS TABLE (GroupNo integer, SelectStr citext, RightTypeNo integer, RightTypeName citext,
               AsRightName citext, SysFlag smallint)
LANGUAGE sql STABLE AS $$
    SELECT (SELECT g.GroupNo FROM XTModuleGroup g WHERE g.AutoCode = p_Code ORDER BY g.GroupNo LIMIT 1),
           CAST('N' AS citext), r.RightTypeNo,
           CASE WHEN p_Version = 1 THEN coalesce(r.RightTypeNameE, r.RightTypeName) ELSE r.RightTypeName END,
           r.AsRightName, r.SysFlag
    FROM XTGroupRight gr
    JOIN XTSysRight r ON r.RightTypeNo = gr.RightTypeNo
    WHERE gr.GroupCode = p_Code
    ORDER BY r.RightTypeNo
$$;
