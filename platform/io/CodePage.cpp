/*
 * Converts text between QString and named code pages through iconv, and picks the system's code
 * page from the build language. ToCodePage and FromCodePage never fail: they put '?' or U+FFFD
 * where a character or byte sequence cannot be converted. EncodeCodePage and DecodeCodePage go
 * through convertStrict and return false instead. Each call opens and closes its own iconv handle
 * through Iconv, so calls share no conversion state. FromUtf8OrSystemCodePage tries UTF-8 first
 * and falls back to the system code page only when the bytes are not valid UTF-8.
 */
#include "platform/io/CodePage.h"
#include "platform/ui/Text.h"
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace {

// iconv handle closed on scope exit.
struct Iconv {
    // iconv_t(-1) when iconv_open could not pair the two encodings; the destructor and every
    // caller test for that value.
    iconv_t cd;
    Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};

} // namespace

const char* SystemCodePage() { return Build::english() ? "ISO-8859-1" : "GBK"; }

QByteArray ToCodePage(const QString& text, const char* codePage)
{
    Iconv cv(codePage, "UTF-8");
    if (cv.cd == iconv_t(-1))
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size() * 2);
    // Character by character, so one the code page lacks becomes '?'.
    for (int i = 0; i < text.size();) {
        // A surrogate pair is converted as one character; a high surrogate at the very end is sent
        // alone and fails to '?'.
        const int n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QByteArray in = text.mid(i, n).toUtf8();
        char buf[16];
        char* src = in.data();
        size_t srcLeft = size_t(in.size());
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        if (iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
            // Resets the converter's shift state after a failure, so the next character starts
            // from the initial state.
            iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
            out += '?';
        } else {
            out.append(buf, int(sizeof buf - dstLeft));
        }
        i += n;
    }
    return out;
}

QString FromCodePage(const QByteArray& bytes, const char* codePage)
{
    Iconv cv("UTF-8", codePage);
    if (cv.cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray in = bytes;
    // Four output bytes per input byte plus four bounds what one code page byte can grow to in
    // UTF-8.
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        if (iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break;
        // An invalid or cut-off sequence: one byte becomes U+FFFD.
        ++src;
        --srcLeft;
        // The replacement is written only while the buffer has room for its three bytes.
        if (dstLeft >= 3) {
            memcpy(dst, "\xEF\xBF\xBD", 3);
            dst += 3;
            dstLeft -= 3;
        }
    }
    out.truncate(int(out.size() - dstLeft));
    return QString::fromUtf8(out);
}

namespace {

// The whole of in converted, or false when a sequence has no counterpart.
bool convertStrict(const char* to, const char* from, QByteArray in, QByteArray& out)
{
    Iconv cv(to, from);
    if (cv.cd == iconv_t(-1))
        return false;
    // Sized as in FromCodePage; in is taken by value because iconv needs a writable pointer into
    // it.
    out = QByteArray(in.size() * 4 + 4, Qt::Uninitialized);
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    if (iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)
        || iconv(cv.cd, nullptr, nullptr, &dst, &dstLeft) == size_t(-1))
        return false;
    out.truncate(int(out.size() - dstLeft));
    return true;
}

} // namespace

bool EncodeCodePage(const QString& text, const char* codePage, QByteArray& out)
{
    const QByteArray utf8 = text.toUtf8();
    // A lone surrogate has no encoding either.
    return QString::fromUtf8(utf8) == text && convertStrict(codePage, "UTF-8", utf8, out);
}

bool DecodeCodePage(const QByteArray& bytes, const char* codePage, QString& out)
{
    QByteArray utf8;
    if (!convertStrict("UTF-8", codePage, bytes, utf8))
        return false;
    out = QString::fromUtf8(utf8);
    return true;
}

QString FromUtf8OrSystemCodePage(const QByteArray& bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // The BOM is dropped before both decodings, so the code page fallback never sees its bytes.
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    // A stateless decoder has no carried state, so hasError covers every invalid sequence in the
    // body, including one cut off at the end.
    if (!utf8.hasError())
        return text;
    return FromSystemCodePage(body);
}
