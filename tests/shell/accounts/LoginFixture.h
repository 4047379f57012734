#pragma once
// A fresh account set registered in msdb as the open one, an install folder
// of its own with ConfigServer.ini on the local server, and a registry that
// starts empty.
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class QTabWidget;
class QWidget;

// The program opens a paged dialog on the page its caller asks for
// (WindowCatalogue::execOnPage); from there on the user acts.
void openOnPage(QWidget& dlg, QTabWidget* pages, int page);

class LoginTest : public AccountSetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers db in msdb and returns its AccountNo.
    int registerSet(const QString& name, const QString& db, const QString& orgDptNo = {});
    // The working context of an operator logged in to the fixture's set.
    void loginToFixtureSet(const char* userNo, const char* code, const char* name);
    // Rows of msdb.AccountInfo as "AccountName|DBName|HideFlag", by AccountNo.
    QStringList registryRows();
    bool databaseExists(const QString& db);
    void writeIni(const QString& server, const QString& user, const QString& password);
    // Databases a test made; dropped at the end.
    QStringList made;
    QTemporaryDir folder;
    int fixtureAccountNo = 0;
};

