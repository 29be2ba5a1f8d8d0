#include "app/packages/agent_harness/shared_text.h"

namespace tessarin::agent_harness {

SharedText::SharedText(QString text)
    : m_size(text.size())
{
    if (m_size > 0)
        m_buffer = std::make_shared<QString const>(std::move(text));
}

SharedText::SharedText(char const* text)
    : SharedText(QString::fromUtf8(text))
{
}

SharedText::SharedText(std::shared_ptr<QString const> buffer, qsizetype size)
    : m_buffer(std::move(buffer))
    , m_size(size)
{
}

QString SharedText::toString() const
{
    // A deep copy on purpose: sharing the owner's QString would make its next append
    // detach and copy the whole buffer.
    return view().toString();
}

QStringView SharedText::view() const
{
    if (!m_buffer)
        return {};
    return QStringView(*m_buffer).left(m_size);
}

TextBuffer::TextBuffer()
    : m_buffer(std::make_shared<QString>())
{
}

TextBuffer::TextBuffer(QString const& initial)
    : m_buffer(std::make_shared<QString>(initial))
{
}

} // namespace tessarin::agent_harness
