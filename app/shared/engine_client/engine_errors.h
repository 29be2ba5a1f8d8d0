#pragma once
// The errors of the engine road. ViewerException is what the viewer calls and a missing
// engine library show; the others are what the bridge itself reports.

#include <QString>
#include <stdexcept>

namespace tessarin::engine_client {

// The one error of the viewer road and of a missing engine library: one message field;
// its text form is "ViewerException: " followed by the message.
class ViewerException : public std::exception {
public:
    explicit ViewerException(QString message);
    QString const& message() const { return m_message; }
    QString toString() const { return QStringLiteral("ViewerException: ") + m_message; }
    char const* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// What the bridge itself refuses: use before initialisation, a second initialisation, a
// library that cannot be opened, lacks an export or answers another fingerprint.
class EngineBridgeError : public std::runtime_error {
public:
    enum class Kind { NotInitialized, AlreadyInitialized, LoadFailed, MissingExport, FingerprintMismatch };
    EngineBridgeError(Kind kind, QString const& message);
    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind m_kind;
};

// An engine function's own error (reply code 1): the engine's text, unchanged.
class EngineErrorText : public std::runtime_error {
public:
    explicit EngineErrorText(QString text);
    QString const& text() const { return m_text; }

private:
    QString m_text;
};

// An internal fault inside the engine (reply code 3), with the fault's text.
class EngineFaultError : public std::runtime_error {
public:
    explicit EngineFaultError(QString const& text);
    QString text() const { return QString::fromUtf8(what()); }
};

// The reserved stream-closed reply (code 2), which no engine function sends.
class EngineStreamClosedError : public std::runtime_error {
public:
    EngineStreamClosedError();
};

// A reply whose code byte is none of the known ones, or which is empty.
class EngineReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}
