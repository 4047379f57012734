-- The production plan in the English build's words.
UPDATE SCMPlan SET Memo = 'Demo MPS bill' WHERE Memo = '演示主生产计划';
UPDATE SCManuOrder SET Memo = 'Demo manufacturing order' WHERE Memo = '演示加工单';
