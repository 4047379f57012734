#pragma once
// A one-record dialog of the edit family with two edits, code and name,
// bound to the given columns; tests derive from it for their tables.
#include "core/windows/RootFamily.h"
#include "platform/ui/DataBind.h"
#include <QFormLayout>
#include <QLineEdit>

class TCodeNameDialog : public TfrmRootSet {
public:
    TCodeNameDialog(QWidget* owner, const QString& name, const QString& codeField, const QString& nameField,
                    bool appendOnAdd)
        : TfrmRootSet(owner, name), m_codeField(codeField), m_nameField(nameField), m_appendOnAdd(appendOnAdd)
    {
        auto* form = new QFormLayout(pnlBody);
        edtCode = new QLineEdit(pnlBody);
        edtCode->setObjectName("edtCode");
        edtName = new QLineEdit(pnlBody);
        edtName->setObjectName("edtName");
        form->addRow("编号", edtCode);
        form->addRow("名称", edtName);
    }
    void IniForm() override
    {
        TfrmRootSet::IniForm();
        DataLink::bind(edtCode, *dtsBaseInfo, m_codeField);
        DataLink::bind(edtName, *dtsBaseInfo, m_nameField);
        if (m_appendOnAdd && intEdit == 1)
            dtsBaseInfo->append();
    }
    QLineEdit *edtCode, *edtName;

private:
    QString m_codeField, m_nameField;
    bool m_appendOnAdd;
};
