#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

// Conversion between Unicode and code page 932, the Japanese Windows code
// page, kept in one place because it rests on the system's converter (glibc
// iconv) and another platform will bring its own.
//
// Both directions convert as far as they can and say where they stopped, so
// that callers decide what an unconvertible piece means.
class Cp932Converter {
public:
    Cp932Converter();
    ~Cp932Converter();
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    // False when the system offers no CP932 converter at all.
    bool isValid() const;

    // Appends what the bytes decode to. Returns the offset of the first byte
    // that does not decode (the text before it is appended), or -1 when all
    // did.
    qsizetype decode(QByteArrayView bytes, QString& appendTo);
    // Appends the CP932 form of the text. Returns the index of the first
    // character without one (the text before it is appended), or -1.
    qsizetype encode(QStringView text, QByteArray& appendTo);

    // The CP932 form of one character (one or two bytes), empty when it has
    // none. Characters outside the Basic Multilingual Plane have none.
    QByteArray encodeCharacter(char32_t character);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
