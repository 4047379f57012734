#pragma once
// Spreadsheet export: a dataset written as a minimal BIFF worksheet, and a
// grid's visible columns and rows written the same way.
#include <QString>

class DataSet;
class QTableView;

// Writes every row of DataSet to FileName (an existing file is replaced):
// the minimal worksheet up to the 16,384 rows its readers take, a workbook
// of the same cells up to the sheet's 65,536 rows; more is refused. Errors
// pass to the caller as DataSetError.
void DataSetToXls(const QString& FileName, bool WithTitles, DataSet& DataSet);
// The grid's visible columns with their titles and all its rows; false on
// any error. An empty grid: "没有可导出的数据" and false, no file.
bool ExportGridToExcel(QTableView* Grid, const QString& FileName);
// The workbook file of a name chosen or typed: ".xls" added unless it ends
// so already (in any case), as a backup's name gets ".dat".
QString WorkbookFileName(const QString& Chosen);
// Asks for a file name (WorkbookFileName) and exports
// the grid there; false when cancelled or failed. FileName, when given,
// receives the file written.
bool ExportGridToChosenFile(QTableView* Grid, QString* FileName = nullptr);
