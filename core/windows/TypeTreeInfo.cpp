/*
 * Builds the optional category tree and quick-search panel of a master-data list and turns each
 * into a filtered reopening of the list. AddTypeTree puts the tree at the front of the body
 * splitter and routes clicks to TreeClick. AddQuickSearch adds a checkable toolbar button that
 * shows or hides a row of code and name boxes, whose button runs QuickSearch. FormShow loads the
 * tree only after the base form has shown. Both filters are joined to fixedWhere() by AndCondition
 * and passed to openList with their bound parameters, and both do nothing while strBSQL is empty.
 */
#include "core/windows/TypeTreeInfo.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

TfrmTypeTreeInfo::TfrmTypeTreeInfo(QWidget* parent, const QString& name) : TfrmRootBaseInfo(parent, name) {}

void TfrmTypeTreeInfo::AddTypeTree(const char* ObjectName, const QString& RootCaption)
{
    suitreeType = Named<QTreeWidget>(splBody, ObjectName);
    suitreeType->setHeaderHidden(true);
    suitreeRoot = new QTreeWidgetItem(suitreeType, {RootCaption});
    // Index 0 puts the tree before whatever splBody already holds. Stretch factor 0 keeps its
    // width when the window resizes. The list side starts at 700 pixels and the tree at 180.
    splBody->insertWidget(0, suitreeType);
    splBody->setStretchFactor(0, 0);
    splBody->setSizes({180, 700});
    connect(suitreeType, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Guarded([this, node] { TreeClick(node); }); });
}

void TfrmTypeTreeInfo::AddQuickSearch(const QString& CodeCaption, const QString& NameCaption,
                                      const QString& CodeColumn, const QString& NameColumn)
{
    m_codeColumn = CodeColumn;
    m_nameColumn = NameColumn;
    tbQuickSearch = Named<QToolButton>(suitbHead, "tbQuickSearch");
    tbQuickSearch->setText(tx("快速查询", "Quickly Search"));
    tbQuickSearch->setCheckable(true);
    // The button is inserted before the toolbar's last action. On an empty toolbar value() yields
    // a null action, and the widget is then appended.
    suitbHead->insertWidget(suitbHead->actions().value(suitbHead->actions().size() - 1), tbQuickSearch);

    pnlSearch = Named<QWidget>(suiForm1, "pnlSearch");
    auto* search = new QHBoxLayout(pnlSearch);
    suiedtSearchCode = Named<QLineEdit>(pnlSearch, "suiedtSearchCode");
    suiedtSearchName = Named<QLineEdit>(pnlSearch, "suiedtSearchName");
    suibtSearch = Named<QPushButton>(pnlSearch, "suibtSearch", tx("查询", "Search"));
    suibtSearch->setAutoDefault(false);
    search->addWidget(new QLabel(CodeCaption, pnlSearch));
    search->addWidget(suiedtSearchCode);
    search->addWidget(new QLabel(NameCaption, pnlSearch));
    search->addWidget(suiedtSearchName);
    search->addWidget(suibtSearch);
    search->addStretch(1);
    // The panel goes directly before the tree-and-list splitter in m_body, so it sits above both.
    m_body->insertWidget(m_body->indexOf(splBody), pnlSearch);
    // It starts hidden; the toggled connection below keeps its visibility equal to the button's
    // checked state.
    pnlSearch->hide();
    connect(tbQuickSearch, &QToolButton::toggled, pnlSearch, &QWidget::setVisible);
    connect(suibtSearch, &QPushButton::clicked, this, [this] { GuardedAction([this] { QuickSearch(); }); });
}

void TfrmTypeTreeInfo::FormShow()
{
    TfrmRootBaseInfo::FormShow();
    if (suitreeType)
        LoadTypeTree(suitreeType, suitreeRoot, QStringLiteral("0"));
}

void TfrmTypeTreeInfo::TreeClick(QTreeWidgetItem* Node)
{
    if (!Node || strBSQL.isEmpty())
        return;
    QVariantList params;
    const QString condition = TypeNodeCondition(Node, params);
    const TNodeData d = NodeData(Node);
    // The clicked category is kept for the next added record. A node with an empty SonID clears
    // both the number and the name.
    strBTypeNoValue = d.SonID;
    strBTypeNameValue = d.SonID.isEmpty() ? QString() : d.Soncaption;
    openList(AndCondition(fixedWhere(), condition), params);
}

void TfrmTypeTreeInfo::QuickSearch()
{
    if (strBSQL.isEmpty())
        return;
    // The always-true start lets each filled box append " And ..." uniformly. With both boxes
    // empty, the search lists every row the fixed condition allows.
    QString condition = QStringLiteral(" 1=1 ");
    QVariantList params;
    const std::pair<QLineEdit*, QString> boxes[] = {{suiedtSearchCode, m_codeColumn}, {suiedtSearchName, m_nameColumn}};
    for (const auto& [box, column] : boxes) {
        const QString text = box->text().trimmed();
        if (text.isEmpty())
            continue;
        // Column names cannot be bound, so they pass through CheckIdent; the typed text is bound
        // instead. For example, "ab" in the code box adds " And <code column> like ? " with the
        // parameter '%' + LikeEscape("ab") + '%'.
        condition += QStringLiteral(" And %1 like ? ").arg(CheckIdent(column));
        params << QLatin1Char('%') + LikeEscape(text) + QLatin1Char('%');
    }
    // The cursor moves to the first row only when openList reports success.
    if (openList(AndCondition(fixedWhere(), condition), params))
        dtsBaseData->first();
}
