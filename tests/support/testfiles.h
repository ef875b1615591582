#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Whole files for tests: read (empty when unreadable), written, and the
// fixtures under tests/data.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

#ifdef VELMORA_TEST_DATA
inline QString fixture(const char* name) {
    return QStringLiteral(VELMORA_TEST_DATA "/") + QString::fromLatin1(name);
}
#endif
