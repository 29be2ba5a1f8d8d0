// Readable GoogleTest output for Qt values. Every App test program includes this first
// (the build adds it with -include), so failures print text, not bytes.
#pragma once
#ifdef __cplusplus
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(QString const& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }
inline void PrintTo(QByteArray const& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }
inline void PrintTo(QStringList const& value, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < value.size(); ++i)
        *out << (i ? ", " : " ") << '"' << value[i].toStdString() << '"';
    *out << " }";
}
inline void PrintTo(QVariant const& value, std::ostream* out)
{
    *out << "QVariant(" << value.typeName() << ", " << value.toString().toStdString() << ')';
}
#endif
