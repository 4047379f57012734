/*
 * Lets the operator pick receivers and send them one office message. Two in-memory datasets,
 * opened from the operator query, hold the operators still to choose and the chosen receivers. The
 * arrow buttons and double clicks move rows between them with MoveDts and MoveAll. The Send
 * button, or Ctrl+Enter in the text, collects the receivers' UserNo values and stores the message
 * through office::SendMessage. After a successful send both lists are reopened and the subject and
 * text are cleared.
 */
#include "records/office/OASend.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/office/OfficeRules.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

HV_WINDOW(TfrmOASend, "frmOASend", WindowOpenMode::Modal, "frmOASend", "NOASend");

namespace {

// Builds a read-only grid on ds that selects whole rows and shows the code and name columns; both
// lists use it, so they look alike.
DBGrid* userGrid(QWidget* parent, const char* name, DataSet* ds)
{
    auto* g = Named<DBGrid>(parent, name);
    g->setDataSet(ds);
    g->setReadOnly(true);
    g->setRowSelect(true);
    DBGrid::Column code;
    code.fieldName = QStringLiteral("UserCode");
    code.title = tx("操作员编号", "Operator code");
    code.width = 90;
    DBGrid::Column name_;
    name_.fieldName = QStringLiteral("UserName");
    name_.title = tx("操作员名称", "Operator name");
    name_.width = 120;
    g->addColumn(code);
    g->addColumn(name_);
    return g;
}

} // namespace

TfrmOASend::TfrmOASend(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmOASend"))
{
    setWindowTitle(tx("OA发送", "OA Msg"));
    dtsSysUser = new DataSet(this);
    dtsSysUser->setObjectName(QStringLiteral("dtsSysUser"));
    dtsReceiver = new DataSet(this);
    dtsReceiver->setObjectName(QStringLiteral("dtsReceiver"));

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(tx("系统操作员列表", "Operators"), suiForm1), 0, 0);
    lists->addWidget(new QLabel(tx("信息接收员列表", "Receivers"), suiForm1), 0, 2);
    dbgSysUser = userGrid(suiForm1, "dbgSysUser", dtsSysUser);
    dbgReceiver = userGrid(suiForm1, "dbgReceiver", dtsReceiver);
    lists->addWidget(dbgSysUser, 1, 0);
    lists->addWidget(dbgReceiver, 1, 2);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    btnAdd = AddButton(suiForm1, "btnAdd", QStringLiteral(">"), moves);
    btnAddAll = AddButton(suiForm1, "btnAddAll", QStringLiteral(">>"), moves);
    btnDel = AddButton(suiForm1, "btnDel", QStringLiteral("<"), moves);
    btnDelAll = AddButton(suiForm1, "btnDelAll", QStringLiteral("<<"), moves);
    moves->addStretch(1);
    lists->addLayout(moves, 1, 1);
    body()->addLayout(lists, 1);

    auto* subject = new QHBoxLayout;
    subject->addWidget(new QLabel(tx("主题：", "Subject:"), suiForm1));
    edtSubject = Named<QLineEdit>(suiForm1, "edtSubject");
    subject->addWidget(edtSubject, 1);
    body()->addLayout(subject);
    memMsg = Named<QTextEdit>(suiForm1, "memMsg");
    memMsg->setAcceptRichText(true);
    memMsg->setMinimumHeight(120);
    memMsg->installEventFilter(this);
    body()->addWidget(memMsg, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tx("发送：Ctrl+Enter", "Send: Ctrl+Enter"), suiForm1));
    bottom->addStretch(1);
    suiButton1 = AddButton(suiForm1, "suiButton1", tx("发 送", "Send"), bottom);
    suiButton2 = AddButton(suiForm1, "suiButton2", tx("退 出", "Exit"), bottom);
    body()->addLayout(bottom);
    resize(560, 520);

    auto on = [this](QPushButton* b, std::function<void()> fn) {
        connect(b, &QPushButton::clicked, this, [fn] { Guarded(fn); });
    };
    on(btnAdd, [this] { MoveDts(*dtsSysUser, *dtsReceiver); });
    on(btnDel, [this] { MoveDts(*dtsReceiver, *dtsSysUser); });
    on(btnAddAll, [this] { MoveAll(*dtsSysUser, *dtsReceiver); });
    on(btnDelAll, [this] { MoveAll(*dtsReceiver, *dtsSysUser); });
    on(suiButton1, [this] { suiButton1Click(); });
    on(suiButton2, [this] { Close(); });
    // A double click moves that list's current row to the other list, as the single arrow buttons
    // do.
    connect(dbgSysUser, &DBGrid::cellDoubleClicked, this, [this] { Guarded([this] { MoveDts(*dtsSysUser, *dtsReceiver); }); });
    connect(dbgReceiver, &DBGrid::cellDoubleClicked, this, [this] { Guarded([this] { MoveDts(*dtsReceiver, *dtsSysUser); }); });
}

