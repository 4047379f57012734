/*
 * A five-page wizard in a stacked widget imports basic data. Page 0 picks the source kind, pages 1
 * to 3 say where an Excel file, an Access file or a PostgreSQL database is, and page 4 picks the
 * source table and target and maps fields before the import. Shared state ties the pages together:
 * m_source is opened by Next on pages 1 to 3, m_targets and m_columns hold the targets and the
 * current target's columns, and dtsMapping holds the source-to-target field pairs that the grid
 * mirrors. IniForm fills the targets; Next opens the source; choosing a source table proposes a
 * mapping; Import checks the right and the mapping, then writes every row.
 */
#include "records/import/ImportBaseInfo.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/accountsets/DbConnect.h"
#include "core/windows/ProgressForm.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DefaultBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QStyle>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

HV_WINDOW(TfrmImportBaseInfo, "frmImportBaseInfo", WindowOpenMode::Modal, "frmImportBaseInfo", "NJBImport");

TfrmImportBaseInfo::TfrmImportBaseInfo(QWidget* parent)
    : TfrmRootDialog(parent, QStringLiteral("frmImportBaseInfo")), dtsMapping(std::make_unique<DataSet>())
{
    setWindowTitle(tx("基础资料导入", "Import Basic Data"));
    // The mapping dataset gets its two fields before any page is built, so the grid code can
    // always read SFieldName and DFieldName.
    newMapping();
    PageControl1 = Named<QStackedWidget>(suiForm1, "PageControl1");
    body()->addWidget(PageControl1);

    // Page 0: the kind of source.
    QWidget* p0 = page(QStringLiteral("TabSheet1"), tx("选择数据源", "Choose the source"));
    auto* box = new QGroupBox(tx("选择数据源类型", "Source type"), p0);
    auto* boxLayout = new QVBoxLayout(box);
    rgSourceType = new QButtonGroup(this);
    rgSourceType->setObjectName(QStringLiteral("rgSourceType"));
    // Button id i stands for page i+1: id 0 (Excel) leads to page 1, id 2 (PostgreSQL) to page 3.
    const QStringList kinds{tx("Excel 表格", "Excel"), tx("Access 数据库", "Access"), tx("PostgreSQL 数据库", "PostgreSQL")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto* r = new QRadioButton(kinds[i], box);
        r->setObjectName(QStringLiteral("rbSource%1").arg(i));
        rgSourceType->addButton(r, i);
        boxLayout->addWidget(r);
    }
    // Excel starts checked, so checkedId is never -1 and Next on page 0 always lands on a source
    // page.
    rgSourceType->button(0)->setChecked(true);
    p0->layout()->addWidget(box);

    // Pages 1 to 3: where the source is.
    auto fileRow = [this](QWidget* p, const char* name, const QString& filter) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(tx("路径：", "Path:"), p));
        auto* e = Named<QLineEdit>(p, name);
        row->addWidget(e);
        QPushButton* b = AddButton(p, (QByteArray(name) + "File").constData(), QStringLiteral("......."), row);
        connect(b, &QPushButton::clicked, this, [e, filter] {
            Guarded([&] {
                const QString f = prompt::openFile(QString(), QString(), filter);
                if (!f.isEmpty())
                    e->setText(f);
            });
        });
        // The cast relies on page() giving each page a QVBoxLayout.
        static_cast<QVBoxLayout*>(p->layout())->addLayout(row);
        return e;
    };
    QWidget* p1 = page(QStringLiteral("TabSheet2"), tx("从Excel导入", "Import from Excel"));
    edtExcelPath = fileRow(p1, "edtExcelPath", tx("EXCEL文件(*.xls *.xlsx);;所有文件(*.*)", "Excel files(*.xls *.xlsx);;All files(*.*)"));
    QWidget* p2 = page(QStringLiteral("TabSheet3"), tx("从Access导入", "Import from Access"));
    edtAccessPath = fileRow(p2, "edtAccessPath", tx("Access文件(*.mdb);;所有文件(*.*)", "Access files(*.mdb);;All files(*.*)"));
    auto* accessForm = new QFormLayout;
    edtAccessPassword = FormRow(accessForm, tx("密码：", "Password:"), Named<QLineEdit>(p2, "edtAccessPassword"));
    edtAccessPassword->setEchoMode(QLineEdit::Password);
    static_cast<QVBoxLayout*>(p2->layout())->addLayout(accessForm);
    QWidget* p3 = page(QStringLiteral("TabSheet4"), tx("从PostgreSQL 导入", "Import from PostgreSQL"));
    auto* serverForm = new QFormLayout;
    edtServer = FormRow(serverForm, tx("服务器名：", "Server:"), Named<QLineEdit>(p3, "edtServer"));
    edtUser = FormRow(serverForm, tx("用户名：", "User:"), Named<QLineEdit>(p3, "edtUser"));
    edtPassword = FormRow(serverForm, tx("密码：", "Password:"), Named<QLineEdit>(p3, "edtPassword"));
    edtDatabase = FormRow(serverForm, tx("数据库名：", "Database:"), Named<QLineEdit>(p3, "edtDatabase"));
    edtServer->setText(QStringLiteral("."));
    edtUser->setText(QStringLiteral("postgres"));
    // The local server and its usual login: a name typed replaces them.
    SelectsDefault(edtServer);
    SelectsDefault(edtUser);
    edtPassword->setEchoMode(QLineEdit::Password);
    static_cast<QVBoxLayout*>(p3->layout())->addLayout(serverForm);

    // Page 4: table, target, mapping, result.
    QWidget* p4 = page(QStringLiteral("TabSheet5"), tx("选择字段", "Choose the fields"));
    auto* pick = new QFormLayout;
    cmbOrignTable = FormRow(pick, tx("源数据表：", "Source table:"), Named<QComboBox>(p4, "cmbOrignTable"));
    cmAimbable = FormRow(pick, tx("目的数据表：", "Target table:"), Named<QComboBox>(p4, "cmAimbable"));
    static_cast<QVBoxLayout*>(p4->layout())->addLayout(pick);
    dbgMapping = Named<QTableWidget>(p4, "dbgMapping", 0, 2);
    dbgMapping->setHorizontalHeaderLabels({tx("源字段名", "Source field"), tx("目的字段名", "Target field")});
    dbgMapping->setColumnWidth(0, 120);
    dbgMapping->setColumnWidth(1, 130);
    p4->layout()->addWidget(dbgMapping);
    p4->layout()->addWidget(new QLabel(tx("导入结果", "Result"), p4));
    memImportResult = Named<QPlainTextEdit>(p4, "memImportResult");
    memImportResult->setReadOnly(true);
    p4->layout()->addWidget(memImportResult);
    connect(cmbOrignTable, &QComboBox::activated, this, [this] { Guarded([this] { cmbOrignTableChange(); }); });
    connect(cmAimbable, &QComboBox::activated, this, [this] { Guarded([this] { cmAimbableChange(); }); });

    // The buttons of each page: back to page 0, on, cancel.
    for (int i = 0; i < PageControl1->count(); ++i) {
        QWidget* p = PageControl1->widget(i);
        auto* row = new QHBoxLayout;
        row->addStretch();
        if (i > 0) {
            QPushButton* prior = AddButton(p, QStringLiteral("btnPrior%1").arg(i).toLatin1().constData(), tx("上一步", "Prior"), row);
            connect(prior, &QPushButton::clicked, this, [this] { Guarded([this] { btnPriorClick(); }); });
        }
        if (i < 4) {
            QPushButton* next = AddButton(p, QStringLiteral("btnNext%1").arg(i).toLatin1().constData(), tx("下一步", "Next"), row);
            connect(next, &QPushButton::clicked, this, [this] { Guarded([this] { btnNextClick(); }); });
        } else {
            btnImport = AddButton(p, "btnImport", tx("开始导入", "Import"), row);
            connect(btnImport, &QPushButton::clicked, this, [this] { Guarded([this] { btnImportClick(); }); });
        }
        QPushButton* cancel = AddButton(p, QStringLiteral("btnCancel%1").arg(i).toLatin1().constData(), tx("取消", "Cancel"), row);
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
        static_cast<QVBoxLayout*>(p->layout())->addLayout(row);
    }
    resize(560, 520);
}

