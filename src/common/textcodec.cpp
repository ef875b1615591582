/*
 * Converts file bytes to editor text and back. DecodeText treats bytes that contain a NUL as
 * binary. Otherwise it picks UTF-8 on a BOM or on well-formed UTF-8 with non-ASCII bytes, and
 * CP932 in every other case. Undecodable bytes are kept as placeholders U+DC80..U+DCFF, and line
 * ends become "\n". EncodeText reverses each step, and DecodeText re-encodes its own result to
 * check the round trip.
 */
#include "common/textcodec.h"

#include "common/iconvconverter.h"

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
// A raw byte b is kept as the lone low surrogate U+DC00+b, so 0x81 becomes U+DC81.
constexpr char16_t RawByteBase = 0xDC00;

struct Utf8Decoding {
    QString text;
    bool valid = true;
    // This is set by any byte of 0x80 or above, valid or not; pure ASCII is no evidence of UTF-8.
    bool hasNonAscii = false;
};

bool isContinuation(uchar b) {
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at i, or 0 when the byte there
// does not begin one (overlong forms, surrogates and values past U+10FFFF
// are not well-formed).
int wellFormedLength(QByteArrayView bytes, qsizetype i) {
    // Reading past the end gives 0, which fails every continuation test, so a truncated sequence
    // is not well-formed.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : 0; };
    const uchar b = at(i);
    if (b < 0x80)
        return 1;
    // The narrowed bounds exclude overlong forms (E0, F0), UTF-16 surrogates (ED) and values past
    // U+10FFFF (F4). C0, C1 and F5..FF begin no sequence at all.
    uchar low = 0x80, high = 0xBF; // range of the second byte
    int length = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (!isContinuation(at(i + k)))
            return 0;
    }
    return length;
}

Utf8Decoding decodeUtf8(QByteArrayView bytes) {
    Utf8Decoding result;
    result.text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            result.text += QChar(b);
            ++i;
            continue;
        }
        result.hasNonAscii = true;
        const int length = wellFormedLength(bytes, i);
        if (length == 0) {
            result.text += RawByteCharacter(b);
            result.valid = false;
            ++i;
            continue;
        }
        // This keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For example, C3 A9 gives 0x03<<6 | 0x29 = U+00E9.
        char32_t c = b & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (uchar(bytes[i + k]) & 0x3F);
        result.text += QChar::fromUcs4(c);
        i += length;
    }
    return result;
}

// CP932 through the system's converter; a byte it refuses is kept raw and
// decoding goes on with the next byte.
QString decodeCp932(QByteArrayView bytes, bool* hasRawBytes) {
    Cp932Converter converter;
    QString text;
    text.reserve(bytes.size());
    qsizetype position = 0;
    while (position < bytes.size()) {
        // decode returns the offset of the refused byte within the slice, or -1 once the rest has
        // converted.
        const qsizetype stop = converter.decode(bytes.sliced(position), text);
        if (stop < 0)
            break;
        const uchar b = uchar(bytes[position + stop]);
        // The converter accepts every ASCII byte; should one ever be refused
        // it still stands for itself.
        text += b < 0x80 ? QChar(b) : RawByteCharacter(b);
        *hasRawBytes = *hasRawBytes || b >= 0x80;
        // Only the refused byte is skipped, so one bad lead byte does not swallow the valid text
        // after it.
        position += stop + 1;
    }
    return text;
}

// CR LF, LF alone and CR alone all become "\n". The style is LF only when
// every line end was a lone LF.
QString toTextBoxLineEnds(const QString& text, LineEnd* style) {
    QString result;
    result.reserve(text.size());
    // The style comes out LF only when lone LFs alone were seen; mixed, CR-only or line-end-free
    // text saves with CR LF.
    bool crLf = false, lf = false, cr = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                crLf = true;
                ++i;
            } else {
                cr = true;
            }
            result += u'\n';
        } else {
            lf = lf || c == u'\n';
            result += c;
        }
    }
    *style = lf && !crLf && !cr ? LineEnd::Lf : LineEnd::CrLf;
    return result;
}

void setError(EncodedText& result, const QString& text, qsizetype position) {
    result.errorPosition = position;
    // A high surrogate followed by its low half is reported as one two-unit character.
    const bool pair = text[position].isHighSurrogate() && position + 1 < text.size() &&
                      text[position + 1].isLowSurrogate();
    result.unencodable = text.mid(position, pair ? 2 : 1);
}

