#include "documents/payments/PaymentForms.h"
#include "core/WindowCatalogue.h"
#include "core/documents/RootSelectOrder.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

TaggedLookup MakeTaggedLookup(QWidget* parent, DataSet& master, int tag, const char* editName, const char* buttonName,
                              const QString& field)
{
    auto* edit = Named<QLineEdit>(parent, editName);
    edit->setProperty("tag", tag);
    auto* button = Named<QToolButton>(parent, buttonName);
    button->setText(QStringLiteral("..."));
    button->setProperty("tag", tag);
    button->setFocusPolicy(Qt::NoFocus);
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(edit, 1);
    box->addWidget(button);
    DataLink::bind(edit, master, field);
    return {edit, button, box};
}

HeaderRows::HeaderRows(QWidget* header) : m_header(header), m_grid(static_cast<QGridLayout*>(header->layout())) {}

void HeaderRows::next()
{
    m_col += 2;
    if (m_col >= 6) {
        m_col = 0;
        ++m_row;
    }
}

void HeaderRows::add(const QString& label, QWidget* w)
{
    m_grid->addWidget(new QLabel(label, m_header), m_row, m_col);
    m_grid->addWidget(w, m_row, m_col + 1);
    next();
}

void HeaderRows::add(const QString& label, QLayout* box)
{
    m_grid->addWidget(new QLabel(label, m_header), m_row, m_col);
    m_grid->addLayout(box, m_row, m_col + 1);
    next();
}

void HeaderRows::addBare(QWidget* w) { m_grid->addWidget(w, m_row, m_col); }

QString ChooseStoredDocument(QWidget* parent, const QString& PickerName)
{
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(PickerName, parent));
    auto* picker = qobject_cast<TfrmRootSelectOrder*>(w.get());
    if (!picker)
        return {};
    picker->strExplainWhere.clear();
    picker->strWhereStr = QStringLiteral(" 1=1 ");
    picker->exec();
    return std::exchange(picker->strOrderNo, QString());
}
