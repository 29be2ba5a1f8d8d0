#pragma once
// The open-with gate above all routed content: opens each batch of files the desktop asks
// for and goes to the first document.

#include "app/core/open_with/document_opener.h"
#include "app/core/open_with/open_with_service.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>

namespace tessarin::open_with {

// Sits once above all routed content. After the first frame it starts the open-with
// service; each batch of files is opened through the documents area's open controller
// (an open tab is focused rather than opened twice), the router goes to the first
// document that opened, and the files that could not be opened are reported in one
// message. Batches are handled strictly one after another, in arrival order.
class OpenWithGate : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<DocumentOpener*()> documents;
        std::function<void(QString const& location)> navigate;
        std::function<void(QString const& text)> showError;
    };

    OpenWithGate(OpenWithService* service, QWidget* child, Hooks hooks, QWidget* parent = nullptr);
    ~OpenWithGate() override;

    // Another service: the old subscription ends, and the new service starts at once.
    void setService(OpenWithService* service);
    OpenWithService* service() const { return m_service; }
    bool isBusy() const { return m_running; }

    // The error text for the failures of one batch (empty when there are none).
    static QString failureText(QStringList const& failures);

protected:
    bool event(QEvent* event) override;

private:
    void attach();
    void schedule(OpenWithBatch const& batch);
    QCoro::Task<> drain();
    QCoro::Task<> open(OpenWithBatch batch);

    QPointer<OpenWithService> m_service;
    Hooks m_hooks;
    OpenWithService::Subscription m_subscription;
    std::deque<OpenWithBatch> m_queue;
    bool m_running = false;
    bool m_firstFrameSeen = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
