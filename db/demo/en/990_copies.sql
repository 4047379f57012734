-- The documents copied names from the master rows before these were put in
-- English: goods names, models and units, departments and employees are
-- copied again, and the operators' names written in English, in every table
-- that holds such a copy. (The demo's lines are all in the base unit.)
DO $$
DECLARE
    r record;
    sets text;
    cjk constant text := '[\u4e00-\u9fff]';
BEGIN
    CREATE TEMP TABLE demo_operator_names (zh citext PRIMARY KEY, en citext NOT NULL) ON COMMIT DROP;
    INSERT INTO demo_operator_names VALUES
        ('系统管理员', (SELECT UserName FROM JBUser WHERE SystemFlag = 1 ORDER BY UserNo LIMIT 1)),
        ('采购员', 'Purchasing clerk'), ('销售员', 'Sales clerk'), ('手机端用户', 'Mobile User');
    FOR r IN SELECT c.table_name::text AS t, array_agg(c.column_name::text) AS cols
             FROM information_schema.columns c
             JOIN information_schema.tables tb ON tb.table_schema = c.table_schema AND tb.table_name = c.table_name
             WHERE c.table_schema = current_schema() AND tb.table_type = 'BASE TABLE'
               AND c.table_name NOT IN ('jbgoods', 'jbdepartment', 'jbemployee', 'demo_operator_names')
             GROUP BY c.table_name LOOP
        IF 'goodsno' = ANY (r.cols) THEN
            SELECT string_agg(format('%I = g.%I', x, x), ', ') INTO sets
            FROM unnest(ARRAY['goodsname', 'model', 'baseunit']) x WHERE x = ANY (r.cols);
            IF sets IS NOT NULL THEN
                EXECUTE format('UPDATE %I d SET %s FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo', r.t, sets);
            END IF;
            IF 'unit' = ANY (r.cols) AND 'mixunit' = ANY (r.cols) THEN
                EXECUTE format('UPDATE %I d SET Unit = g.BaseUnit, '
                               'MixUnit = substring(d.MixUnit FROM ''^[-0-9.]*'') || g.BaseUnit '
                               'FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo AND d.Unit ~ %L', r.t, cjk);
            END IF;
        END IF;
        IF 'departmentno' = ANY (r.cols) AND 'departmentname' = ANY (r.cols) THEN
            EXECUTE format('UPDATE %I d SET DepartmentName = p.DepartmentName FROM JBDepartMent p '
                           'WHERE p.DepartmentNo = d.DepartmentNo', r.t);
        END IF;
        IF 'employeeno' = ANY (r.cols) AND 'employeename' = ANY (r.cols) THEN
            EXECUTE format('UPDATE %I d SET EmployeeName = e.EmployeeName FROM JBEmployee e '
                           'WHERE e.EmployeeNo = d.EmployeeNo', r.t);
        END IF;
        FOR sets IN SELECT x FROM unnest(r.cols) x
                    WHERE x IN ('operator', 'checkman', 'redman', 'sendoperator', 'afficheman') LOOP
            EXECUTE format('UPDATE %I d SET %I = m.en FROM demo_operator_names m WHERE d.%I = m.zh', r.t, sets, sets);
        END LOOP;
    END LOOP;
END $$;
