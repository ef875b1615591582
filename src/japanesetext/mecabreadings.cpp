/*
 * Loads MeCab at run time and turns its output into reading parts. load() does its work only once,
 * and m_tried and m_tagger keep the outcome. The library handle and the tagger then live as long
 * as the instance; the destructor frees the tagger before it closes the library. readings() parses
 * MeCab's output and lines the words up again against the input text.
 */
#include "japanesetext/mecabreadings.h"

#include <dlfcn.h>

MecabReadings::~MecabReadings() {
    if (m_tagger && m_destroy)
        m_destroy(m_tagger);
    if (m_library)
        dlclose(m_library);
}

MecabReadings& MecabReadings::shared() {
    static MecabReadings readings;
    return readings;
}

bool MecabReadings::load() {
    // Later calls give back the first outcome, success or failure, without trying to open the
    // library again.
    if (m_tried)
        return m_tagger != nullptr;
    m_tried = true;
    m_library = dlopen("libmecab.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        m_note = QStringLiteral("形態素解析器 MeCab がないため、読みを入れられません"
                                "（libmecab2 と mecab-ipadic-utf8 を入れると使えます）");
        return false;
    }
    m_new = reinterpret_cast<void* (*)(const char*)>(dlsym(m_library, "mecab_new2"));
    m_parse = reinterpret_cast<const char* (*)(void*, const char*)>(
        dlsym(m_library, "mecab_sparse_tostr"));
    m_destroy = reinterpret_cast<void (*)(void*)>(dlsym(m_library, "mecab_destroy"));
    // The tagger is made only when all three symbols were found; a failed lookup and a failed
    // tagger both end in the dictionary note.
    if (m_new && m_parse && m_destroy)
        m_tagger = m_new("");
    if (!m_tagger) {
        m_note = QStringLiteral("MeCab の辞書がないため、読みを入れられません"
                                "（mecab-ipadic-utf8 を入れると使えます）");
        return false;
    }
    return true;
}

bool MecabReadings::isAvailable() {
    return load();
}

QList<ReadingPart> MecabReadings::readings(const QString& text) {
    if (!load() || text.isEmpty())
        return {};
    const QByteArray input = text.toUtf8();
    // The returned buffer belongs to the tagger, so it is copied into a QString at once.
    const char* output = m_parse(m_tagger, input.constData());
    if (!output)
        return {};
    QList<ReadingPart> parts = parseMecabOutput(QString::fromUtf8(output));
    // MeCab drops white space between words: put back what the text had, so
    // the surfaces always give the text again.
    QList<ReadingPart> whole;
    qsizetype at = 0;
    for (const ReadingPart& part : std::as_const(parts)) {
        // Each surface is looked for starting where the last one ended. For "今日 は" with parts "今日"
        // and "は", "は" is found at 3, so the space at 2 becomes a part with no reading. A surface
        // that cannot be found turns the whole text into one part without a reading.
        const qsizetype found = text.indexOf(part.surface, at);
        if (found < 0)
            return {{text, QString()}};
        if (found > at)
            whole.append({text.sliced(at, found - at), QString()});
        whole.append(part);
        at = found + part.surface.size();
    }
    if (at < text.size())
        whole.append({text.sliced(at), QString()});
    return whole;
}

QList<ReadingPart> parseMecabOutput(const QString& output) {
    QList<ReadingPart> parts;
    for (QStringView line : QStringView(output).split(u'\n')) {
        // Blank lines and the end-of-sentence marker carry no word.
        if (line.isEmpty() || line == u"EOS")
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QList<QStringView> features = line.sliced(tab + 1).split(u',');
        QString reading;
        // With fewer than eight features, or "*" as the eighth, the word gets an empty reading.
        if (features.size() > 7 && features[7] != u"*")
            reading = features[7].toString();
        parts.append({line.first(tab).toString(), reading});
    }
    return parts;
}
