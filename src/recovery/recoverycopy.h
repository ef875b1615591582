#pragma once

#include "encoding/textcodec.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What brings an unsaved document back as it was: its caption, its file's
// path (empty while untitled), the whole form of its file (encoding, byte
// order mark, line ends and the codes the file chose) and its text with "\n"
// line ends.
struct RecoveryCopy {
    QString caption;
    QString path;
    TextFormat format;
    QString text;
};

// The bytes of a recovery file: a short header of "key value" lines, the
// first of which names the layout and its version, then the text as UTF-8.
// Characters that UTF-8 cannot hold (the placeholders of bytes that did not
// decode, see rawByteCharacter) are kept as their three-byte surrogate form,
// so the text comes back exactly.
QByteArray serializeRecoveryCopy(const RecoveryCopy& copy);

// The copy those bytes hold; nothing when the header is damaged or of a
// version this program does not know, or when the text is cut short.
std::optional<RecoveryCopy> parseRecoveryCopy(const QByteArray& bytes);
