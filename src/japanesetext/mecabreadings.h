#pragma once

#include "japanesetext/ruby.h"

// Readings from MeCab with the IPA dictionary. The library is opened the
// first time a reading is asked for (dlopen of libmecab.so.2), so the
// program neither links it nor needs it to start; without it, or without a
// dictionary, isAvailable() is false and note() says so.
class MecabReadings : public ReadingSource {
public:
    MecabReadings() = default;
    ~MecabReadings() override;
    MecabReadings(const MecabReadings&) = delete;
    MecabReadings& operator=(const MecabReadings&) = delete;

    bool isAvailable() override;
    QString note() const override { return m_note; }
    QList<ReadingPart> readings(const QString& text) override;

    // One analyser for the whole program, made on first use.
    static MecabReadings& shared();

private:
    bool load();

    bool m_tried = false;
    void* m_library = nullptr;
    void* m_tagger = nullptr;
    QString m_note;
    // The C entry points, looked up in the library.
    void* (*m_new)(const char*) = nullptr;
    const char* (*m_parse)(void*, const char*) = nullptr;
    void (*m_destroy)(void*) = nullptr;
};

// The words of MeCab's default output ("surface\tfeatures\n" per word, then
// "EOS"): the IPA dictionary's eighth feature is the reading in katakana;
// words it does not know have none.
QList<ReadingPart> parseMecabOutput(const QString& output);
