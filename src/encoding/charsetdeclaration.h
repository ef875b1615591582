#pragma once

#include "encoding/textcodec.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The character set a page names for itself:
//   <meta charset="Shift_JIS">
//   <meta http-equiv="Content-Type" content="text/html; charset=EUC-JP">
//   <?xml version="1.0" encoding="UTF-8"?>
// Like a browser, only a declaration that begins within the first 1024
// characters (bytes) counts, comments are skipped, and a content attribute
// counts only beside http-equiv="Content-Type". A charset with no value
// ("<meta charset>", charset="") declares nothing, as in a browser.
struct CharsetDeclaration {
    // Where the name stands (in the text or bytes searched) and how long it
    // is, so that it can be replaced; -1 when the page declares nothing.
    qsizetype position = -1;
    qsizetype length = 0;
    // The name as written.
    QString name;
    // What a browser takes the name for; nothing for names of character sets
    // that this program does not read.
    std::optional<TextEncoding> encoding;

    bool found() const { return position >= 0; }
};

// The first declaration in the page.
CharsetDeclaration findCharsetDeclaration(QStringView text);
CharsetDeclaration findCharsetDeclaration(QByteArrayView bytes);

// The page's charset declaration beside the format it is saved in.
struct DeclarationAgreement {
    // The page's first declaration (see findCharsetDeclaration): where its
    // name stands, the name as written and the encoding it means. Not found
    // when the page declares none.
    CharsetDeclaration declaration;
    // The format has a byte order mark, which a browser goes by whatever the
    // page declares.
    bool bomDecides = false;
    // Nothing the page declares sets a browser reading the saved page on
    // another encoding than the format's: a byte order mark decides, the
    // declaration means the format's encoding, or there is none. A name of a
    // character set this program does not read disagrees.
    bool agrees = true;

    bool declared() const { return declaration.found(); }
};
DeclarationAgreement declarationAgreement(QStringView text, const TextFormat& format);

// The encoding a browser reads for a charset name: ASCII letters in any case,
// surrounding blanks ignored ("Shift_JIS", "x-sjis", "windows-31j", "ms932"
// mean CP932; "EUC-JP", "x-euc-jp" EUC-JP; "ISO-2022-JP"; "UTF-8", "utf8").
// A page can only name UTF-16 in bytes that are not UTF-16, so browsers read
// such a page as UTF-8, and so does this.
std::optional<TextEncoding> encodingForCharsetName(QStringView name);
