#pragma once
// The figures of a document line kept consistent while the operator types:
// quantity, unit, prices, discount, tax and amounts follow the edited column.
// No widgets: the window hands in its unit chooser.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class DataSet;
class Field;

enum class LineSide { Other, Purchase, Sales };
// Purchase-side and sales-side windows by name; the rest price nothing.
LineSide LineSideOf(const QString& moduleNo);

// A number as MixUnit and the price warning show it: at most 15 significant
// digits, no trailing zeros (1, 0.5, 12.25).
QString NumberText(double v);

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

private:
    bool has(const QString& name) const;
    double num(const QString& name) const;
    void set(const QString& name, const QVariant& v);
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
    QHash<QString, QVariant> m_remembered;
};
