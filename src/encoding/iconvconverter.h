#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

// Conversion between Unicode and one of the system's character sets, kept in
// one place because it rests on the system's converter (glibc iconv) and
// another platform will bring its own.
//
// Both directions convert as far as they can and say where they stopped, so
// that callers decide what an unconvertible piece means.
class IconvConverter {
public:
    // charset is the converter's name for it: "CP932", "EUC-JP-MS",
    // "ISO-2022-JP-3", "UTF-8", "UTF-16LE", "UTF-16BE".
    explicit IconvConverter(const char* charset);
    virtual ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // False when the system offers no converter for the charset.
    bool isValid() const;

    // Appends what the bytes decode to, starting from the charset's initial
    // state. Returns the offset of the first byte that does not decode (the
    // text before it is appended), or -1 when all did. A character cut off by
    // the end of the bytes does not decode.
    qsizetype decode(QByteArrayView bytes, QString& appendTo);
    // Appends the form of the text, starting from the initial state and
    // returning to it at the end (for ISO-2022-JP: the escape back to ASCII),
    // so that every piece stands on its own. Returns the index of the first
    // character without a form (the text before it is appended), or -1.
    qsizetype encode(QStringView text, QByteArray& appendTo);

    // The form of one character, empty when it has none.
    QByteArray encodeCharacter(char32_t character);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Code page 932, the Japanese Windows code page. It maps the wave-dash
// family onto the bytes that Japanese Windows writes.
class Cp932Converter : public IconvConverter {
public:
    Cp932Converter();
};
