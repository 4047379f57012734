-- A filterable field of a window's condition dialog in both builds' tables:
-- the Chinese build reads XTFCondition, the English build XTFConditionE.
-- Called in the order the dialog lists the fields. A field without an
-- English name is one the English build's statement does not have.
CREATE FUNCTION AddFilterField(p_ModuleNo text, p_FieldsName text, p_Zh text, p_En text,
                               p_DataType integer, p_TypeValue integer)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
    VALUES (p_ModuleNo, p_FieldsName, p_Zh, p_DataType, p_TypeValue);
    INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
    SELECT p_ModuleNo, p_FieldsName, p_En, p_DataType, p_TypeValue WHERE p_En IS NOT NULL;
$$;
