#pragma once
// The figures of a document line kept consistent while the operator types:
// quantity, unit, prices, discount, tax and amounts follow the edited column.
// No widgets: the window hands in its unit chooser.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class DataSet;
class DetachedChanges;
class Field;

enum class LineSide { Other, Purchase, Sales };
// Purchase-side and sales-side windows by name; the rest price nothing.
LineSide LineSideOf(const QString& moduleNo);

// A number as MixUnit and the price warning show it: at most 15 significant
// digits, no trailing zeros (1, 0.5, 12.25).
QString NumberText(double v);
// A unit quantity as MixUnit holds it: the number, then its unit ("2.5箱").
QString MixUnitText(double unitQuantity, const QString& unit);

// A line drawn from another document for what is left of its source line:
// its Quantity, and its UnitQuantity and MixUnit in the line's own unit
// (UnitRate, 1 when unset), so the text never keeps the source's whole
// quantity. The line is in edit; its change handlers are the caller's.
void SetDrawnQuantity(DataSet& line, double quantity);

class LineArithmetic {
public:
    // Offers the unit names; the chosen one, or nothing when cancelled.
    using UnitChooser = std::function<std::optional<QString>(const QStringList& units)>;

    LineArithmetic(DataSet& lines, QString moduleNo);

    UnitChooser chooseUnit;

    // Attaches the amount and tax handlers to the columns the lines have.
    void BindAmountEvents();
    // Attaches CollateFieldChange to NowCollated and Adjust (payment lines).
    void BindCollateEvents();

    void AmountFieldChange(Field& field);
    void UnitChange(Field& field);
    void TaxFieldChange(Field& field);
    void CollateFieldChange(Field& field);

    // The prices of a new line from its window's side and the master's
    // partner (supplier or client), written through the handlers.
    void SetLinePrice(const QString& partnerNo);

    // Keeps the current line's figures, so a refused edit can put its column
    // back. Every handler does it at its end; the window calls it when the
    // cursor reaches another line.
    void RememberLine();

    // Every column a handler writes; the columns that start AmountFieldChange.
    static const QStringList& ArithmeticFields();
    static const QStringList& AmountFields();

    // The columns the arithmetic reads and writes.
    enum Col : int {
        Quantity, UnitQuantity, UnitPrice, OrigPrice, Price, Discount, TaxRate, TaxAmount, BuyAmount, SaleAmount,
        Amount, // the arithmetic fields up to here, in their order
        CKAmount, CKPrice, Unit, UnitRate, MixUnit, GoodsNo, BigUnitQty, RealQuantity, LastPrice, NowCollated, Adjust,
        ColCount
    };

private:
    // The lines' field of a column, found again only when their field list
    // was replaced: a handler runs per typed cell and per line of a filled
    // document, and a look-up by name costs more than its arithmetic.
    Field* col(Col c) const;
    bool has(Col c) const { return col(c) != nullptr; }
    double num(Col c) const;
    void set(Col c, const QVariant& v);

    // The arithmetic fields' handlers off while a handler writes them.
    DetachedChanges detachArithmetic();
    double unitRate() const;
    bool sameUnit(const QString& lineUnit, const QVariant& goodsUnit) const;
    void netStep();
    void costAmount();
    void discountFromPrice();
    void unitsFromQuantity();
    // False when the edit was refused (and put back).
    bool amountStep(const QString& name);
    void refuse(const QString& name, const QString& message);
    void maxPriceWarning();
    void attach(const QString& name, void (LineArithmetic::*handler)(Field&));

    DataSet& m_ds;
    QString m_module;
    LineSide m_side;
    qint64 m_rememberedRow = -1;
    // The arithmetic fields of the remembered line, by column; which of them
    // the lines have.
    std::array<QVariant, Amount + 1> m_remembered;
    std::array<bool, Amount + 1> m_wasRemembered{};
    mutable std::array<Field*, ColCount> m_cols{};
    mutable std::vector<Col> m_arithmetic; // the arithmetic fields the lines have
    mutable quint64 m_colsStamp = 0;
};