TfrmImportBaseInfo::~TfrmImportBaseInfo() = default;

void TfrmImportBaseInfo::newMapping()
{
    dtsMapping->createDataSet({{QStringLiteral("SFieldName"), FieldType::String, 50},
                               {QStringLiteral("DFieldName"), FieldType::String, 50}});
}

QWidget* TfrmImportBaseInfo::page(const QString& name, const QString& caption)
{
    auto* p = new QWidget(PageControl1);
    p->setObjectName(name);
    p->setWindowTitle(caption);
    auto* l = new QVBoxLayout(p);
    auto* title = new QLabel(caption, p);
    title->setStyleSheet(QStringLiteral("font-weight: bold"));
    l->addWidget(title);
    PageControl1->addWidget(p);
    return p;
}

void TfrmImportBaseInfo::IniForm()
{
    TfrmRootDialog::IniForm();
    // The combo's entries keep m_targets' order, so its index is the index into m_targets; with no
    // targets it is set to -1 and currentTarget returns null.
    m_targets = AvailableImportTargets(Db());
    cmAimbable->clear();
    for (const ImportTarget& t : m_targets)
        cmAimbable->addItem(tx(t.caption, t.captionE));
    cmAimbable->setCurrentIndex(m_targets.isEmpty() ? -1 : 0);
    PageControl1->setCurrentIndex(0);
}

