#pragma once

#include <QString>
#include <QStringView>
#include <memory>

namespace tessarin::agent_harness {

// An immutable view of the first `size` characters of an append-only buffer. Every event
// of a streamed answer carries a snapshot of the whole answer; sharing the growing buffer
// instead of copying it keeps a long answer linear in its length.
class SharedText {
public:
    SharedText() = default;
    SharedText(QString text);
    SharedText(char const* text);
    SharedText(std::shared_ptr<QString const> buffer, qsizetype size);

    QString toString() const;
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Valid only until the owning buffer grows again; use it at once.
    QStringView view() const;

    friend bool operator==(SharedText const& a, SharedText const& b) { return a.view() == b.view(); }

private:
    std::shared_ptr<QString const> m_buffer;
    qsizetype m_size = 0;
};

// The owner's side of a SharedText: text is only ever appended, so every earlier snapshot
// keeps seeing the prefix it was taken from.
class TextBuffer {
public:
    TextBuffer();
    explicit TextBuffer(QString const& initial);

    void append(QStringView text) { m_buffer->append(text); }
    SharedText snapshot() const { return SharedText(m_buffer, m_buffer->size()); }
    QString const& text() const { return *m_buffer; }
    qsizetype size() const { return m_buffer->size(); }
    bool isEmpty() const { return m_buffer->isEmpty(); }

private:
    std::shared_ptr<QString> m_buffer;
};

} // namespace tessarin::agent_harness
