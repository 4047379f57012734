// Every refusal the account set's functions raise (SQLSTATE class HV)
// reaches the operator as a sentence of the build, never as the server's
// text: the template's RAISE statements are walked one by one.
#include "core/data/ServerRefusals.h"
#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include "tests/support/TestServer.h"
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

TEST(ServerRefusals, EveryRefusalOfTheTemplateHasASentenceInBothBuilds)
{
    QFile file(testserver::distFolder() + "/Data/Norb.sql");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString script = QString::fromUtf8(file.readAll());
    static const QRegularExpression raise(R"(RAISE\s+EXCEPTION\s+'((?:[^']|'')*)'[^;]*?USING\s+ERRCODE\s*=\s*'(HV\w+)')",
                                          QRegularExpression::CaseInsensitiveOption);
    QSet<QString> codes;
    for (auto it = raise.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString format = m.captured(1).replace("''", "'"), code = m.captured(2);
        codes << code;
        // As the server sends it, each % filled with an argument.
        const QString message = "ERROR:  " + QString(format).replace(QLatin1Char('%'), QLatin1String("7"));
        const QString words = format.section('%', 0, 0).trimmed();
        for (const bool english : {false, true}) {
            SCOPED_TRACE((code + " " + format + (english ? " (English)" : "")).toStdString());
            Build::setEnglish(english);
            const DbError e(message, code);
            const QString text = ServerRefusalText(e);
            EXPECT_FALSE(text.isEmpty());
            if (!words.isEmpty())
                EXPECT_FALSE(text.contains(words)) << text.toStdString();
            EXPECT_EQ(FailureReason(e), text);
        }
    }
    Build::setEnglish(false);
    for (const char* known : {"HV001", "HV002", "HV003", "HV004", "HV005", "HV006", "HV007", "HV010", "HV020", "HV021",
                              "HV022", "HV023"})
        EXPECT_TRUE(codes.contains(known)) << known << " was not found in the template";
    // Any other error keeps its own text.
    EXPECT_TRUE(ServerRefusalText(DbError("ERROR:  division by zero", "22012")).isEmpty());
}