const ImportTarget* TfrmImportBaseInfo::currentTarget() const
{
    const int i = cmAimbable->currentIndex();
    // A -1 index, or one left over from a longer list, gives null rather than an out-of-range
    // element.
    return i >= 0 && i < m_targets.size() ? &m_targets[i] : nullptr;
}

void TfrmImportBaseInfo::btnPriorClick()
{
    // Prior always goes back to page 0, so from page 4 the source is chosen and opened afresh.
    PageControl1->setCurrentIndex(0);
}

void TfrmImportBaseInfo::btnNextClick()
{
    const int at = PageControl1->currentIndex();
    if (at == 0) {
        // Page 0 only moves on; the source opens from pages 1 to 3.
        PageControl1->setCurrentIndex(rgSourceType->checkedId() + 1);
        return;
    }
    if (!openSource())
        return; // the reason was shown; the wizard stays on its page
    cmbOrignTable->clear();
    cmbOrignTable->addItems(m_source->tables());
    // No table is chosen after a new source opens, and the old mapping is dropped; a mapping
    // appears only once a table is picked, which fires activated.
    cmbOrignTable->setCurrentIndex(-1);
    newMapping();
    PageControl1->setCurrentIndex(4);
    // The target's columns are reread so page 4 starts with an empty grid built on the current
    // target.
    cmAimbableChange();
}

