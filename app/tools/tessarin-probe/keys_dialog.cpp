// tessarin-probe keys dialog: builds the unified model dialog offscreen from a fixture of key
// entries and catalog states, replays steps, and prints JSON lines: each onSelect call as it
// happens, then the visible rows, the status and error lines, the busy row and whether the
// dialog closed.
//
//   keys dialog --fixture FILE [--keys "scope:k2,mini,Down,Enter,click:2,Esc"]
//               [--fail-select MESSAGE] [--slow-select MS] [--png FILE [--width W] [--dark]]
//
// Steps: scope:ID (or scope:all), filter:all|free|paid|recommended, Down, Up, Enter, Esc, Slash
// (keys sent to the focused field or list), click:N (the Nth visible model, from 1), custom
// (opens or closes the custom form), custom:ID (types ID into it and submits), anything else
// is typed into the search field.
//
// The fixture: {"title": "...", "currentEntryId": "k1", "entries": [<stored key entry with
// "hasKey">], "selectedModelByEntry": {"k1": "m"}, "catalogStates": {"k1": {"live": true,
// "loading": false, "error": null, "models": [<model-list entries>]}}, "recommendedModelIds": [],
// "showRecommendedFilter": false, "warnMandatoryReasoning": false}

#include "keys_family.h"

#include "app/features/models/widgets/model_list.h"
#include "app/features/models/widgets/unified_model_dialog.h"
#include "app/platform/async/fire_and_forget.h"
#include "app/platform/errors/errors.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

namespace tessarin::probe {

using values::Json;
using namespace tessarin::models;

namespace {

    ModelCatalogEntryState stateFrom(Json const& json, QString const& baseUrl)
    {
        ModelCatalogEntryState state = ModelCatalogEntryState::emptyFor(baseUrl);
        state.live = json.value("live", false);
        state.loading = json.value("loading", false);
        if (auto it = json.find("error"); it != json.end() && it->is_string())
            state.error = values::stringOf(*it);
        if (auto it = json.find("models"); it != json.end() && it->is_array())
            for (auto const& model : *it)
                if (model.is_object())
                    state.options.push_back(ModelOption::fromEntry(model));
        if (auto it = json.find("contextWindows"); it != json.end() && it->is_object())
            for (auto const& [id, window] : it->items())
                if (window.is_number_integer())
                    state.contextWindows.insert(QString::fromStdString(id), window.get<qint64>());
        return state;
    }

    std::expected<ModelDialogInputs, QString> inputsFrom(Json const& json)
    {
        if (!json.is_object())
            return std::unexpected(QStringLiteral("the fixture is not a JSON object"));
        ModelDialogInputs inputs;
        inputs.title = QString::fromStdString(json.value("title", std::string("Select model")));
        if (auto it = json.find("entries"); it != json.end() && it->is_array()) {
            for (auto const& element : *it) {
                auto entry = ByokKeyEntry::fromJson(element);
                if (!entry)
                    return std::unexpected(QStringLiteral("an entry of the fixture cannot be read"));
                entry->hasKey = element.value("hasKey", true);
                inputs.entries.push_back(*entry);
            }
        }
        if (auto it = json.find("currentEntryId"); it != json.end() && it->is_string())
            inputs.currentEntryId = values::stringOf(*it);
        if (auto it = json.find("selectedModelByEntry"); it != json.end() && it->is_object())
            for (auto const& [id, model] : it->items())
                if (model.is_string())
                    inputs.selectedModelByEntry.insert(QString::fromStdString(id), values::stringOf(model));
        if (auto it = json.find("catalogStates"); it != json.end() && it->is_object()) {
            for (auto const& [id, state] : it->items()) {
                auto const key = QString::fromStdString(id);
                ByokKeyEntry const* entry = nullptr;
                for (auto const& e : inputs.entries)
                    if (e.id == key)
                        entry = &e;
                if (state.is_object())
                    inputs.catalogStates.insert(key, stateFrom(state, entry ? entry->baseUrl : QString()));
            }
        }
        if (auto it = json.find("recommendedModelIds"); it != json.end() && it->is_array())
            for (auto const& id : *it)
                if (id.is_string())
                    inputs.recommendedModelIds.insert(values::stringOf(id));
        inputs.showRecommendedFilter = json.value("showRecommendedFilter", false);
        inputs.warnMandatoryReasoning = json.value("warnMandatoryReasoning", false);
        return inputs;
    }

