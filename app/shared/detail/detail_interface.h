#pragma once

// How features without a screen (the assistant's panel tools, its link router) put
// something into the detail panel and make it visible. Every open answers with an
// OpenResult; failures are values with the texts the assistant reports.

#include "app/shared/detail/detail_tabs.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tessarin::detail {

struct DetailPanelTabInfo {
    QString id;
    DetailTabKind kind;
    QString title;
    bool active = false;

    // "DetailPanelTabInfo(<id>, DetailTabKind.<kind>, <title>, active: true|false)"
    QString toString() const;
    friend bool operator==(DetailPanelTabInfo const&, DetailPanelTabInfo const&) = default;
};

inline constexpr char kFileNotFoundText[] = "File not found: ";
inline constexpr char kNoAttachmentBytesText[] = "Could not read attachment bytes.";
inline constexpr char kRegulationIdRequiredText[] = "A regulation id is required.";
inline constexpr char kOnlyHttpText[] = "Only http(s) links can open in the panel.";

class DetailPanelInterface {
public:
    virtual ~DetailPanelInterface() = default;
    virtual QList<DetailPanelTabInfo> tabs() const = 0;
    virtual std::optional<QString> activeId() const = 0;
    virtual OpenResult<DetailTab> open(DetailTab tab) = 0;
    virtual QCoro::Task<OpenResult<DetailTab>> openFile(QString path, std::optional<QString> title = {}) = 0;
    virtual QCoro::Task<OpenResult<DetailTab>> openFileChat(
        QString path, std::optional<QString> title = {}, bool allowMissingFile = false, QString regulationId = {})
        = 0;
    virtual OpenResult<DetailTab> openAttachment(QByteArray bytes, QString attachmentId, QString fileName) = 0;
    virtual OpenResult<DetailTab> openRegulation(
        QString regulationId, std::optional<QString> title = {}, std::optional<QString> uri = {})
        = 0;
    virtual OpenResult<DetailTab> openWeb(QString url) = 0;
    virtual bool focus(QString const& id) = 0;
    virtual bool close(QString const& id) = 0;
    virtual void closeAll() = 0;
    virtual void hide() = 0;
    virtual void reveal() = 0;
};

// The window the panel reveals into: the application's root window. Start-up overrides it;
// without it every reveal counts as a wide window and shows the side panel.
using NavigatorContext = std::function<QWidget*()>;
extern const state::Provider<NavigatorContext> navigatorContextProvider;

class AppDetailPanelInterface final : public DetailPanelInterface {
public:
    explicit AppDetailPanelInterface(state::ProviderContainer& container);

    QList<DetailPanelTabInfo> tabs() const override;
    std::optional<QString> activeId() const override;
    OpenResult<DetailTab> open(DetailTab tab) override;
    QCoro::Task<OpenResult<DetailTab>> openFile(QString path, std::optional<QString> title = {}) override;
    QCoro::Task<OpenResult<DetailTab>> openFileChat(QString path, std::optional<QString> title = {},
        bool allowMissingFile = false, QString regulationId = {}) override;
    OpenResult<DetailTab> openAttachment(QByteArray bytes, QString attachmentId, QString fileName) override;
    OpenResult<DetailTab> openRegulation(
        QString regulationId, std::optional<QString> title = {}, std::optional<QString> uri = {}) override;
    OpenResult<DetailTab> openWeb(QString url) override;
    bool focus(QString const& id) override;
    bool close(QString const& id) override;
    void closeAll() override;
    void hide() override;
    void reveal() override;

private:
    DetailTabsState state() const;
    DetailTabsController& controller() const;
    QString openTitle(QString const& id) const;

    QPointer<state::ProviderContainer> m_container;
};

extern const state::Provider<std::shared_ptr<DetailPanelInterface>> detailPanelInterfaceProvider;

} // namespace tessarin::detail