bool TfrmImportBaseInfo::openSource()
{
    const int at = PageControl1->currentIndex();
    auto checkFile = [](QLineEdit* e, const QString& empty) {
        const QString path = e->text().trimmed();
        if (path.isEmpty()) {
            ShowInfoMsg(empty);
            return false;
        }
        if (!QFileInfo(path).isFile()) {
            ShowInfoMsg(tx("文件'", "File '") + path + tx("'并不存在！请检查。", "'not exist.Please check it!"));
            return false;
        }
        return true;
    };
    // Any earlier source is dropped before trying, so a failed open leaves m_source empty and
    // Import does nothing.
    m_source.reset();
    try {
        if (at == 1) {
            if (!checkFile(edtExcelPath, tx("请选择Execl文件！", "Please choose the Excel file!！")))
                return false;
            m_source = OpenSheetSource(edtExcelPath->text().trimmed());
        } else if (at == 2) {
            if (!checkFile(edtAccessPath, tx("请选择Access文件！", "Please choose the Access file!")))
                return false;
            m_source = OpenAccessSource(edtAccessPath->text().trimmed());
        } else {
            if (edtServer->text().isEmpty()) {
                ShowInfoMsg(tx("请选择服务器名！", "Please choose the server!"));
                return false;
            }
            if (edtUser->text().isEmpty()) {
                ShowInfoMsg(tx("请输入用户名！", "Please enter the user!"));
                return false;
            }
            // The database name is tested twice: a name of only spaces passes the first test and
            // is refused by the second, with its own message.
            if (edtDatabase->text().isEmpty()) {
                ShowInfoMsg(tx("请输入数据库名！", "Please enter the database!"));
                return false;
            }
            if (edtDatabase->text().trimmed().isEmpty()) {
                ShowInfoMsg(tx("请输入数据库名称！", "Please enter the database name!"));
                return false;
            }
            // Only the database name is trimmed; server, user and password go as typed.
            m_source = OpenDatabaseSource(
                ServerParams(edtServer->text(), edtUser->text(), edtPassword->text(), edtDatabase->text().trimmed()));
        }
    } catch (const SourceError& e) {
        ShowErrorMsg(e.message());
        return false;
    }
    return true;
}

void TfrmImportBaseInfo::cmAimbableChange()
{
    const ImportTarget* t = currentTarget();
    // Without a target the columns are empty, so each picker offers only its blank entry.
    m_columns = t ? TargetColumns(Db(), *t) : QList<TargetColumn>();
    showMapping(); // the mapping rows keep their targets
}

void TfrmImportBaseInfo::cmbOrignTableChange()
{
    if (!m_source || cmbOrignTable->currentIndex() < 0)
        return;
    SourceTable head;
    try {
        // Only the columns are used here; the import reads the table again with true.
        head = m_source->read(cmbOrignTable->currentIndex(), false);
    } catch (const SourceError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    // mapped is indexed once per source column, so AutoMapColumns must return one entry for each
    // of head.columns.
    const QStringList mapped = AutoMapColumns(head.columns, m_columns);
    // The old mapping is cleared only after the read succeeded; a failed read keeps it.
    newMapping();
    for (qsizetype i = 0; i < head.columns.size(); ++i) {
        dtsMapping->append();
        dtsMapping->setValue(QStringLiteral("SFieldName"), head.columns[i]);
        dtsMapping->setValue(QStringLiteral("DFieldName"), mapped[i]);
        dtsMapping->post();
    }
    showMapping();
}

// The grid shows the mapping rows; a target is picked by its caption.
void TfrmImportBaseInfo::showMapping()
{
    // Setting zero rows first drops the old items and pickers before the grid is resized to the
    // dataset.
    dbgMapping->setRowCount(0);
    dbgMapping->setRowCount(dtsMapping->recordCount());
    int row = 0;
    for (dtsMapping->first(); !dtsMapping->eof(); dtsMapping->next(), ++row) {
        auto* source = new QTableWidgetItem(dtsMapping->value(QStringLiteral("SFieldName")).toString());
        source->setFlags(source->flags() & ~Qt::ItemIsEditable);
        dbgMapping->setItem(row, 0, source);
        auto* pick = new QComboBox(dbgMapping);
        pick->setObjectName(QStringLiteral("DFieldName%1").arg(row));
        // The blank first entry, with empty data, stands for "not mapped"; mapping() skips such
        // rows.
        pick->addItem(QString(), QString());
        for (const TargetColumn& c : m_columns)
            pick->addItem(c.caption, c.field);
        // MatchFixedString compares without case, so a stored "itemcode" selects a column whose
        // field is "ItemCode"; a name no column has gives -1, shown as the blank entry.
        const int chosen = pick->findData(dtsMapping->value(QStringLiteral("DFieldName")).toString(), Qt::UserRole,
                                          Qt::MatchFixedString);
        pick->setCurrentIndex(std::max(chosen, 0));
        // The handler is connected after the initial choice is set, so building the grid writes
        // nothing back; later picks store the field, not the caption, in the row with the same
        // number.
        connect(pick, &QComboBox::currentIndexChanged, this, [this, row, pick] {
            Guarded([&] {
                dtsMapping->setRecNo(row);
                dtsMapping->edit();
                dtsMapping->setValue(QStringLiteral("DFieldName"), pick->currentData().toString());
                dtsMapping->post();
            });
        });
        dbgMapping->setCellWidget(row, 1, pick);
    }
    // Each side wide enough for its longest name (the English build's
    // captions are longer than the columns' first widths).
    int sourceWidth = 120, pickWidth = 130;
    // Room for the text's frame: two focus-frame margins plus 4 pixels.
    const int room = 2 * dbgMapping->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, dbgMapping) + 4;
    for (int r = 0; r < dbgMapping->rowCount(); ++r) {
        sourceWidth = std::max(sourceWidth, dbgMapping->fontMetrics().horizontalAdvance(dbgMapping->item(r, 0)->text()) + room);
        // Widths only grow: with short names the columns keep 120 and 130 pixels.
        pickWidth = std::max(pickWidth, dbgMapping->cellWidget(r, 1)->sizeHint().width());
    }
    dbgMapping->setColumnWidth(0, sourceWidth);
    dbgMapping->setColumnWidth(1, pickWidth);
    // The pickers in their cells now, not at the next layout pass.
    dbgMapping->doItemsLayout();
}

