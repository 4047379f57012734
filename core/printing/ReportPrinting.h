#pragma once
#include <functional>

class DataSet;
class QWidget;

namespace report {
class Report;
}

// How windows hand their data to print templates and where direct printing
// goes. Templates name the window's two datasets "frDBDataSet1" and
// "frDBDataSet2", whatever the datasets are called in the window.
void BindWindowData(report::Report& report, DataSet* dataSet1, DataSet* dataSet2);

// Prints every page once on the default printer without a dialog; throws
// report::ReportError when there is no printer.
void PrintDirect(const report::Report& report, QWidget* parent);

// Replaces the printer of PrintDirect (tests print to a PDF file); an empty
// function puts the printer back.
using DirectPrintTarget = std::function<void(const report::Report&)>;
void SetDirectPrintTarget(DirectPrintTarget target);

// The program's own report functions ("ChangeToCh": an amount in Chinese
// capital numerals); the program entry calls this once.
void RegisterReportFunctions();