    QCoro::Task<> waitMs(int ms)
    {
        async::SharedPromise<void> done;
        QTimer::singleShot(ms, [done]() mutable { done.setValue(); });
        co_await done.future();
    }

    std::optional<ModelFilter> filterNamed(QString const& name)
    {
        static std::pair<char const*, ModelFilter> const names[] = { { "all", ModelFilter::all },
            { "free", ModelFilter::free }, { "paid", ModelFilter::paid }, { "recommended", ModelFilter::recommended } };
        for (auto const& [text, filter] : names)
            if (name == QLatin1String(text))
                return filter;
        return std::nullopt;
    }

    QWidget* focusedIn(UnifiedModelDialog& dialog)
    {
        // The dialog's own focus child: an offscreen window is never the active one.
        auto* focused = dialog.focusWidget();
        return focused ? focused : dialog.searchField();
    }

    bool replay(UnifiedModelDialog& dialog, QString const& step)
    {
        auto& state = dialog.state();
        static QHash<QString, Qt::Key> const keys { { "Down", Qt::Key_Down }, { "Up", Qt::Key_Up },
            { "Enter", Qt::Key_Return }, { "Esc", Qt::Key_Escape }, { "Slash", Qt::Key_Slash } };
        if (keys.contains(step)) {
            QTest::keyClick(focusedIn(dialog), keys.value(step));
        } else if (step.startsWith(u"scope:")) {
            auto const id = step.mid(6);
            state.selectProvider(id == u"all" ? std::nullopt : std::optional(id));
        } else if (step.startsWith(u"filter:")) {
            auto const filter = filterNamed(step.mid(7));
            if (!filter)
                return false;
            state.setFilter(*filter);
        } else if (step.startsWith(u"click:")) {
            bool ok = false;
            int const n = step.mid(6).toInt(&ok);
            auto const visible = state.visibleModels();
            if (!ok || n < 1 || n > int(visible.size()))
                return false;
            async::fireAndForget(state.select(visible[std::size_t(n - 1)]), [](std::exception_ptr) {});
        } else if (step == u"custom") {
            state.toggleCustom();
        } else if (step.startsWith(u"custom:")) {
            if (!state.customOpen())
                state.toggleCustom();
            dialog.customField()->setText(step.mid(7));
            QTest::keyClick(dialog.customField(), Qt::Key_Return);
        } else {
            dialog.searchField()->setFocus();
            QTest::keyClicks(dialog.searchField(), step);
        }
        QApplication::processEvents();
        return true;
    }