ImportMapping TfrmImportBaseInfo::mapping() const
{
    ImportMapping m;
    // Rows whose target is empty are left out, and the pairs keep the rows' order.
    for (dtsMapping->first(); !dtsMapping->eof(); dtsMapping->next()) {
        const QString target = dtsMapping->value(QStringLiteral("DFieldName")).toString();
        if (!target.isEmpty())
            m << qMakePair(dtsMapping->value(QStringLiteral("SFieldName")).toString(), target);
    }
    return m;
}

void TfrmImportBaseInfo::btnImportClick()
{
    const ImportTarget* target = currentTarget();
    const ImportMapping m = mapping();
    // Without a target, an open source or at least one mapped field, the click does nothing.
    if (!target || !m_source || m.isEmpty())
        return;
    // Opening the wizard is not the right to add the target's records.
    if (!WriteRightOrSay(ImportModule(QString::fromLatin1(target->table)), QStringLiteral("bAdd")))
        return;
    memImportResult->clear();
    memImportResult->appendPlainText(tx("------------系统开始检查数据--------------", "------------Checking the data--------------"));
    // An empty string means the mapping passed; otherwise the refusal goes both to the result box
    // and to a message.
    const QString refusal = CheckImportMapping(*target, m, m_columns);
    if (!refusal.isEmpty()) {
        memImportResult->appendPlainText(refusal);
        ShowInfoMsg(refusal);
        return;
    }
    memImportResult->appendPlainText(tx("------------检查数据完毕！--------------", "------------Data checked!--------------"));
    SourceTable all;
    try {
        // All rows of the chosen table are read only now, after the checks passed.
        all = m_source->read(cmbOrignTable->currentIndex(), true);
    } catch (const SourceError& e) {
        memImportResult->appendPlainText(tx("导入失败！原因：", "Import failed! Reason:") + e.message());
        ShowErrorMsg(e.message());
        return;
    }
    TfrmProgressForm progress(this);
    // The maximum is at least 1, so an empty table does not give a progress bar with a zero range.
    progress.ProgressMax = int(std::max<size_t>(all.rows.size(), 1));
    progress.show();
    // The first callback advances the bar one step each time it is called; the second answers, for
    // a table name, whether the current user has bAdd on that table's import module.
    const ImportOutcome out = ImportRows(
        Db(), *target, m, all, [&] { progress.ProgressStep(1); },
        [](const QString& table) { return CheckRight(Ctx.CurUserNo, ImportModule(table), QStringLiteral("bAdd")); });
    progress.close();
    // The outcome's lines are written after the progress window closes, in the order ImportRows
    // gave them.
    for (const QString& line : out.lines)
        memImportResult->appendPlainText(line);
}
