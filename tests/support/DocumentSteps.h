#pragma once
// Steps of a document window that go through more than one control: the
// pickers (a click on the row, then the picker's own "选择" button, or its
// "退出") and the header's context menu.
#include <QString>
#include <QStringList>
#include <functional>

class DBGrid;
class QWidget;
class ScriptedPrompts;
class TfrmPayDocument;
class TfrmRootOrder;
class TfrmStockNote;

// When the document picker (TfrmRootSelectOrder) named picker comes up:
// listed gets the numbers it offers (when given), then the row of number is
// chosen (with every state listed first when it shows another state only);
// an empty number quits the picker.
// first, when given, runs on the picker before anything is chosen (a look at
// what it shows).
void pickDocument(const QString& picker, const QString& number, QStringList* listed = nullptr,
                  std::function<void(QWidget*)> first = {});
// When the record picker (TfrmSelect, goods, partners, accounts ...) named
// picker comes up: the row whose key column holds key is chosen; an empty key
// quits it.
void pickRecord(const QString& picker, const QString& key, QStringList* listed = nullptr,
                std::function<void(QWidget*)> first = {});

// Clicks an item of the document header's context menu (red reversal, "冲红",
// is reached only there).
void orderMenu(TfrmRootOrder* w, const QString& item);

// Leaves a document window the way a clerk does: quit, answering yes to
// losing what was typed when it asks.
void discard(TfrmRootOrder* w, ScriptedPrompts& prompts);

// The first line of a document as a clerk types it: goods by code, quantity
// and price.
void typeFirstLine(DBGrid* lines, const QString& goodsCode, double qty, double price);

// Chooses the unit of a line as a clerk does: the unit cell typed, the unit
// picked in the unit picker it opens.
void chooseUnit(DBGrid* lines, int row, const QString& unit);

// A warehouse note of window w copied through its source button from the
// audited order source (chosen in picker), partner and store typed by code,
// the first in/out type, saved. Its number (empty when it was not saved).
QString noteFromOrder(TfrmStockNote* w, const QString& picker, const QString& partnerCode, const QString& storeCode,
                      const QString& source);

// A payment or client receipt of amount against the note of number note:
// the first type (payable, receivable), partner and account typed by code,
// the note chosen through "选单" (offered gets the number of notes the
// picker lists), the amount spread over it, saved.
void payNote(TfrmPayDocument* pay, const QString& partnerCode, const QString& accountCode, const QString& note,
             double amount, int* offered = nullptr);
