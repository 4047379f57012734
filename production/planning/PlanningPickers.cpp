/*
 * Registers the plan and manufacturing-order pickers with the window catalogue as inner windows,
 * and gives each its caption, list query name and English log name. The plan picker also drops its
 * line query and hides the line grid.
 */
#include "production/planning/PlanningPickers.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"

HV_WINDOW(TfrmSelectSCMPlan, "frmSelectSCMPlan", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectSCManu, "frmSelectSCManu", WindowOpenMode::Inner, "", "");

TfrmSelectSCMPlan::TfrmSelectSCMPlan(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectSCMPlan"))
{
    SetPicker(tx("选择主生产计划单", "选择主生产计划单"), QStringLiteral("SQLSelectSCMPlan"), false);
    SetEnglishLogName(QStringLiteral("Choose MPS Bill"));
    // A plan has no lines: no line list below the plans.
    strDDataSQL.clear();
    dbgDetail->hide();
}

TfrmSelectSCManu::TfrmSelectSCManu(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectSCManu"))
{
    SetPicker(tx("选择生产单", "选择生产单"), QStringLiteral("SQLSelectSCManuOrder"), false);
    SetEnglishLogName(QStringLiteral("Choose Manufacture Bill"));
}
