-- The client management window's query offers the client list's fields.
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag)
SELECT 'frmClientManage', FieldsName, CFieldName, DataType, TypeValue, DemandFlag FROM XTFCondition
WHERE ModuleNo = 'frmClientInfo' ORDER BY ConditionId;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag)
SELECT 'frmClientManage', FieldsName, CFieldName, DataType, TypeValue, DemandFlag FROM XTFConditionE
WHERE ModuleNo = 'frmClientInfo' ORDER BY ConditionId;
