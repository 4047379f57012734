/*
 * Builds the header grid of a document window six cells wide, as label and control pairs placed
 * left to right. Each add fills the next cells and moves on, starting a new row once the row is
 * full. cell puts the first control of a row below the grid's existing rows. MakeTaggedLookup
 * gives add the edit and "..." box it places under a label.
 */
#include "core/documents/HeaderRows.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
const int kColumns = 6; // three label and control pairs
}

TaggedLookup MakeTaggedLookup(QWidget* parent, DataSet& master, int tag, const char* editName, const char* buttonName,
                              const QString& field)
{
    auto* edit = Named<QLineEdit>(parent, editName);
    edit->setProperty("tag", tag);
    auto* button = Named<QToolButton>(parent, buttonName);
    button->setText(QStringLiteral("..."));
    button->setProperty("tag", tag);
    // The button takes no focus, so Tab moves from edit to edit and skips it.
    button->setFocusPolicy(Qt::NoFocus);
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(edit, 1);
    box->addWidget(button);
    DataLink::bind(edit, master, field);
    return {edit, button, box};
}

HeaderRows::HeaderRows(QWidget* header) : m_header(header), m_grid(static_cast<QGridLayout*>(header->layout())) {}

int HeaderRows::cell()
{
    // A new row starts below whatever the header holds already (the number
    // row, rows a document placed itself): no row is drawn over another.
    if (m_col == 0)
        m_row = std::max(m_row, m_grid->rowCount());
    return m_row;
}

void HeaderRows::next(int cells)
{
    m_col += cells;
    // A row holds six cells: three labelled controls, or bare controls of one cell each. The next
    // call then begins a new row.
    if (m_col >= kColumns)
        endRow();
}

void HeaderRows::endRow()
{
    // Nothing has been placed on this row yet, so no empty row is left behind.
    if (m_col == 0)
        return;
    m_col = 0;
    ++m_row;
}

void HeaderRows::add(const QString& label, QWidget* w)
{
    // The label names its control (a refusal naming the field says it).
    auto* l = new QLabel(label, m_header);
    l->setBuddy(w);
    m_grid->addWidget(l, cell(), m_col);
    m_grid->addWidget(w, m_row, m_col + 1);
    next(2);
}

void HeaderRows::add(const QString& label, QLayout* box)
{
    auto* l = new QLabel(label, m_header);
    // The label's buddy is the box's first item, the lookup's edit. It gets no buddy when that
    // item is not a widget.
    if (box->count() > 0)
        l->setBuddy(box->itemAt(0)->widget());
    m_grid->addWidget(l, cell(), m_col);
    m_grid->addLayout(box, m_row, m_col + 1);
    next(2);
}

void HeaderRows::addBare(QWidget* w)
{
    m_grid->addWidget(w, cell(), m_col);
    next(1);
}

void HeaderRows::addWide(const QString& label, QWidget* w)
{
    endRow();
    auto* l = new QLabel(label, m_header);
    l->setBuddy(w);
    m_grid->addWidget(l, cell(), 0);
    // The control spans columns 1 to 5. m_col stays 0, so the next control starts on the row below
    // it.
    m_grid->addWidget(w, m_row, 1, 1, kColumns - 1);
    ++m_row;
}
