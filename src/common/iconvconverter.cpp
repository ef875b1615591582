/*
 * Converts between UTF-16 and CP932 through two glibc iconv descriptors, one per direction, opened
 * when the object is built and closed when it is destroyed. Each decode or encode call resets its
 * descriptor, sizes the output for the worst case and makes a single iconv call. It then trims the
 * output to what was written and reports where the input stopped. encodeCharacter is encode
 * applied to one BMP unit.
 */
#include "common/iconvconverter.h"

#include <QSysInfo>

#include <iconv.h>

namespace {

// QString holds UTF-16 in the machine's byte order.
constexpr const char* Utf16Name =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr const char* Cp932Name = "CP932";

// iconv_open returns this value when it cannot open a converter.
const iconv_t NoConverter = iconv_t(-1);

void resetState(iconv_t converter) {
    // Null buffers return the descriptor to its initial shift state, so an earlier call that
    // stopped part way leaves nothing behind.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

struct Cp932Converter::Private {
    iconv_t toUnicode = iconv_open(Utf16Name, Cp932Name);
    iconv_t fromUnicode = iconv_open(Cp932Name, Utf16Name);
};

Cp932Converter::Cp932Converter()
    : d(std::make_unique<Private>()) {}

Cp932Converter::~Cp932Converter() {
    if (d->toUnicode != NoConverter)
        iconv_close(d->toUnicode);
    if (d->fromUnicode != NoConverter)
        iconv_close(d->fromUnicode);
}

bool Cp932Converter::isValid() const {
    return d->toUnicode != NoConverter && d->fromUnicode != NoConverter;
}

qsizetype Cp932Converter::decode(QByteArrayView bytes, QString& appendTo) {
    // Without converters, an empty input counts as done (-1) and any other input stops at 0.
    if (!isValid())
        return bytes.isEmpty() ? -1 : 0;
    resetState(d->toUnicode);
    // One CP932 byte never gives more than one UTF-16 unit.
    const qsizetype start = appendTo.size();
    appendTo.resize(start + bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* out = reinterpret_cast<char*>(appendTo.data() + start);
    // Room for bytes.size() UTF-16 units, counted in bytes for iconv.
    size_t outLeft = size_t(bytes.size()) * sizeof(char16_t);
    const size_t outSize = outLeft;
    iconv(d->toUnicode, &in, &inLeft, &out, &outLeft);
    appendTo.resize(start + qsizetype((outSize - outLeft) / sizeof(char16_t)));
    // iconv leaves inLeft counting from the first byte it could not convert, so ten bytes with
    // three left return 7.
    return inLeft == 0 ? -1 : bytes.size() - qsizetype(inLeft);
}

qsizetype Cp932Converter::encode(QStringView text, QByteArray& appendTo) {
    if (!isValid())
        return text.isEmpty() ? -1 : 0;
    resetState(d->fromUnicode);
    // One UTF-16 unit never gives more than two CP932 bytes.
    const qsizetype start = appendTo.size();
    appendTo.resize(start + text.size() * 2);
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
    size_t inLeft = size_t(text.size()) * sizeof(char16_t);
    char* out = appendTo.data() + start;
    size_t outLeft = size_t(text.size()) * 2;
    const size_t outSize = outLeft;
    iconv(d->fromUnicode, &in, &inLeft, &out, &outLeft);
    appendTo.resize(start + qsizetype(outSize - outLeft));
    // inLeft is in bytes, so it is halved back to UTF-16 units.
    return inLeft == 0 ? -1 : text.size() - qsizetype(inLeft / sizeof(char16_t));
}

QByteArray Cp932Converter::encodeCharacter(char32_t character) {
    if (character > 0xFFFF || QChar::isSurrogate(character))
        return {};
    const char16_t unit = char16_t(character);
    QByteArray form;
    // The form is returned only when the whole unit converted, which encode reports as -1.
    return encode(QStringView(&unit, 1), form) < 0 ? form : QByteArray();
}
