/*
 * Wraps two iconv descriptors, one for each direction between the charset and UTF-16 in the
 * machine's byte order, opened by the constructor and closed by the destructor. decode and encode
 * reset their descriptor, convert into the tail of the caller's buffer, double the room whenever
 * iconv reports E2BIG, then trim the buffer to what was written. They report how far conversion
 * went. encodeCharacter is built on encode.
 */
#include "encoding/iconvconverter.h"

#include <QSysInfo>

#include <cerrno>
#include <iconv.h>

namespace {

// QString holds UTF-16 in the machine's byte order.
constexpr const char* Utf16Name =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// iconv_open returns (iconv_t)-1 on failure.
const iconv_t NoConverter = iconv_t(-1);

void resetState(iconv_t converter) {
    // Calling iconv with a null input puts the descriptor back into its initial shift state.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

struct IconvConverter::Private {
    iconv_t toUnicode = NoConverter;
    iconv_t fromUnicode = NoConverter;
};

IconvConverter::IconvConverter(const char* charset)
    : d(std::make_unique<Private>()) {
    d->toUnicode = iconv_open(Utf16Name, charset);
    d->fromUnicode = iconv_open(charset, Utf16Name);
}

IconvConverter::~IconvConverter() {
    if (d->toUnicode != NoConverter)
        iconv_close(d->toUnicode);
    if (d->fromUnicode != NoConverter)
        iconv_close(d->fromUnicode);
}

bool IconvConverter::isValid() const {
    return d->toUnicode != NoConverter && d->fromUnicode != NoConverter;
}

qsizetype IconvConverter::decode(QByteArrayView bytes, QString& appendTo) {
    // Without a converter, empty input counts as fully converted (-1), and any other input stops
    // at 0.
    if (!isValid())
        return bytes.isEmpty() ? -1 : 0;
    resetState(d->toUnicode);
    const qsizetype start = appendTo.size();
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    // No charset here gives more UTF-16 units than it has bytes; the loop
    // grows the room should one ever do.
    qsizetype room = bytes.size() + 2;
    qsizetype used = 0;
    for (;;) {
        appendTo.resize(start + room);
        // The pointer is taken after each resize, since a resize may move the buffer.
        char* out = reinterpret_cast<char*>(appendTo.data() + start + used);
        size_t outLeft = size_t(room - used) * sizeof(char16_t);
        const size_t outSize = outLeft;
        // iconv advances in and out as it goes. On a bad or cut-off sequence it stops there with
        // inLeft above zero. For example, "ab" followed by a lone lead byte leaves inLeft 1, so
        // the call returns 2.
        const size_t result = iconv(d->toUnicode, &in, &inLeft, &out, &outLeft);
        const int error = result == size_t(-1) ? errno : 0;
        used += qsizetype((outSize - outLeft) / sizeof(char16_t));
        if (error == E2BIG) {
            room *= 2;
            continue;
        }
        break;
    }
    appendTo.resize(start + used);
    return inLeft == 0 ? -1 : bytes.size() - qsizetype(inLeft);
}

qsizetype IconvConverter::encode(QStringView text, QByteArray& appendTo) {
    if (!isValid())
        return text.isEmpty() ? -1 : 0;
    resetState(d->fromUnicode);
    const qsizetype start = appendTo.size();
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
    size_t inLeft = size_t(text.size()) * sizeof(char16_t);
    // Room for two bytes a unit and the escapes of a stateful charset; the
    // loop grows it when a charset needs more.
    qsizetype room = text.size() * 3 + 8;
    qsizetype used = 0;
    bool flushed = false;
    while (!flushed) {
        appendTo.resize(start + room);
        char* out = appendTo.data() + start + used;
        size_t outLeft = size_t(room - used);
        const size_t outSize = outLeft;
        size_t result = iconv(d->fromUnicode, &in, &inLeft, &out, &outLeft);
        int error = result == size_t(-1) ? errno : 0;
        if (error != E2BIG) {
            // Back to the initial state, after the text or before the
            // character that has no form.
            result = iconv(d->fromUnicode, nullptr, nullptr, &out, &outLeft);
            error = result == size_t(-1) ? errno : 0;
            flushed = error != E2BIG;
        }
        used += qsizetype(outSize - outLeft);
        if (!flushed)
            room *= 2;
    }
    appendTo.resize(start + used);
    // inLeft counts bytes, two per unit. For example, 5 units stopping at index 2 leave 6 bytes,
    // that is 3 units, and 5 - 3 gives 2.
    return inLeft == 0 ? -1 : text.size() - qsizetype(inLeft / sizeof(char16_t));
}

QByteArray IconvConverter::encodeCharacter(char32_t character) {
    // Code points beyond Unicode, and lone surrogates, have no UTF-16 form to convert.
    if (character > 0x10FFFF || QChar::isSurrogate(character))
        return {};
    char16_t units[2];
    qsizetype length = 1;
    if (QChar::requiresSurrogates(character)) {
        units[0] = QChar::highSurrogate(character);
        units[1] = QChar::lowSurrogate(character);
        length = 2;
    } else {
        units[0] = char16_t(character);
    }
    QByteArray form;
    // A partial form is dropped, so a character either has its whole form or an empty one.
    return encode(QStringView(units, length), form) < 0 ? form : QByteArray();
}

Cp932Converter::Cp932Converter()
    : IconvConverter("CP932") {}
