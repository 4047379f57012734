-- Office messages: the administrator asked both clerks to the month's
-- meeting (both have read it), the sales clerk answered (still unread, so
-- the administrator's program shows it); a bulletin and a memo of the
-- administrator's.
INSERT INTO FZOAInfo (SendOperaterID, ReceiveOperaterID, SendTime, SendSubject, SendMsg, Flag, ReceiveTime) VALUES
    ('001', '002', CAST(current_date - 2 AS timestamp(3)) + INTERVAL '9 hours', '月度例会', '周五下午三点在会议室开月度例会，请带上本月的采购和销售报表。', 1,
     CAST(current_date - 2 AS timestamp(3)) + INTERVAL '9 hours 5 minutes'),
    ('001', '003', CAST(current_date - 2 AS timestamp(3)) + INTERVAL '9 hours', '月度例会', '周五下午三点在会议室开月度例会，请带上本月的采购和销售报表。', 1,
     CAST(current_date - 2 AS timestamp(3)) + INTERVAL '9 hours 12 minutes'),
    ('003', '001', CAST(current_date - 1 AS timestamp(3)) + INTERVAL '16 hours', '回复：月度例会', '收到，销售报表周四下班前发给您。', 0, NULL);
INSERT INTO FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheManNo, AfficheSubject, AfficheContent) VALUES
    ('1111000001', CAST(current_date - 3 AS timestamp(3)) + INTERVAL '8 hours 30 minutes', '系统管理员', '001',
     '月底盘点安排', '本月最后一个工作日下午盘点两个仓库，当天下午三点后暂停出入库。');
INSERT INTO FZMemory (FZMemoryNo, Operator, OperatorNo, MemoryDate, ExcutDate, MemoryContent, ExcuteFlag) VALUES
    ('1111000001', '系统管理员', '001', CAST(current_date - 1 AS timestamp(3)) + INTERVAL '10 hours',
     CAST(current_date + 2 AS timestamp(3)) + INTERVAL '10 hours', '给主要客户寄新品报价单', 0);

-- The sales clerk's office work as the books show it: he answers messages
-- (so he sends them), reads the bulletin board and keeps his memos.
INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
SELECT '003', m.ModuleId, g.RightTypeNo
FROM XTModule m
JOIN XTGroupRight g ON g.GroupCode = left(m.AutoCode, 4)
JOIN XTSysRight r ON r.RightTypeNo = g.RightTypeNo
WHERE m.IsMain = 1
  AND (m.ModuleNo IN ('frmOASend', 'frmFZMemory') OR (m.ModuleNo = 'frmAfficheInfo' AND r.SysFlag = 1))
ON CONFLICT DO NOTHING;