void encodeUtf8(const QString& text, EncodedText& result) {
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        result.bytes += QStringView(text).sliced(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        flushRun(i);
        // A lone surrogate that is not a placeholder has no UTF-8 form, so encoding stops there.
        if (!IsRawByte(c)) {
            setError(result, text, i);
            return;
        }
        // The placeholder turns back into its byte: U+DC81 - U+DC00 = 0x81.
        result.bytes += char(c.unicode() - RawByteBase);
        runStart = i + 1;
    }
    flushRun(text.size());
}

// A placeholder is a lone low surrogate; the same unit after a high surrogate
// is half of a real character.
bool isRawByteAt(const QString& text, qsizetype i) {
    // A valid pair whose low half falls in U+DC80..U+DCFF must be encoded as a character, not
    // written as a byte.
    return IsRawByte(text[i]) && !(i > 0 && text[i - 1].isHighSurrogate());
}

void encodeCp932(const QString& text, EncodedText& result) {
    Cp932Converter converter;
    qsizetype runStart = 0;
    // The <= lets the final run, which may be empty after a trailing placeholder, still be
    // encoded; the loop then ends by returning.
    while (runStart <= text.size()) {
        qsizetype runEnd = runStart;
        while (runEnd < text.size() && !isRawByteAt(text, runEnd))
            ++runEnd;
        // Each run between placeholders is encoded whole. encode gives an index within the run, so
        // runStart is added to it.
        const qsizetype stop =
            converter.encode(QStringView(text).sliced(runStart, runEnd - runStart), result.bytes);
        if (stop >= 0) {
            setError(result, text, runStart + stop);
            return;
        }
        if (runEnd == text.size())
            return;
        result.bytes += char(text[runEnd].unicode() - RawByteBase);
        runStart = runEnd + 1;
    }
}

} // namespace

DecodedText DecodeText(const QByteArray& bytes) {
    DecodedText result;
    // When the bytes hold a NUL, only isBinary is set; the text and format are not filled in.
    if (bytes.contains('\0')) {
        result.isBinary = true;
        return result;
    }
    QString text;
    if (bytes.startsWith(Utf8Bom)) {
        Utf8Decoding utf8 = decodeUtf8(QByteArrayView(bytes).sliced(Utf8Bom.size()));
        result.format.encoding = TextEncoding::Utf8;
        result.format.bom = true;
        result.hasRawBytes = !utf8.valid;
        text = std::move(utf8.text);
    } else if (Utf8Decoding utf8 = decodeUtf8(bytes); utf8.valid && utf8.hasNonAscii) {
        result.format.encoding = TextEncoding::Utf8;
        text = std::move(utf8.text);
    } else {
        text = decodeCp932(bytes, &result.hasRawBytes);
    }
    result.text = toTextBoxLineEnds(text, &result.format.lineEnd);
    // Re-encoding with the detected format shows whether an unchanged save would reproduce the
    // file; mixed line ends, for instance, make this false.
    result.roundTrips = EncodeText(result.text, result.format).bytes == bytes;
    return result;
}

EncodedText EncodeText(const QString& text, const TextFormat& format) {
    EncodedText result;
    QString withLineEnds = text;
    // Every "\n" gets a CR, including those that came from lone CRs when decoding.
    if (format.lineEnd == LineEnd::CrLf)
        withLineEnds.replace(u'\n', QStringLiteral("\r\n"));
    if (format.encoding == TextEncoding::Utf8) {
        if (format.bom)
            result.bytes = Utf8Bom;
        encodeUtf8(withLineEnds, result);
    } else {
        encodeCp932(withLineEnds, result);
    }
    if (result.errorPosition >= 0) {
        // Report the place in the caller's text: every "\n" before it took an
        // extra CR.
        const QStringView before = QStringView(withLineEnds).first(result.errorPosition);
        // With CR LF, an error at position 7 that follows two "\n" is position 5 in the caller's
        // text.
        if (format.lineEnd == LineEnd::CrLf)
            result.errorPosition -= before.count(u'\n');
        // On error no bytes are returned, only the position and the character.
        result.bytes.clear();
    }
    return result;
}

QString WithFinalLineEnd(const QString& text) {
    return text.endsWith(u'\n') ? text : text + u'\n';
}

QChar RawByteCharacter(uchar byte) {
    return QChar(char16_t(RawByteBase + byte));
}

bool IsRawByte(QChar character) {
    // Only the 128 placeholders for bytes 0x80..0xFF count; U+DC00..U+DC7F do not.
    return character.unicode() >= RawByteBase + 0x80 && character.unicode() <= RawByteBase + 0xFF;
}

QString EncodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift_JIS");
}