void TfrmOASend::IniForm()
{
    TfrmRootDialog::IniForm();
    openLists();
}

void TfrmOASend::openLists()
{
    dtsSysUser->open(office::OperatorListSql() + QStringLiteral(" ORDER BY UserCode"));
    // This opens the same columns with a condition no row meets, so the receiver list starts empty
    // but has the fields MoveDts writes.
    dtsReceiver->open(office::OperatorListSql() + QStringLiteral(" WHERE 1=2"));
}

void TfrmOASend::MoveDts(DataSet& Source, DataSet& Dest)
{
    // There is nothing to move when Source is closed, empty or past its last row.
    if (!Source.active() || Source.isEmpty() || Source.eof())
        return;
    Dest.append();
    // UserNo is copied along with the code and name even though no grid shows it, because the send
    // reads it from the receiver list.
    for (const char* f : {"UserCode", "UserName", "UserNo"})
        Dest.setValue(QString::fromLatin1(f), Source.value(QString::fromLatin1(f)));
    // The row is removed from Source only after Dest has posted its copy.
    Dest.post();
    Source.remove();
}

void TfrmOASend::MoveAll(DataSet& Source, DataSet& Dest)
{
    // Starts at the first row; each MoveDts takes the current row out of Source, and the loop runs
    // until Source is empty.
    Source.first();
    while (Source.active() && !Source.isEmpty())
        MoveDts(Source, Dest);
}

void TfrmOASend::suiButton1Click()
{
    const QString text = memMsg->toPlainText();
    // Text made only of spaces or line breaks counts as empty; the subject is not checked and may
    // be empty.
    if (text.trimmed().isEmpty()) {
        ShowInfoMsg(tx("请输入发送内容!", "Plese input contents!!"));
        memMsg->setFocus();
        return;
    }
    if (dtsReceiver->isEmpty()) {
        ShowInfoMsg(tx("请选择信息接收人员!", "Please chosoe the receive operator!"));
        return;
    }
    QStringList receivers;
    // Receiver keys are collected in list order and handed to the send in that order.
    for (int r = 0; r < dtsReceiver->recordCount(); ++r)
        receivers << dtsReceiver->valueAt(r, dtsReceiver->fieldIndex(QStringLiteral("UserNo"))).toString();
    try {
        office::SendMessage(Ctx.CurUserNo, receivers, edtSubject->text(), text);
    } catch (const DbError& e) {
        // Nobody has it; the lists stay for another try.
        ShowErrorMsg(tx("OA发送失败，原因：", "Sending the OA msg has failed, reason: ") + e.message());
        // The error is shown first; a lost session's error then goes on up, and any other error
        // ends here.
        RethrowIfSessionLost(e);
        return;
    }
    ShowInfoMsg(tx("OA发送成功!", "Sending the OA msg has succeeded!!"));
    // Reopening refills the operator list with everyone and empties the receivers, ready for the
    // next message.
    openLists();
    edtSubject->clear();
    memMsg->clear();
}

bool TfrmOASend::eventFilter(QObject* obj, QEvent* e)
{
    if (obj == memMsg && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only Ctrl alone with Return or Enter sends; Ctrl+Shift+Enter or a plain Enter reaches
        // the editor.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::ControlModifier) {
            Guarded([this] { suiButton1Click(); });
            // The key is consumed, so the editor does not insert a line break for the key that
            // sent.
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(obj, e);
}
