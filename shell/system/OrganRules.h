#pragma once
// The own-company record without widgets: whether the organisation code is
// still free, which codes are refused, and the save that keeps the code equal
// in the company row, the registry and the working context.
#include <QString>
#include <QVariantMap>

// True once data numbered with the organisation code exists.
bool IsOrganUsed();
// Whether a typed organisation code is taken: four digits, 1000 to 1999.
// A refused code gets Message, empty for one that is no number.
bool OrganCodeAccepted(const QString& Code, QString& Message);
// Writes the company row (Values by column; OrganNO is its key) and the
// registry's OrgDptNo of Ctx.CurAccountNo, both or neither, then sets
// Ctx.OrgDptNo. Empty on success, else the message: a changed code that the
// account set already uses, or "保存失败".
QString SaveOrgan(const QVariantMap& Values);
