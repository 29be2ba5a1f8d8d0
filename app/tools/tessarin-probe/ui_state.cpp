// The shared interface state families of tessarin-probe:
//
//   recent rename FROM TO [FILE|-]     a JSON array of recent entries, renamed; prints them
//   recent forget PATH [FILE|-]        the same without the entries at or under PATH
//   history show                       both stored histories, newest first
//   history click ID TITLE URI         records a click; prints the stored list's length
//   open plan REGULATION.json [--page N]
//                                      the read-PDF button's label, its fallback link and
//                                      the open calls its two actions make
//   theme show|toggle                  the stored and the effective theme mode
//
// history and theme take the common options of app_environment.h first (--data-dir DIR).

#include "app_environment.h"
#include "family.h"

#include "app/platform/async/wait.h"
#include "app/platform/prefs/prefs.h"
#include "app/platform/values/json.h"
#include "app/shared/models/models.h"
#include "app/shared/regulation_open/open_helpers.h"
#include "app/shared/regulation_open/read_pdf_button.h"
#include "app/shared/ui_state/interface_state.h"
#include "app/shared/ui_state/local_history.h"
#include "app/shared/ui_state/recent_items.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

namespace tessarin::probe {

namespace {

    using values::Json;

    QString jsonLine(Json const& json) { return QString::fromUtf8(values::dumpJson(json)); }

    QString optionalText(std::optional<QString> const& text) { return text ? *text : QStringLiteral("none"); }

    int printEntries(ui_state::RecentEntries const& entries)
    {
        Json list = Json::array();
        for (auto const& entry : entries)
            list.push_back(entry.toJson());
        printLine(jsonLine(list));
        return 0;
    }

    std::optional<ui_state::RecentEntries> readEntries(QString const& path)
    {
        auto const bytes = readInput(path);
        if (!bytes)
            return std::nullopt;
        auto const json = values::parseJson(*bytes);
        if (!json || !json->is_array()) {
            failWith(json ? QStringLiteral("recent entries are not a JSON array") : json.error());
            return std::nullopt;
        }
        ui_state::RecentEntries entries;
        for (auto const& item : *json) {
            auto entry = ui_state::RecentEntry::fromJson(item);
            if (!entry) {
                failWith(entry.error());
                return std::nullopt;
            }
            entries.push_back(*entry);
        }
        return entries;
    }

    // A container over the preferences of the data folder, as the App makes it.
    std::unique_ptr<state::ProviderContainer> containerWithPreferences()
    {
        auto store = prefs::PreferencesStore::openDefault();
        return std::make_unique<state::ProviderContainer>(
            std::vector<state::Override> { state::overrideWithValue(prefs::appPreferencesProvider, store) });
    }

    int history(QStringList args)
    {
        auto environment = AppEnvironment::take(args);
        if (!environment)
            return exitUsage;
        bool const show = args.size() == 1 && args[0] == u"show";
        bool const click = args.size() == 4 && args[0] == u"click";
        if (!show && !click)
            return usageOf("history");
        environment->start();
        auto container = containerWithPreferences();
        if (click) {
            async::waitForTask(container->notifier(ui_state::localStorageServiceProvider)
                                   .addClickedRegulation(args[1], args[2], args[3]));
            auto const stored = container->read(prefs::appPreferencesProvider)
                                    ->getStringList(QString::fromLatin1(ui_state::kClickedRegulationsKey));
            printLine(QString::number(stored.value_or(QStringList()).size()));
            return 0;
        }
        auto const data = async::waitForTask(container->readFuture(ui_state::localStorageServiceProvider));
        for (auto const& item : data.clickedRegulations)
            printLine(QStringLiteral("clicked ") + jsonLine(item.toJson()));
        for (auto const& item : data.searchHistory)
            printLine(QStringLiteral("search ") + jsonLine(item.toJson()));
        return 0;
    }

    int theme(QStringList args)
    {
        auto environment = AppEnvironment::take(args);
        if (!environment)
            return exitUsage;
        if (args.size() != 1 || (args[0] != u"show" && args[0] != u"toggle"))
            return usageOf("theme");
        environment->start();
        auto container = containerWithPreferences();
        auto keep = container->listen(ui_state::themeModeToggleProvider, [](auto const*, auto const&) {});
        if (args[0] == u"toggle")
            container->notifier(ui_state::themeModeToggleProvider).toggle();
        auto const store = container->read(prefs::appPreferencesProvider);
        printLine(
            QStringLiteral("stored ") + optionalText(store->getString(QString::fromLatin1(ui_state::kThemeModeKey))));
        printLine(
            QStringLiteral("effective ") + ui_state::themeModeName(container->read(ui_state::themeModeToggleProvider)));
        return 0;
    }