    void printRows(UnifiedModelDialog& dialog)
    {
        auto& state = dialog.state();
        for (auto const& item : state.visibleModels()) {
            auto const texts = modelRowTexts(state, item);
            Json badges = Json::array();
            for (auto const& tag : modelRowTags(state, item))
                badges.push_back(values::jsonString(tagText(tag.kind, tag.label)));
            printJson(Json { { "row", values::jsonString(item.rowKey()) }, { "title", values::jsonString(texts.title) },
                { "meta", values::jsonString(texts.meta) }, { "source", values::jsonString(texts.source) },
                { "selected", state.isSelected(item) }, { "highlighted", state.highlightedKey() == item.rowKey() },
                { "badges", badges } });
        }
        Json status = Json::array();
        for (auto const& line : dialog.statusText().split(u'\n'))
            status.push_back(values::jsonString(line));
        printJson(Json { { "status", status } });
        printJson(Json { { "busy", optionalText(state.pendingKey()) } });
    }

} // namespace

int runKeysDialog(QStringList args)
{
    static int argc = 1;
    static char name[] = "tessarin-probe";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QHash<QString, QString> options;
    for (char const* option : { "--fixture", "--keys", "--fail-select", "--slow-select", "--png", "--width" }) {
        auto value = takeOption(args, QString::fromLatin1(option));
        if (!value)
            return failWith(value.error());
        if (*value)
            options.insert(QString::fromLatin1(option), **value);
    }
    bool const dark = takeFlag(args, QStringLiteral("--dark"));
    if (!args.isEmpty() || !options.contains("--fixture"))
        return usageOf("keys");
    auto const bytes = readInput(options.value("--fixture"));
    if (!bytes)
        return exitFailed;
    auto const json = values::parseJson(*bytes);
    if (!json)
        return failWith(QStringLiteral("the fixture is not JSON: ") + json.error());
    auto inputs = inputsFrom(*json);
    if (!inputs)
        return failWith(inputs.error());

    std::optional<QString> const failure
        = options.contains("--fail-select") ? std::optional(options.value("--fail-select")) : std::nullopt;
    int const slow = options.value("--slow-select").toInt();
    inputs->onSelect = [failure, slow](ByokKeyEntry entry, QString model) -> QCoro::Task<> {
        printJson(Json { { "onSelect",
            Json { { "entry", values::jsonString(entry.id) }, { "model", values::jsonString(model) } } } });
        if (slow > 0)
            co_await waitMs(slow);
        if (failure)
            throw errors::AppException(*failure);
    };
    inputs->onRefresh = [](std::vector<ByokKeyEntry> entries, RefreshMode mode) {
        Json ids = Json::array();
        for (auto const& entry : entries)
            ids.push_back(values::jsonString(entry.id));
        printJson(Json { { "onRefresh", ids }, { "force", mode == RefreshMode::Force } });
    };
    inputs->onManageKeys = [] { printJson(Json { { "onManageKeys", true } }); };

    UnifiedModelDialog dialog(*inputs);
    if (dark) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x1e1f22));
        palette.setColor(QPalette::WindowText, QColor(0xe6e6e6));
        palette.setColor(QPalette::Base, QColor(0x26272b));
        palette.setColor(QPalette::AlternateBase, QColor(0x34353a));
        palette.setColor(QPalette::Text, QColor(0xe6e6e6));
        palette.setColor(QPalette::Button, QColor(0x2d2e33));
        palette.setColor(QPalette::ButtonText, QColor(0xe6e6e6));
        palette.setColor(QPalette::PlaceholderText, QColor(0x9a9ca3));
        palette.setColor(QPalette::Mid, QColor(0x4a4b50));
        dialog.setPalette(palette);
    }
    dialog.resize(options.value("--width", QStringLiteral("860")).toInt(), 640);
    dialog.show();
    QApplication::processEvents();
    dialog.searchField()->setFocus();
    bool closed = false;
    QObject::connect(&dialog, &QDialog::finished, [&closed](int) { closed = true; });
    if (options.contains("--keys")) {
        for (auto const& step : options.value("--keys").split(u',', Qt::SkipEmptyParts)) {
            if (!replay(dialog, step.trimmed()))
                return failWith(QStringLiteral("cannot replay step \"%1\"").arg(step));
            if (closed)
                break;
        }
    }
    // Lets the highlight's scrolling finish before anything is printed or pictured.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    printRows(dialog);
    if (dialog.state().pendingKey()) {
        // A slow selection: its outcome follows once it completes.
        QEventLoop wait;
        QTimer::singleShot(slow + 200, &wait, &QEventLoop::quit);
        wait.exec();
        printJson(Json {
            { "busy", optionalText(dialog.state().pendingKey()) }, { "error", optionalText(dialog.state().error()) } });
    }
    printJson(Json { { "closed", closed || !dialog.isVisible() } });
    if (options.contains("--png") && !dialog.grab().save(options.value("--png")))
        return failWith(QStringLiteral("cannot write %1").arg(options.value("--png")));
    return 0;
}

} // namespace tessarin::probe
