#include "app/core/open_with/open_with_gate.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace tessarin::open_with {

namespace {
    Q_LOGGING_CATEGORY(lcGate, "open_with")

    // Starts the service once the window has drawn its first frame: the expose is painted
    // before the event returns, so the queued call runs after that frame.
    class FirstFrameWatcher : public QObject {
    public:
        FirstFrameWatcher(QWindow* window, std::function<void()> onFrame)
            : QObject(window)
            , m_onFrame(std::move(onFrame))
        {
            window->installEventFilter(this);
            if (window->isExposed())
                fire();
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
                fire();
            return QObject::eventFilter(watched, event);
        }

    private:
        void fire()
        {
            if (m_fired)
                return;
            m_fired = true;
            parent()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_onFrame();
                deleteLater();
            });
        }
        std::function<void()> m_onFrame;
        bool m_fired = false;
    };
}

OpenWithGate::OpenWithGate(OpenWithService* service, QWidget* child, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_hooks(std::move(hooks))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    attach();
}

OpenWithGate::~OpenWithGate()
{
    *m_alive = false;
    m_subscription.cancel();
}

void OpenWithGate::attach()
{
    m_subscription.cancel();
    if (m_service)
        m_subscription = m_service->listen([this](OpenWithBatch const& batch) { schedule(batch); });
}

void OpenWithGate::setService(OpenWithService* service)
{
    if (service == m_service)
        return;
    m_service = service;
    attach();
    if (m_service)
        m_service->start();
}

bool OpenWithGate::event(QEvent* event)
{
    if (event->type() == QEvent::Show && !m_firstFrameSeen) {
        m_firstFrameSeen = true;
        if (QWindow* handle = window()->windowHandle()) {
            QPointer<OpenWithGate> self(this);
            new FirstFrameWatcher(handle, [self] {
                if (self && self->m_service)
                    self->m_service->start();
            });
        }
    }
    return QWidget::event(event);
}

void OpenWithGate::schedule(OpenWithBatch const& batch)
{
    if (batch.isEmpty())
        return;
    m_queue.push_back(batch);
    if (!m_running)
        drain();
}

QCoro::Task<> OpenWithGate::drain()
{
    m_running = true;
    std::weak_ptr<bool> alive = m_alive;
    while (!alive.expired() && !m_queue.empty()) {
        OpenWithBatch batch = std::move(m_queue.front());
        m_queue.pop_front();
        try {
            co_await open(std::move(batch));
        } catch (std::exception const& error) {
            qCWarning(lcGate) << "Could not open OS document" << error.what();
        }
    }
    if (!alive.expired())
        m_running = false;
}

QCoro::Task<> OpenWithGate::open(OpenWithBatch batch)
{
    std::weak_ptr<bool> alive = m_alive;
    DocumentOpener* documents = m_hooks.documents ? m_hooks.documents() : nullptr;
    if (!documents)
        throw std::runtime_error("no document open controller");
    QList<DocsDroppedFile> files;
    for (OpenWithRequest const& request : batch)
        files.append({ request.path, std::nullopt, request.fileName });
    QList<OpenResult> const results = co_await documents->openDroppedFiles(files, DocsTabPolicy::focusExisting);
    if (alive.expired())
        co_return;

    std::optional<OpenResult> first;
    QStringList failures;
    for (OpenResult const& result : results) {
        switch (result.kind) {
        case OpenResult::Kind::OpenedNew:
        case OpenResult::Kind::FocusedExisting:
            if (!first)
                first = result;
            break;
        case OpenResult::Kind::OpenUnsupported:
        case OpenResult::Kind::OpenFailed:
            if (!result.message.isEmpty())
                failures << result.message;
            break;
        case OpenResult::Kind::OpenCancelled:
            break;
        }
    }
    if (first && m_hooks.navigate)
        m_hooks.navigate(docsTabLink(first->tab, first->page, first->uid));
    if (!failures.isEmpty() && m_hooks.showError)
        m_hooks.showError(failureText(failures));
}

QString OpenWithGate::failureText(QStringList const& failures)
{
    if (failures.isEmpty())
        return {};
    QString text = failures.first();
    qsizetype const more = failures.size() - 1;
    if (more >= 1) {
        text += QStringLiteral(" (") + QString::number(more) + QStringLiteral(" more file")
            + (more >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral(" could not be opened.)");
    }
    return text;
}

}
