-- The default print templates of the warehouse documents' and the
-- stocktakes' queries, made from the grid columns of their stored SQL (so
-- after the files that hold it).
SELECT AddDefaultQueryReport(m.ModuleNo, m.DataNo, m.Title)
FROM (VALUES ('frmQryCKMoveTotal'::citext, 'SQLQryCKMoveTotal'::citext, '调拨汇总表'::citext),
             ('frmQryCKMoveDetail', 'SQLQryCKMoveDetail', '调拨明细表'),
             ('frmQryCKOtherInOutTotal', 'SQLQryCKOtherInOutTotal', '其他出入库汇总表'),
             ('frmQryCKOtherInOutDetail', 'SQLQryCKOtherInOutDetail', '其他出入库明细表'),
             ('frmQryCKLoseTotal', 'SQLQryCKCloseTotal', '仓库报损汇总表'),
             ('frmQryCKLoseDetail', 'SQLQryCKCloseDetail', '仓库报损明细表'),
             ('frmQryCKCheckTotal', 'SQLQryCKCheckTotal', '仓库盘点汇总表'),
             ('frmQryCKCheckDetail', 'SQLQryCKCheckDetail', '仓库盘点明细表')) AS m(ModuleNo, DataNo, Title);