    // Records what the helpers ask for instead of opening anything.
    class PlanController final : public regulation_open::RegulationOpenController {
    public:
        regulation_open::DetailOpenResult openDetail(regulation_open::RegulationDocumentRef const& ref) override
        {
            printLine(QStringLiteral("openDetail ") + describe(ref));
            return regulation_open::DetailOpenResult::OpenCancelled();
        }
        regulation_open::DetailOpenResult openPdfDetail(regulation_open::RegulationDocumentRef const& ref) override
        {
            printLine(QStringLiteral("openPdfDetail ") + describe(ref));
            return regulation_open::DetailOpenResult::OpenCancelled();
        }
        QCoro::Task<regulation_open::DocsOpenResult> openDocument(regulation_open::DocumentOpenRequest r) override
        {
            printLine(QStringLiteral("openDocument id=%1 page=%2 link=%3 fallback=%4 policy=%5 tabName=%6 source=%7")
                          .arg(r.regulationId)
                          .arg(r.page)
                          .arg(optionalText(r.documentLink), optionalText(r.fallbackUri),
                              regulation_open::docsTabPolicyName(r.policy), optionalText(r.tabName),
                              optionalText(r.sourceFileId)));
            co_return regulation_open::DocsOpenResult::OpenCancelled();
        }

    private:
        static QString describe(regulation_open::RegulationDocumentRef const& ref)
        {
            return QStringLiteral("id=%1 title=%2 link=%3")
                .arg(ref.regulationId, ref.title, optionalText(ref.linkPreview));
        }
    };

    int openPlan(QStringList args)
    {
        auto page = takeOption(args, QStringLiteral("--page"));
        if (!page)
            return failWith(page.error());
        if (args.size() != 2 || args[0] != u"plan")
            return usageOf("open");
        auto const bytes = readInput(args[1]);
        if (!bytes)
            return exitFailed;
        auto const json = values::parseJson(*bytes);
        if (!json)
            return failWith(json.error());
        auto const regulation = models::readModel<models::Regulation>(*json);
        if (!regulation)
            return failWith(regulation.error().message());

        static int argc = 1;
        static char name[] = "tessarin-probe";
        static char* argv[] = { name, nullptr };
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        state::ProviderContainer container { {
            state::overrideWithValue(regulation_open::regulationOpenControllerProvider,
                std::shared_ptr<regulation_open::RegulationOpenController>(std::make_shared<PlanController>())),
            state::overrideWithValue(regulation_open::openDocsAndNavigateProvider,
                regulation_open::OpenDocsAndNavigate(
                    [](QPointer<QWidget>, regulation_open::DocsOpenResult, bool dismiss) -> QCoro::Task<> {
                        printLine(QStringLiteral("navigate dismissNarrowOverlay=%1")
                                      .arg(dismiss ? QStringLiteral("true") : QStringLiteral("false")));
                        co_return;
                    })),
        } };
        QWidget screen;
        container.attachTo(&screen);
        regulation_open::ReadPDFButton button(*regulation, std::nullopt, &screen);
        printLine(QStringLiteral("label ") + button.readButton()->text());
        printLine(QStringLiteral("fallback ") + optionalText(regulation_open::readPdfFallbackLink(*regulation)));
        if (*page) {
            bool ok = false;
            int const number = (*page)->toInt(&ok);
            if (!ok)
                return failWith(QStringLiteral("--page takes a whole number"));
            async::waitForTask(regulation_open::openRegulationDocumentAtPage(
                &screen, regulation->id, number, std::nullopt, regulation_open::readPdfDocumentLink(*regulation)));
        } else {
            button.readButton()->click();
            QCoreApplication::processEvents();
        }
        button.readHereButton()->click();
        return 0;
    }

} // namespace

int runRecent(QStringList const& args)
{
    bool const rename = args.value(0) == u"rename" && (args.size() == 3 || args.size() == 4);
    bool const forget = args.value(0) == u"forget" && (args.size() == 2 || args.size() == 3);
    if (!rename && !forget)
        return usageOf("recent");
    auto const entries = readEntries(args.value(rename ? 3 : 2));
    if (!entries)
        return exitFailed;
    auto const next = rename ? ui_state::renamedEntries(*entries, args[1], args[2])
                             : ui_state::entriesWithoutPath(*entries, args[1]);
    return printEntries(next.value_or(*entries));
}

int runHistory(QStringList const& args) { return history(args); }
int runTheme(QStringList const& args) { return theme(args); }
int runOpen(QStringList const& args) { return openPlan(args); }

} // namespace tessarin::probe
